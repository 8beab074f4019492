# Runs `morvane-hdr show` under Wine on a 616-byte header named in Greek,
# which the ANSI code page cannot hold, and expects it read.
#   cmake -DPROGRAM=<morvane-hdr.exe> -DEMULATOR=<wine> -P ShowUnderWine.cmake
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(header "${folder}/επίπεδο.hdr")
string(REPEAT "A" 616 bytes)
file(WRITE "${header}" "${bytes}")
# Wine's drive Z: is the root of the Linux file system.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} show "Z:${header}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${folder}")
if(NOT result EQUAL 0 OR NOT output MATCHES "επίπεδο.hdr" OR NOT output MATCHES "616")
  message(FATAL_ERROR "morvane-hdr show gave ${result}:\n${output}\n${errors}")
endif()
