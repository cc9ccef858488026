# The Windows build (cmake --preset windows): velmorin.exe with its resources compiled by the
# platform's resource compiler, and the tests that speak only the window system's API, run
# under Wine by ctest.
enable_language(RC)

# One executable holds everything it needs: no runtime DLLs to ship beside it.
add_link_options(-static)

if(VELMORIN_TESTS)
  enable_testing()
  # GoogleTest from Debian's source package, built by the cross compiler with the rest.
  set(VELMORIN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VELMORIN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
include(cmake/VelmorinTests.cmake)

add_subdirectory(platform/framework)
if(VELMORIN_TESTS)
  add_subdirectory(platform/testing)
endif()
add_subdirectory(resources)
add_subdirectory(spin_control)
add_subdirectory(test_app)
