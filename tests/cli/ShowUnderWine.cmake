# Runs `morvane-hdr show` under Wine on a 616-byte header named in Greek,
# which the ANSI code page cannot hold, and expects it read and its name
# printed as it is: through a pipe (UTF-8 bytes) and on a console, which
# `script` gives it (a console shows its own code page, so the program writes
# to it in UTF-16).
#   cmake -DPROGRAM=<morvane-hdr.exe> -DEMULATOR=<wine> -P ShowUnderWine.cmake
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(header "${folder}/επίπεδο.hdr")
string(REPEAT "A" 616 bytes)
file(WRITE "${header}" "${bytes}")
# Wine's drive Z: is the root of the Linux file system.
set(show ${EMULATOR} ${PROGRAM} show "Z:${header}")
list(JOIN show "' '" on_console)
# Wine's console shows and hides the cursor around writes: its escape
# sequences go before the output is read.
string(ASCII 27 escape)
foreach(way pipe console)
  if(way STREQUAL "pipe")
    set(command ${show})
  else()
    set(command script --quiet --return --command "'${on_console}'" /dev/null)
  endif()
  execute_process(COMMAND ${command} INPUT_FILE /dev/null
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(REGEX REPLACE "${escape}\\[[0-9?;]*[A-Za-z]" "" output "${output}")
  if(NOT result EQUAL 0 OR NOT output MATCHES "/επίπεδο\\.hdr\r*\n  size: 616 bytes")
    set(failure "${failure}morvane-hdr show through a ${way} gave ${result}:\n${output}\n${errors}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${folder}")
if(failure)
  message(FATAL_ERROR "${failure}")
endif()
