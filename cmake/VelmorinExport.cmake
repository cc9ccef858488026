# The installed library: headers under one include folder, the static libraries, a CMake package
# (Velmorin::<name> imported targets) and pkg-config files. Which libraries go is found, not
# listed: spin_control, every library under platform/ outside a tests/ folder, and every library
# of this tree that those link, so a library added to the tree is exported with the rest. Which
# headers go is listed (VELMORIN_PUBLIC_HEADERS, below): only those a program needs.
# On a multiarch system (Debian) the libraries go where its linker, pkg-config and CMake look
# under any prefix: lib/x86_64-linux-gnu, as Debian's own packages put them.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELMORIN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/velmorin)
set(VELMORIN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmorin)

function(_velmorin_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _velmorin_targets_below(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# What a target's users link, as names: a private dependency of a static library comes as
# $<LINK_ONLY:name>; other generator expressions are left out.
function(_velmorin_linked target out)
  get_target_property(items ${target} INTERFACE_LINK_LIBRARIES)
  set(names "")
  foreach(item IN LISTS items)
    if(item MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(item AND NOT item MATCHES "\\$<")
      list(APPEND names ${item})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(_velmorin_is_library target out)
  set(answer FALSE)
  if(TARGET ${target})
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(type MATCHES "^(STATIC|SHARED)_LIBRARY$" AND NOT imported AND NOT aliased)
      set(answer TRUE)
    endif()
  endif()
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

# The name under Velmorin::, and in the library's file name: without the platform_ prefix.
function(_velmorin_export_name target out)
  string(REGEX REPLACE "^platform_" "" name ${target})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Depth first: the target after everything of this tree that it links.
function(_velmorin_visit target)
  if(target IN_LIST _velmorin_ordered)
    return()
  endif()
  _velmorin_linked(${target} linked)
  foreach(dependency IN LISTS linked)
    _velmorin_is_library(${dependency} library)
    if(library)
      _velmorin_visit(${dependency})
    endif()
  endforeach()
  list(APPEND _velmorin_ordered ${target})
  set(_velmorin_ordered ${_velmorin_ordered} PARENT_SCOPE)
endfunction()

# The libraries to install, each after every library of this tree it links (for pkg-config's
# Libs the order is then reversed).
function(_velmorin_exported_libraries out)
  _velmorin_targets_below(${PROJECT_SOURCE_DIR} all)
  set(roots "")
  foreach(target IN LISTS all)
    _velmorin_is_library(${target} library)
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(RELATIVE_PATH source_dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    if(library AND (target STREQUAL "spin_control" OR
                    (source_dir MATCHES "^platform/" AND NOT source_dir MATCHES "(^|/)tests(/|$)")))
      list(APPEND roots ${target})
    endif()
  endforeach()
  set(_velmorin_ordered "")
  foreach(root IN LISTS roots)
    _velmorin_visit(${root})
  endforeach()
  set(${out} ${_velmorin_ordered} PARENT_SCOPE)
endfunction()

# The public face: what a program that embeds the control includes, as the tree includes it (a
# path below platform/, or from the top for spin_control/). The control, the class library, the
# window system's API, each backend's entry header, the fonts' start, the test driver, and what
# those include; every other header is the library's own and stays in the tree. A header here
# may include only headers here and the system's: .ci/check_public_headers.sh compiles each
# installed header alone and refuses any that reaches Xlib, libwayland, xkbcommon, fontconfig,
# FreeType, HarfBuzz, FriBidi, libpng, ncurses, D-Bus or ATK. The same rule holds in the CMake
# files: a library links another package PUBLIC only when a public header of it includes that
# package's headers.
set(VELMORIN_PUBLIC_HEADERS
  spin_control/real_spin_button_ctrl.h   # the control
  spin_control/number_text.h             # numbers read and written as the control does
  framework/*.h                          # the class library, whole
  controls/standard_controls.h           # InitCommonControlsEx, the controls' class names
  window_system/win_api.h                # the window system's functions
  window_system/win_messages.h           # its messages, styles and notifications
  window_system/win_types.h              # its types and handles
  window_system/window_handles.h         # what a handle names, looked up inline
  window_system/resources.h              # resources: templates, icons, strings
  window_system/dialog_template.h        # a dialog template read from its resource
  window_system/range_value.h            # UDM_GETRANGEVALUE and UDM_SETRANGEVALUE's values
  window_system/accessibility.h          # WM_GETACCESSIBLE's answer, win events
  window_system/accessibility_host.h     # what a starter of assistive technology is handed
  window_system/desktop.h                # for the entry: installing a backend
  window_system/backend.h                # the seam a backend implements
  window_system/clock.h
  window_system/virtual_keys.h
  window_system/click_counter.h          # (terminal_input.h's)
  paint/geometry.h                       # points and rectangles the seam speaks in
  paint/device.h                         # what the seam's Screen() paints on
  paint/surface.h                        # pixels: screenshots, the headless backend
  paint/pixel_device.h
  paint/pixel_canvas.h
  paint/text_layout.h                    # (device.h's) a line's clusters
  paint/font_start.h                     # for the entry: the fonts' start, beside the display's
  backends/headless/headless_backend.h   # each backend's entry
  backends/x11/x11_backend.h
  backends/wayland/wayland_backend.h     # (libwayland's headers stay behind it)
  backends/terminal/terminal_backend.h
  backends/terminal/cell_device.h        # (terminal_backend.h's)
  backends/terminal/cell_grid.h
  backends/terminal/terminal_input.h
  accessibility/at_spi_start.h           # screen readers for the X11 backend
  testing/headless_desktop.h             # the test driver
  testing/input_driver.h
  testing/opened_dialog.h
)

# The public headers of the libraries that are built (with VELMORIN_X11 off, not the X11
# backend's; with VELMORIN_WAYLAND off, not the Wayland backend's), as absolute paths. A pattern that finds nothing in the tree stops the
# configuration: a renamed header must be renamed here too.
function(velmorin_public_header_files out)
  _velmorin_exported_libraries(libraries)
  set(folders "")
  foreach(library IN LISTS libraries)
    get_target_property(folder ${library} SOURCE_DIR)
    list(APPEND folders ${folder})
  endforeach()
  set(files "")
  foreach(pattern IN LISTS VELMORIN_PUBLIC_HEADERS)
    file(GLOB headers ${PROJECT_SOURCE_DIR}/platform/${pattern} ${PROJECT_SOURCE_DIR}/${pattern})
    if(NOT headers)
      message(FATAL_ERROR "VELMORIN_PUBLIC_HEADERS: no header ${pattern} in the tree")
    endif()
    foreach(header IN LISTS headers)
      cmake_path(GET header PARENT_PATH folder)
      if(folder IN_LIST folders)
        list(APPEND files ${header})
      endif()
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Each public header at the path the tree includes it by.
function(_velmorin_install_public_headers)
  velmorin_public_header_files(headers)
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    string(REGEX REPLACE "^platform/" "" relative "${relative}")
    cmake_path(GET relative PARENT_PATH folder)
    install(FILES ${header} DESTINATION ${VELMORIN_INSTALL_INCLUDEDIR}/${folder} COMPONENT development)
  endforeach()
endfunction()

# An imported target of another package, found again where the package is used: PkgConfig::X
# through pkg_check_modules with the module it was made from, Name::x through find_dependency.
# (A plain library file, /usr/lib/.../libncursesw.so, or a flag needs nothing.)
function(_velmorin_dependency_lines target out)
  if(target MATCHES "^PkgConfig::(.+)$")
    set(prefix ${CMAKE_MATCH_1})
    if(NOT ${prefix}_MODULE_NAME)
      message(FATAL_ERROR "${target}: no module name known; make it with one pkg_check_modules per module")
    endif()
    set(${out} "
find_dependency(PkgConfig)
if(NOT TARGET ${target})
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${${prefix}_MODULE_NAME})
  if(NOT ${prefix}_FOUND)
    set(Velmorin_FOUND FALSE)
    set(Velmorin_NOT_FOUND_MESSAGE \"Velmorin needs pkg-config's ${${prefix}_MODULE_NAME}\")
    return()
  endif()
endif()
" PARENT_SCOPE)
  elseif(target MATCHES "^([^:]+)::")
    set(${out} "find_dependency(${CMAKE_MATCH_1})\n" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)  # a library file or a flag goes into the export as it is
  endif()
endfunction()

# The pkg-config module for an imported target: the one PkgConfig:: made it from, else a module
# of the target's name if pkg-config knows one (X11::Xext is xext, PNG::PNG is libpng).
function(_velmorin_pkg_config_module target out)
  set(module "")
  if(target MATCHES "^PkgConfig::(.+)$")
    set(module ${${CMAKE_MATCH_1}_MODULE_NAME})
  elseif(target MATCHES "::(.+)$")
    string(TOLOWER ${CMAKE_MATCH_1} name)
    foreach(candidate ${name} lib${name})
      execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --exists ${candidate} RESULT_VARIABLE missing)
      if(NOT missing)
        set(module ${candidate})
        break()
      endif()
    endforeach()
  endif()
  if(NOT module)
    message(FATAL_ERROR "${target}: no pkg-config module found for it")
  endif()
  set(${out} ${module} PARENT_SCOPE)
endfunction()

# velmorin.pc and the like: one library of the package with all it links, for builds without
# CMake. The libraries are static, so every dependency is in Libs: as the flags that pkg-config
# gives for its module, not in Requires, whose Cflags (even Requires.private's) would put the
# other packages' include folders on the user's path, which no public header needs.
function(_velmorin_pkg_config file target description)
  _velmorin_exported_libraries(ordered)
  set(libraries "")
  set(other_flags "")
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    _velmorin_is_library(${current} library)
    if(library)
      list(APPEND libraries ${current})
      _velmorin_linked(${current} linked)
      list(APPEND pending ${linked})
    elseif(current MATCHES "::")
      _velmorin_pkg_config_module(${current} module)
      execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --libs ${module} OUTPUT_VARIABLE module_flags
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(module_flags UNIX_COMMAND "${module_flags}")
      list(APPEND other_flags ${module_flags})
    elseif(current MATCHES "^/.*/lib([^/]+)\\.(so|a)$")
      list(APPEND other_flags -l${CMAKE_MATCH_1})
    elseif(current MATCHES "^-")
      list(APPEND other_flags ${current})
    else()
      list(APPEND other_flags -l${current})
    endif()
  endwhile()
  set(flags "")
  list(REVERSE ordered)
  foreach(library IN LISTS ordered)
    if(library IN_LIST libraries)
      _velmorin_export_name(${library} name)
      string(APPEND flags " -lvelmorin_${name}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES other_flags)
  foreach(flag IN LISTS other_flags)
    string(APPEND flags " ${flag}")
  endforeach()
  cmake_path(GET file STEM VELMORIN_PC_NAME)
  file(RELATIVE_PATH VELMORIN_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" VELMORIN_PC_PREFIX "${VELMORIN_PC_PREFIX}")
  set(VELMORIN_PC_DESCRIPTION "${description}")
  set(VELMORIN_PC_LIBS "${flags}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/velmorin.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${file} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${file} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
          COMPONENT development)
endfunction()

# Installs the libraries and the packages. For the Debian package's dependencies it sets
# VELMORIN_EXTERNAL_MODULES to the pkg-config modules of the other packages that they link, and
# VELMORIN_EXTERNAL_FILES to the library files they link by path.
function(velmorin_export)
  _velmorin_exported_libraries(libraries)
  set(dependency_lines "")
  set(external "")
  foreach(library IN LISTS libraries)
    _velmorin_export_name(${library} name)
    set_target_properties(${library} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME velmorin_${name})
    target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${VELMORIN_INSTALL_INCLUDEDIR}>)
    target_compile_features(${library} PUBLIC cxx_std_${CMAKE_CXX_STANDARD})
    _velmorin_linked(${library} linked)
    foreach(dependency IN LISTS linked)
      _velmorin_is_library(${dependency} ours)
      if(NOT ours)
        list(APPEND external ${dependency})
        _velmorin_dependency_lines(${dependency} lines)
        string(FIND "${dependency_lines}" "${lines}" known)
        if(known EQUAL -1)
          string(APPEND dependency_lines "${lines}")
        endif()
      endif()
    endforeach()
  endforeach()
  set(modules "")
  set(files "")
  foreach(target IN LISTS external)
    if(target MATCHES "::")
      _velmorin_pkg_config_module(${target} module)
      list(APPEND modules ${module})
    elseif(target MATCHES "^/")
      list(APPEND files ${target})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES modules)
  list(REMOVE_DUPLICATES files)
  set(VELMORIN_EXTERNAL_MODULES ${modules} PARENT_SCOPE)
  set(VELMORIN_EXTERNAL_FILES ${files} PARENT_SCOPE)
  _velmorin_install_public_headers()
  install(TARGETS ${libraries} EXPORT VelmorinTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)

  # The resource compiler, for users' own dialog templates.
  set_target_properties(resource_compiler PROPERTIES OUTPUT_NAME velmorin-resource-compiler)
  install(TARGETS resource_compiler EXPORT VelmorinTargets
          RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/velmorin COMPONENT development)

  install(EXPORT VelmorinTargets NAMESPACE Velmorin:: DESTINATION ${VELMORIN_INSTALL_CMAKEDIR}
          COMPONENT development)
  set(VELMORIN_FIND_DEPENDENCIES "${dependency_lines}")
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelmorinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/VelmorinConfig.cmake
    INSTALL_DESTINATION ${VELMORIN_INSTALL_CMAKEDIR}
    PATH_VARS VELMORIN_INSTALL_INCLUDEDIR)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmorinConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/VelmorinConfig.cmake ${PROJECT_BINARY_DIR}/VelmorinConfigVersion.cmake
                ${PROJECT_SOURCE_DIR}/cmake/VelmorinResources.cmake
          DESTINATION ${VELMORIN_INSTALL_CMAKEDIR} COMPONENT development)

  _velmorin_pkg_config(velmorin.pc spin_control
    "A spin button control for real values, with the class library and window system it needs")
  foreach(library IN LISTS libraries)
    if(library MATCHES "^platform_backend_(.+)$")
      _velmorin_pkg_config(velmorin-${CMAKE_MATCH_1}.pc ${library} "Velmorin's ${CMAKE_MATCH_1} backend")
    elseif(library STREQUAL "platform_testing")
      _velmorin_pkg_config(velmorin-testing.pc ${library}
        "Velmorin's test driver: dialogs opened on the headless backend and used as a person would")
    endif()
  endforeach()
endfunction()
