# add_build_machine_program(target source_dir program output_variable)
# A cross build's tool for the build machine: the project in source_dir is
# built with the build machine's compiler into a folder of its own, and
# output_variable is set to the program's path; target builds it.
include(ExternalProject)
function(add_build_machine_program target source_dir program output_variable)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
  ExternalProject_Add(${target}
    SOURCE_DIR ${source_dir}
    BINARY_DIR ${folder}
    CMAKE_ARGS -DMHE_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${folder}/${program})
  set(${output_variable} ${folder}/${program} PARENT_SCOPE)
endfunction()
