# velmorin_add_resources(<target> <script.rc> [VERSION A.B.C.D] [DEPENDS file...])
# Compiles a resource script (dialog templates, icons, a version block) at build time and adds
# the resources to <target>; they register themselves before main, so FindResource, CDialog and
# LoadIcon find them. The script includes its own headers from its folder and the platform's
# (window_system/win_messages.h, ...) from VELMORIN_RESOURCE_INCLUDE_DIRS. With VERSION, the
# script's FILEVERSION and PRODUCTVERSION must equal it. DEPENDS names what the script reads
# besides itself (its headers, icons), so that a change to them compiles it again.
function(velmorin_add_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "VERSION" "DEPENDS")
  cmake_path(ABSOLUTE_PATH script BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  cmake_path(GET script PARENT_PATH script_dir)
  cmake_path(GET script STEM name)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  set(options "")
  if(arg_VERSION)
    list(APPEND options --version ${arg_VERSION})
  endif()
  foreach(dir IN LISTS VELMORIN_RESOURCE_INCLUDE_DIRS)
    list(APPEND options -I ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND Velmorin::resource_compiler ${options} -I ${script_dir} -o ${output} ${script}
    DEPENDS Velmorin::resource_compiler ${script} ${arg_DEPENDS}
    COMMENT "Compiling ${name}.rc"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
