# Run at install time. Stripping (cpack, cmake --install --strip) leaves static libraries as they
# are, and the compiler's notes in programs: take the debugging information out of the one and
# the notes out of both, as Debian's own packages have them.
if(CMAKE_INSTALL_DO_STRIP AND velmorin_strip)
  set(files "")
  foreach(pattern IN LISTS velmorin_strip_patterns)
    file(GLOB found "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${pattern}")
    list(APPEND files ${found})
  endforeach()
  if(files)
    execute_process(COMMAND ${velmorin_strip} --strip-debug --remove-section=.comment
                            --remove-section=.note ${files} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
