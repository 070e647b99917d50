# verdanta_add_test(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>])
# One QtTest executable per area, run by CTest on the offscreen platform.
function(verdanta_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} verdanta_test_support Qt6::Test)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VERDANTA_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()

# verdanta_add_test_fixture(<name> SOURCES <files...> LIBS <targets...>)
# A fixture that several test programs share, compiled once as a static
# library that those programs link. It sees the same test-support
# definitions (template database, source and data folders) as the tests.
function(verdanta_add_test_fixture name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} verdanta_test_support Qt6::Test)
endfunction()
