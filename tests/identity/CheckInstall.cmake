# Installs the build into a fresh folder and checks that exactly the program,
# its desktop entry, its two icon pictures, and the command-line program with
# its manual page land there, each picture in the folder of its size, and
# that the desktop entry names the installed program and icon.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -P CheckInstall.cmake

execute_process(COMMAND mktemp -d
  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

function(check_installed_tree)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    OUTPUT_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    set(failure "cmake --install failed: ${result}" PARENT_SCOPE)
    return()
  endif()

  set(icons share/icons/hicolor)
  set(expected
    bin/MorvaneHdrEdt
    bin/morvane-hdr
    share/applications/MorvaneHdrEdt.desktop
    ${icons}/16x16/apps/MorvaneHdrEdt.png
    ${icons}/32x32/apps/MorvaneHdrEdt.png
    share/man/man1/morvane-hdr.1)
  file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
  list(SORT installed)
  if(NOT installed STREQUAL expected)
    list(JOIN installed "\n  " installed)
    list(JOIN expected "\n  " expected)
    set(failure "installed files:\n  ${installed}\nexpected:\n  ${expected}" PARENT_SCOPE)
    return()
  endif()

  foreach(size 16x16 32x32)
    file(SHA256 ${SOURCE_DIR}/resources/icon/${size}.png want)
    file(SHA256 ${prefix}/${icons}/${size}/apps/MorvaneHdrEdt.png got)
    if(NOT got STREQUAL want)
      set(failure "the ${size} icon is not resources/icon/${size}.png" PARENT_SCOPE)
      return()
    endif()
  endforeach()

  file(STRINGS ${prefix}/share/applications/MorvaneHdrEdt.desktop exec REGEX "^Exec=")
  file(STRINGS ${prefix}/share/applications/MorvaneHdrEdt.desktop icon REGEX "^Icon=")
  if(NOT exec STREQUAL "Exec=MorvaneHdrEdt" OR NOT icon STREQUAL "Icon=MorvaneHdrEdt")
    set(failure "the desktop entry names '${exec}' and '${icon}'" PARENT_SCOPE)
  endif()
endfunction()

check_installed_tree()
file(REMOVE_RECURSE ${prefix})
if(failure)
  message(FATAL_ERROR "${failure}")
endif()
