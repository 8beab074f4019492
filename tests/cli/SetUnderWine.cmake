# Runs `morvane-hdr set --normalise --on Blast` under Wine on a 616-byte header, which
# reads and writes it through one handle held without sharing, and expects
# bytes 0-7 and 96-99 as the window writes them, every other byte as it was.
#   cmake -DPROGRAM=<morvane-hdr.exe> -DEMULATOR=<wine> -P SetUnderWine.cmake
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(header "${folder}/level.hdr")
# 616 bytes of "A" (0x41): every field has bits without a check box, which
# set clears as the window does.
string(REPEAT "A" 616 bytes)
file(WRITE "${header}" "${bytes}")
# Wine's drive Z: is the root of the Linux file system.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} set --normalise --on Blast "Z:${header}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(READ "${header}" written HEX)
file(REMOVE_RECURSE "${folder}")
# Spells 0x41414141 read as Invisibility, Fire Storm, Earth Quake and
# Volcano; with Blast: 0x00014144. Buildings 0x41414141 read as Spy Training Hut, Fire
# Warrior Training Hut, Boat House (bit 14) and Ballon Hut (bit 16), written
# 0x0000A140. Map texture 65 has no entry and is written 1, object bank code
# 65 is written 0, misc 0x4141 keeps Fog of War: 0x0001.
string(REPEAT "41" 88 between)
string(REPEAT "41" 516 after)
set(expected "4441010040a10000${between}01000100${after}")
if(NOT result EQUAL 0 OR NOT written STREQUAL expected)
  message(FATAL_ERROR "morvane-hdr set gave ${result}:\n${output}\n${errors}\nwritten:  ${written}\nexpected: ${expected}")
endif()
