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
  velmorin_add_tests(${name})
endfunction()

# A test executable known to CTest: each of its tests here; on Windows the whole executable at
# once, under Wine on an X server and in a Wine prefix of its own (ctest cannot list the tests of
# a program it cannot run). Further arguments go to gtest_discover_tests.
function(velmorin_add_tests target)
  if(WIN32)
    add_test(NAME ${target} COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/run_under_wine.sh $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES LABELS wine)
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()
