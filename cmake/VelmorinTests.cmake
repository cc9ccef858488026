# One test executable per folder: every tests/*_test.cpp beside the calling CMakeLists.txt,
# linked with the given libraries and GoogleTest's main, each test known to CTest.
function(velmorin_folder_tests name)
  if(NOT VELMORIN_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main)
  gtest_discover_tests(${name})
endfunction()
