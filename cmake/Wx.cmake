# wxWidgets (GTK 3) as one target, and GUI test programs.
include_guard(GLOBAL)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS ribbon aui xrc html adv core xml base)
# This CMake's module has no imported target.
add_library(tolvane_wx INTERFACE)
target_include_directories(tolvane_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(tolvane_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(tolvane_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(tolvane_wx INTERFACE ${wxWidgets_LIBRARIES})

find_program(XVFB_RUN xvfb-run REQUIRED)

# tolvane_virtual_display(<out var>): a display number of its own for each
# test program, from which xvfb-run -a looks for a free one, so that tests
# started at the same moment do not race for the same display.
function(tolvane_virtual_display out)
  get_property(count GLOBAL PROPERTY TOLVANE_VIRTUAL_DISPLAYS)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR next "${count} + 1")
  set_property(GLOBAL PROPERTY TOLVANE_VIRTUAL_DISPLAYS ${next})
  math(EXPR number "100 + ${count} * 10")
  set(${out} ${number} PARENT_SCOPE)
endfunction()

# tolvane_gui_test(<name> SOURCES ... [LIBS ...] [ENVIRONMENT ...] [TIMEOUT n])
# A GoogleTest program whose main starts the toolkit with the English
# language library as the resource source; it runs on a virtual display. The
# toolkit keeps process-lifetime allocations the leak checker would report.
function(tolvane_gui_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE fennoc_gui_testmain ${ARG_LIBS})
  tolvane_virtual_display(server)
  add_dependencies(${name} langpack langpack_ja)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -n ${server} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT
    "TOLVANE_TEST_BIN=${CMAKE_BINARY_DIR}/bin;TOLVANE_TEST_LIB=${CMAKE_BINARY_DIR}/lib;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;${ARG_ENVIRONMENT}")
endfunction()
