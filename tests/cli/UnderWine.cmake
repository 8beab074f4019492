# Runs morvane-hdr.exe under Wine in a folder of headers: a header named in
# Greek, which the ANSI code page cannot hold, is read and its name printed
# as it is; the program expands
# the patterns that Windows shells pass on as they are, ignoring case, as a
# table of cases, and words a missing folder as a missing file; set --backup copies a file aside before changing it, run
# after run, keeping its times, under a name as long as a name may be;
# show --json applied as it is changes nothing; and show --csv ends its
# records in CR LF.
#   cmake -DPROGRAM=<morvane-hdr.exe> -DEMULATOR=<wine> -P UnderWine.cmake
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPEAT "A" 616 bytes)
foreach(name a.hdr LEVEL05.HDR επίπεδο.hdr b.txt sub/c.hdr)
  file(WRITE "${folder}/${name}" "${bytes}")
endforeach()

set(failures "")

# The Greek name printed as it is: through a pipe (UTF-8 bytes) and on a
# console, which `script` gives it (a console shows its own code page, so the
# program writes to it in UTF-16). Wine's drive Z: is the root of the Linux
# file system.
set(show ${EMULATOR} ${PROGRAM} show "Z:${folder}/επίπεδο.hdr")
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
    string(APPEND failures "show of a Greek name through a ${way} gave ${result}:\n${output}\n${errors}\n")
  endif()
endforeach()

# expect(<exit status> <"file" of each object, separators as />... ARGUMENTS <argument>...)
function(expect status)
  cmake_parse_arguments(E "" "" "ARGUMENTS" ${ARGN})
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} show --json ${E_ARGUMENTS} WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(files "")
  string(JSON count ERROR_VARIABLE not_json LENGTH "${output}")
  if(NOT not_json AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON file GET "${output}" ${i} file)
      string(REPLACE "\\" "/" file "${file}")
      list(APPEND files "${file}")
    endforeach()
  endif()
  if(NOT result EQUAL status OR NOT files STREQUAL "${E_UNPARSED_ARGUMENTS}")
    set(failures "${failures}show ${E_ARGUMENTS}: exit status ${result}, files '${files}', "
      "expected ${status} and '${E_UNPARSED_ARGUMENTS}'\n${errors}\n" PARENT_SCOPE)
  endif()
endfunction()

expect(0 a.hdr LEVEL05.HDR επίπεδο.hdr ARGUMENTS *.hdr)
expect(0 a.hdr LEVEL05.HDR επίπεδο.hdr ARGUMENTS *.HDR)
expect(0 LEVEL05.HDR ARGUMENTS level0?.hdr)
expect(0 επίπεδο.hdr ARGUMENTS ΕΠΊ*)
expect(0 sub/c.hdr ARGUMENTS sub/*.hdr)
expect(0 sub/c.hdr ARGUMENTS s?b)
expect(0 ./a.hdr ./LEVEL05.HDR ./επίπεδο.hdr ./sub/c.hdr ARGUMENTS -r .)
# A pattern that matches no file is told of; a run that finds no file fails.
expect(0 a.hdr ARGUMENTS a.hdr nothing*.hdr)
expect(1 ARGUMENTS nothing*.hdr)
# A missing folder is worded as a missing file is.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} show missing.hdr missing/*.hdr WORKING_DIRECTORY "${folder}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 1 OR NOT errors MATCHES "missing\\.hdr: Cannot Open File: No such file\\."
   OR NOT errors MATCHES "missing[/\\\\]\\*\\.hdr: Cannot Open Folder: No such file\\.")
  string(APPEND failures "a missing file and a missing folder gave ${result}:\n${errors}\n")
endif()

# Two runs: the first run's backup, the original, survives the second. The
# long name's backups are as long as a name may be (255 characters).
string(REPEAT "l" 247 long)
file(WRITE "${folder}/${long}.hdr" "${bytes}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -d "2001-02-03 04:05:06" "${folder}/a.hdr")
foreach(name a.hdr ${long}.hdr)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} set --off Volcano --backup ${name} WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE first OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(READ "${folder}/${name}" changed)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} set --on Blast --backup ${name} WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE second OUTPUT_VARIABLE more ERROR_VARIABLE more_errors)
  file(READ "${folder}/${name}.~1~" backup)
  file(READ "${folder}/${name}.~2~" backup2)
  if(NOT first EQUAL 0 OR NOT second EQUAL 0 OR changed STREQUAL bytes OR NOT backup STREQUAL bytes
     OR NOT backup2 STREQUAL changed)
    string(APPEND failures "set --backup of ${name} twice gave ${first}, ${second}:\n${output}${more}\n${errors}${more_errors}\n")
  endif()
endforeach()
file(TIMESTAMP "${folder}/a.hdr.~1~" kept "%Y-%m-%d %H:%M:%S" UTC)
if(NOT kept STREQUAL "2001-02-03 04:05:06")
  string(APPEND failures "the backup's modification time is ${kept}\n")
endif()
file(REMOVE "${folder}/${long}.hdr" "${folder}/${long}.hdr.~1~" "${folder}/${long}.hdr.~2~")

execute_process(COMMAND ${EMULATOR} ${PROGRAM} show --json -r . WORKING_DIRECTORY "${folder}"
  OUTPUT_FILE "${folder}/levels.json" RESULT_VARIABLE shown)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} apply levels.json WORKING_DIRECTORY "${folder}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REGEX MATCHALL ": unchanged\r?\n" unchanged "${output}")
list(LENGTH unchanged count)
if(NOT shown EQUAL 0 OR NOT result EQUAL 0 OR NOT count EQUAL 4)
  string(APPEND failures "apply of show --json gave ${result}:\n${output}\n${errors}\n")
endif()

# show --csv ends each record, the header's too, in CR LF, through a file.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} show --csv a.hdr LEVEL05.HDR WORKING_DIRECTORY "${folder}"
  OUTPUT_FILE "${folder}/levels.csv" RESULT_VARIABLE result)
# Read as bytes, "66 69 ... 0d 0a ", since reading text drops each CR.
file(READ "${folder}/levels.csv" csv HEX)
string(REGEX REPLACE "(..)" "\\1 " csv "${csv}")
string(REGEX MATCHALL "0d 0a " records "${csv}")
list(LENGTH records count)
string(REGEX MATCHALL "0a " lineEnds "${csv}")
list(LENGTH lineEnds lines)
string(REGEX MATCHALL "0d 0d " doubled "${csv}")
list(LENGTH doubled doubledCount)
if(NOT result EQUAL 0 OR NOT count EQUAL 3 OR NOT lines EQUAL 3 OR NOT doubledCount EQUAL 0)
  string(APPEND failures "show --csv gave ${result}:\n${csv}\n")
endif()

file(REMOVE_RECURSE "${folder}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
