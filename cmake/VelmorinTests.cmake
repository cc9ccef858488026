# velmorin_folder_tests(<executable> <library>... [HELPERS <source>...] [LABEL <label>] [FOLDER <dir>])
#
# One test executable per folder: every <dir>/*_test.cpp (<dir> is tests/ beside the calling
# CMakeLists.txt unless FOLDER names another), with the helper sources given, linked with the
# libraries and GoogleTest's main, each test known to CTest (under the label, if given). Any
# other .cpp in <dir> that is not a helper stops the configuration, so no test goes unbuilt
# for want of the suffix.
function(velmorin_folder_tests name)
  if(NOT VELMORIN_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;FOLDER" "HELPERS")
  if(NOT arg_FOLDER)
    set(arg_FOLDER tests)
  endif()
  cmake_path(ABSOLUTE_PATH arg_FOLDER BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE folder)
  string(REGEX REPLACE "/$" "" folder "${folder}")  # "." normalizes to a trailing slash
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  file(GLOB every CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(helpers "")
  foreach(helper IN LISTS arg_HELPERS)
    cmake_path(ABSOLUTE_PATH helper BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND helpers ${helper})
  endforeach()
  foreach(file IN LISTS every)
    if(NOT file IN_LIST sources AND NOT file IN_LIST helpers)
      message(FATAL_ERROR "${file}: a test file's name ends in _test.cpp; a helper is listed in "
                          "velmorin_folder_tests(${name} ... HELPERS ...)")
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${helpers})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest_main)
  if(arg_LABEL)
    velmorin_add_tests(${name} PROPERTIES LABELS ${arg_LABEL})
  else()
    velmorin_add_tests(${name})
  endif()
endfunction()

# A test executable known to CTest: each of its tests here; on Windows the whole executable at
# once, under Wine on an X server and in a Wine prefix of its own (ctest cannot list the tests of
# a program it cannot run). Further arguments go to gtest_discover_tests.
function(velmorin_add_tests target)
  if(WIN32)
    add_test(NAME ${target} COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/x_session.sh --wine --unmanaged
                                   $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES LABELS wine)
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()
