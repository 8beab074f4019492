# Installs the build into a fresh folder, as a package build does (DESTDIR,
# prefix /usr), and checks what lands there:
# - exactly the program, its desktop entry, its AppStream metainfo, its icons
#   under the application id, its manual page and the licence, and the
#   command-line program with its manual page and its shell completions;
# - each PNG icon is as large as the folder it lies in says;
# - the desktop entry names the installed program and icon;
# - the metainfo provides both programs, each installed;
# - desktop-file-validate and `appstreamcli validate-tree` find nothing wrong
#   but two known notes (each is skipped with a note when it is not installed).
#   cmake -DBUILD_DIR=<build> -P CheckInstall.cmake

set(app_id org.example.MorvaneHdrEdt)
set(icon_sizes 16 32 48 64 128 256)

execute_process(COMMAND mktemp -d
  OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(prefix ${root}/usr)

function(check_file_list)
  set(icons share/icons/hicolor)
  set(expected
    bin/MorvaneHdrEdt
    bin/morvane-hdr
    share/applications/${app_id}.desktop
    share/bash-completion/completions/morvane-hdr
    share/fish/vendor_completions.d/morvane-hdr.fish
    share/zsh/vendor-completions/_morvane-hdr
    share/doc/MorvaneHdrEdt/LICENSE
    share/man/man1/MorvaneHdrEdt.1.gz
    share/man/man1/morvane-hdr.1.gz
    share/metainfo/${app_id}.metainfo.xml
    ${icons}/scalable/apps/${app_id}.svg)
  foreach(size IN LISTS icon_sizes)
    list(APPEND expected ${icons}/${size}x${size}/apps/${app_id}.png)
  endforeach()
  list(SORT expected)
  file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${root}/*)
  list(SORT installed)
  if(NOT installed STREQUAL expected)
    list(JOIN installed "\n  " installed)
    list(JOIN expected "\n  " expected)
    set(failure "installed files:\n  ${installed}\nexpected:\n  ${expected}" PARENT_SCOPE)
  endif()
endfunction()

# A PNG file begins with its 8-byte signature, then the IHDR chunk: length
# (4 bytes), type "IHDR", width and height (4 bytes each, big-endian).
function(check_icon_sizes)
  foreach(size IN LISTS icon_sizes)
    set(icon ${prefix}/share/icons/hicolor/${size}x${size}/apps/${app_id}.png)
    file(READ ${icon} head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 32 signature_and_type)
    string(SUBSTRING "${head}" 32 8 width)
    string(SUBSTRING "${head}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature_and_type STREQUAL "89504e470d0a1a0a0000000d49484452")
      set(failure "${icon} is not a PNG file" PARENT_SCOPE)
      return()
    endif()
    if(NOT width EQUAL size OR NOT height EQUAL size)
      set(failure "${icon} is ${width}x${height}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(check_desktop_entry)
  set(entry ${prefix}/share/applications/${app_id}.desktop)
  file(STRINGS ${entry} exec REGEX "^Exec=")
  file(STRINGS ${entry} icon REGEX "^Icon=")
  if(NOT exec STREQUAL "Exec=MorvaneHdrEdt" OR NOT icon STREQUAL "Icon=${app_id}")
    set(failure "the desktop entry names '${exec}' and '${icon}'" PARENT_SCOPE)
    return()
  endif()

  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(NOT DESKTOP_FILE_VALIDATE)
    message(NOTICE "desktop-file-validate is not installed: the desktop entry is not validated")
    return()
  endif()
  # Hints count too: the one about several main categories says that menus
  # may list the program twice.
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    set(failure "desktop-file-validate (${result}):\n${output}" PARENT_SCOPE)
  endif()
endfunction()

# validate-tree checks the metainfo together with the files it refers to, such
# as the desktop entry of its launchable. Two notes are known and let pass: the
# application id has capital letters (pedantic), and AppStream before 1.0
# (Debian 12's) does not know the developer element (info). Any other note
# fails. Every binary that the metainfo provides is installed.
function(check_metainfo)
  set(metainfo ${prefix}/share/metainfo/${app_id}.metainfo.xml)
  file(STRINGS ${metainfo} provided REGEX "<binary>")
  list(TRANSFORM provided REPLACE "^ *<binary>(.*)</binary>$" "\\1")
  if(NOT provided STREQUAL "MorvaneHdrEdt;morvane-hdr")
    set(failure "the metainfo provides the binaries '${provided}'" PARENT_SCOPE)
    return()
  endif()
  foreach(binary IN LISTS provided)
    if(NOT EXISTS ${prefix}/bin/${binary})
      set(failure "the metainfo provides ${binary}, which is not installed" PARENT_SCOPE)
      return()
    endif()
  endforeach()

  find_program(APPSTREAMCLI appstreamcli)
  if(NOT APPSTREAMCLI)
    message(NOTICE "appstreamcli is not installed: the metainfo is not validated")
    return()
  endif()
  execute_process(COMMAND ${APPSTREAMCLI} validate-tree --pedantic --no-net ${root}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX MATCHALL "\n  [EWIP]: [^\n]*" notes "${output}")
  list(FILTER notes EXCLUDE REGEX "^\n  P: ${app_id}:[0-9]+: cid-contains-uppercase-letter ${app_id}$")
  list(FILTER notes EXCLUDE REGEX "^\n  I: ${app_id}:[0-9]+: unknown-tag developer$")
  if(NOT result EQUAL 0 OR notes)
    set(failure "appstreamcli validate-tree (${result}):\n${output}" PARENT_SCOPE)
  endif()
endfunction()

function(check_installed_tree)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
      ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    OUTPUT_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    set(failure "cmake --install failed: ${result}" PARENT_SCOPE)
    return()
  endif()
  foreach(check check_file_list check_icon_sizes check_desktop_entry check_metainfo)
    cmake_language(CALL ${check})
    if(failure)
      set(failure "${failure}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

check_installed_tree()
file(REMOVE_RECURSE ${root})
if(failure)
  message(FATAL_ERROR "${failure}")
endif()
