# Reads the resources built into the Windows programs, as Explorer reads them
# (wrestool, from icoutils, takes them out of the .exe):
# - each program's icon holds images of 16, 20, 24, 32, 40, 48, 64 and
#   256 pixels, each 32 bits a pixel, the 256-pixel one a PNG file and the
#   others bitmaps;
# - both programs carry a version record with the project's version, in its
#   fixed part and in the texts FileVersion and ProductVersion, four parts
#   ("2.0.0.0");
# - morvane-hdr.exe's manifest declares long paths and UTF-8.
#   cmake -DWINDOW=<MorvaneHdrEdt.exe> -DCONSOLE=<morvane-hdr.exe>
#         -DVERSION=<major.minor.patch> -P CheckWindowsResources.cmake
find_program(WRESTOOL wrestool REQUIRED)
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# The resource of type `type` in `program`, as hexadecimal digits; with RAW,
# as it is stored, else (an icon) as an .ico file.
function(read_resource program type raw out)
  execute_process(COMMAND ${WRESTOOL} --extract --type=${type} ${raw} ${program}
    OUTPUT_FILE ${folder}/resource COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${folder}/resource hex HEX)
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# The little-endian number of `size` bytes at byte `at` of the digits.
function(number_at hex at size out)
  math(EXPR first "${at} * 2")
  set(digits "")
  foreach(byte RANGE 1 ${size})
    math(EXPR place "${first} + (${size} - ${byte}) * 2")
    string(SUBSTRING "${hex}" ${place} 2 pair)
    string(APPEND digits ${pair})
  endforeach()
  math(EXPR value "0x${digits}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# An .ico file: a count at byte 4, then one 16-byte entry an image (width,
# where 0 means 256; bits a pixel at entry byte 6; the image's place at entry
# byte 12). An image is a PNG file or a bitmap whose header begins with its
# own size, 40.
function(check_icon program)
  read_resource(${program} 14 "" hex)
  number_at("${hex}" 4 2 count)
  set(found "")
  math(EXPR last "${count} - 1")
  foreach(image RANGE ${last})
    math(EXPR entry "6 + ${image} * 16")
    number_at("${hex}" ${entry} 1 width)
    math(EXPR bits_at "${entry} + 6")
    number_at("${hex}" ${bits_at} 2 bits)
    math(EXPR place_at "${entry} + 12")
    number_at("${hex}" ${place_at} 4 place)
    math(EXPR place "${place} * 2")
    string(SUBSTRING "${hex}" ${place} 8 start)
    if(width EQUAL 0)
      set(width 256)
    endif()
    if(start STREQUAL "89504e47")
      set(form png)
    elseif(start STREQUAL "28000000")
      set(form bitmap)
    else()
      set(form "unknown")
    endif()
    list(APPEND found "${width}:${bits}:${form}")
  endforeach()
  set(expected 16:32:bitmap 20:32:bitmap 24:32:bitmap 32:32:bitmap 40:32:bitmap 48:32:bitmap 64:32:bitmap
    256:32:png)
  if(NOT found STREQUAL expected)
    set(failure "${failure}${program}'s icon's images (pixels:bits:form) are ${found}\n" PARENT_SCOPE)
  endif()
endfunction()

# Text as UTF-16 hexadecimal digits, as the version record stores it.
function(utf16_hex text out)
  string(HEX "${text}" digits)
  string(REGEX REPLACE "(..)" "\\100" digits "${digits}")
  set(${out} "${digits}" PARENT_SCOPE)
endfunction()

# The version record's fixed part follows its signature FEEF04BD: the
# structure's version (4 bytes), then the file's version as major and minor,
# then patch and build, 16 bits each. Each text value follows its key's
# closing zero and up to a zero for alignment.
function(check_version program)
  read_resource(${program} 16 --raw hex)
  utf16_hex("${VERSION}.0" version_text)
  foreach(key FileVersion ProductVersion)
    utf16_hex("${key}" key_text)
    if(NOT hex MATCHES "${key_text}0000(0000)?${version_text}0000")
      set(failure "${failure}${program}'s ${key} is not \"${VERSION}.0\"\n" PARENT_SCOPE)
    endif()
  endforeach()
  string(FIND "${hex}" "bd04effe" signature)
  math(EXPR at "${signature} / 2 + 8")
  foreach(part minor major patch build)
    number_at("${hex}" ${at} 2 ${part})
    math(EXPR at "${at} + 2")
  endforeach()
  if(signature LESS 0 OR NOT "${major}.${minor}.${patch}.${build}" STREQUAL "${VERSION}.0")
    set(failure "${failure}${program}'s version record is ${major}.${minor}.${patch}.${build}\n" PARENT_SCOPE)
  endif()
endfunction()

function(check_console_manifest)
  read_resource(${CONSOLE} 24 --raw hex)
  file(READ ${folder}/resource manifest)
  if(NOT manifest MATCHES "<longPathAware [^>]*>true</longPathAware>"
     OR NOT manifest MATCHES "<activeCodePage [^>]*>UTF-8</activeCodePage>")
    set(failure "${failure}morvane-hdr.exe's manifest:\n${manifest}\n" PARENT_SCOPE)
  endif()
endfunction()

check_icon(${WINDOW})
check_icon(${CONSOLE})
check_version(${WINDOW})
check_version(${CONSOLE})
check_console_manifest()
file(REMOVE_RECURSE ${folder})
if(failure)
  message(FATAL_ERROR "${failure}")
endif()
