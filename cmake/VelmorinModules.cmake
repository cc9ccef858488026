# The program's modules: each backend in a module of its own, loaded on its path only
# (test_app/backend_modules.cpp), and the screen readers' bridge (platform/accessibility). All
# stand in <libdir>/velmorin, in the build tree at the same place beside the program.
include(GNUInstallDirs)
set(VELMORIN_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/velmorin)
file(RELATIVE_PATH VELMORIN_MODULES_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/velmorin)
set(VELMORIN_MODULES_INSTALLED ${CMAKE_INSTALL_FULL_LIBDIR}/velmorin)

# velmorin_link_as_backend_module(TARGET FILE_NAME DIRECTORY): TARGET, a MODULE library, linked as
# a backend's module is, into DIRECTORY/FILE_NAME. Its own references are bound at its load
# (-z now) although the program opens it lazily: one that the program does not offer (a module of
# another build) is refused by dlopen, where the program falls back, and not at the first call.
function(velmorin_link_as_backend_module target file directory)
  # The maths library only for a module that calls it: the program has none to lend.
  target_link_libraries(${target} PRIVATE gcc_eh gcc m c)
  target_link_options(${target} PRIVATE -nodefaultlibs LINKER:--as-needed LINKER:--gc-sections LINKER:-z,now)
  string(REGEX REPLACE "\\.so$" "" name ${file})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${name} CXX_VISIBILITY_PRESET hidden
                        LIBRARY_OUTPUT_DIRECTORY ${directory})
endfunction()

# velmorin_backend_module(TARGET FILE_NAME SOURCE ARCHIVES static... LIBRARIES other...): the
# module FILE_NAME (velmorin-x11.so) with the entry in SOURCE over our static libraries ARCHIVES
# (the backend's own, built position-independent for it) and the other LIBRARIES they need
# (Xlib, ncurses). What the backend uses below the seam is not linked in: it is the program's,
# which keeps and exports it (velmorin_keep_for_modules), so there is one window system, one paint and one
# font start. Nor is the C++ runtime: the program's static one serves them, kept whole for them
# by velmorin_keep_for_modules; only the unwinder is the module's own.
function(velmorin_backend_module target file source)
  cmake_parse_arguments(PARSE_ARGV 3 module "" "" "ARCHIVES;LIBRARIES")
  add_library(${target} MODULE ${source})
  foreach(archive IN LISTS module_ARCHIVES)
    set_target_properties(${archive} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${target} PRIVATE $<TARGET_FILE:${archive}>)
    add_dependencies(${target} ${archive})
  endforeach()
  target_link_libraries(${target} PRIVATE ${module_LIBRARIES})
  velmorin_link_as_backend_module(${target} ${file} ${PROJECT_BINARY_DIR}/${VELMORIN_MODULE_DIR})
  set_property(GLOBAL APPEND PROPERTY VELMORIN_BACKEND_MODULES ${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${VELMORIN_MODULE_DIR} COMPONENT program)
endfunction()

# velmorin_keep_for_modules(PROGRAM ARCHIVE...): PROGRAM keeps and exports every symbol its
# backend modules take from the static libraries ARCHIVE... and from the C++ runtime
# (cmake/runtime_for_modules.sh lists them from the built modules), and nothing more.
function(velmorin_keep_for_modules program)
  get_property(modules GLOBAL PROPERTY VELMORIN_BACKEND_MODULES)
  set(archives "")
  foreach(archive IN LISTS ARGN)
    list(APPEND archives $<TARGET_FILE:${archive}>)
  endforeach()
  set(files "")
  foreach(module IN LISTS modules)
    list(APPEND files $<TARGET_FILE:${module}>)
  endforeach()
  set(list ${CMAKE_CURRENT_BINARY_DIR}/kept_for_modules.txt)
  add_custom_command(OUTPUT ${list}
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/runtime_for_modules.sh ${list} ${CMAKE_CXX_COMPILER} ${archives} -- ${files}
    DEPENDS ${modules} ${ARGN} ${PROJECT_SOURCE_DIR}/cmake/runtime_for_modules.sh VERBATIM)
  add_custom_target(${program}_kept_for_modules DEPENDS ${list})
  add_dependencies(${program} ${program}_kept_for_modules)
  target_link_libraries(${program} PRIVATE ${ARGN})
  target_link_options(${program} PRIVATE LINKER:@${list})
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${list})
endfunction()
