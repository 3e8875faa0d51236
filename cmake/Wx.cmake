# wxWidgets (GTK 3) as one target, and GUI test programs.
include_guard(GLOBAL)

# The flags come from wx-config, asked twice: the generic module asks it some
# twenty times, a quarter of a configure's time on a busy machine.
find_program(TOLVANE_WX_CONFIG wx-config REQUIRED)

# _tolvane_wx_config(<out var> <argument>...): wx-config's answer for the 3.2
# toolkit, as a list; a configure error when it has none.
function(_tolvane_wx_config out)
  execute_process(COMMAND ${TOLVANE_WX_CONFIG} --version=3.2 ${ARGN}
    OUTPUT_VARIABLE answer ERROR_VARIABLE error RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR answer STREQUAL "")
    message(FATAL_ERROR "wxWidgets 3.2 not found: ${TOLVANE_WX_CONFIG} ${ARGN}: ${error}")
  endif()
  separate_arguments(answer UNIX_COMMAND "${answer}")
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

_tolvane_wx_config(wx_cxxflags --cxxflags)
_tolvane_wx_config(wx_libraries --libs ribbon,aui,xrc,html,adv,core,xml,base)
add_library(tolvane_wx INTERFACE)
foreach(flag IN LISTS wx_cxxflags)
  if(flag MATCHES "^-I(.+)$")
    target_include_directories(tolvane_wx SYSTEM INTERFACE ${CMAKE_MATCH_1})
  elseif(flag MATCHES "^-D(.+)$")
    target_compile_definitions(tolvane_wx INTERFACE ${CMAKE_MATCH_1})
  else()
    target_compile_options(tolvane_wx INTERFACE ${flag})
  endif()
endforeach()
target_link_libraries(tolvane_wx INTERFACE ${wx_libraries})

find_program(XVFB_RUN xvfb-run REQUIRED)

# The X client library with its test extension, for the tests that drive a
# display as a person does; asked of pkg-config, which takes a configure a
# few seconds where the X11 module's checks of the library took half a
# minute on a busy machine.
pkg_check_modules(TOLVANE_XTEST REQUIRED IMPORTED_TARGET GLOBAL x11 xtst)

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

# The toolkit's own allocations kept for the life of the process (GTK, GLib,
# fontconfig and the display connection), which the leak checker would
# otherwise report in every window test.
set(TOLVANE_TOOLKIT_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/toolkit-lsan.supp)

# tolvane_display_test(<program> [TIMEOUT n] [ENVIRONMENT ...] [PARTS <suffix>=<filter> ...])
# Registers a test program that needs a display: it runs on a virtual
# display of its own (xvfb-run), labelled gui, with the leak checker on and
# the toolkit's own allocations suppressed. The accessibility bridge, which
# has no bus on the virtual display and never frees what its start-up takes,
# is not loaded. Each part (a GoogleTest filter) of a long program runs as a
# test of its own, <program>_<suffix>, beside the others; the program's own
# test runs the rest. TIMEOUT is each test's declared limit
# (tolvane_test_timeout).
function(tolvane_display_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT;PARTS" ${ARGN})
  tolvane_test_timeout(limit ${ARG_TIMEOUT})
  tolvane_test_parts(part ${ARG_PARTS})
  foreach(suffix filter IN ZIP_LISTS part_SUFFIXES part_FILTERS)
    tolvane_display_run(${name}_${suffix} ${name} ${limit} "${filter}" ${ARG_ENVIRONMENT})
  endforeach()
  tolvane_display_run(${name} ${name} ${limit} "${part_REST}" ${ARG_ENVIRONMENT})
endfunction()

# The virtual display of a test: xvfb-run's usual screen, without the GL
# extension, which nothing of ours draws with. The toolkit does not look
# for GL either (GDK_GL=disable below): with it, each start of a test
# program and of its display loaded the GL drivers and their code
# generator, about a sixth of the processor time of a window program's
# start and end.
set(TOLVANE_VIRTUAL_SCREEN "-screen 0 1280x1024x24 -extension GLX")

# tolvane_display_run(<test> <program> <timeout> <filter or ""> [environment ...])
# One test of a display program; its files go to a folder named after the
# test (TOLVANE_TEST_NAME), so that parts of one program do not share it.
# The sanitizer's options are the test preset's (CMakePresets.json), and
# the allocator keeps the memory freed for its next allocations instead of
# handing it back to the system every few seconds, which stops every thread
# of the program each time (about a twelfth of a window test's processor
# time).
function(tolvane_display_run test program timeout filter)
  tolvane_virtual_display(server)
  add_test(NAME ${test} COMMAND ${XVFB_RUN} -a -n ${server} -s ${TOLVANE_VIRTUAL_SCREEN}
    $<TARGET_FILE:${program}> ${filter})
  set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} LABELS gui
    ENVIRONMENT "TOLVANE_TEST_NAME=${test};TOLVANE_TEST_BIN=${CMAKE_BINARY_DIR}/bin;TOLVANE_TEST_LIB=${CMAKE_BINARY_DIR}/lib;NO_AT_BRIDGE=1;GDK_GL=disable;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64:allocator_release_to_os_interval_ms=-1;LSAN_OPTIONS=suppressions=${TOLVANE_TOOLKIT_LSAN_SUPPRESSIONS}:print_suppressions=0;${ARGN}")
endfunction()

# tolvane_gui_test(<name> SOURCES ... [LIBS ...] [ENVIRONMENT ...] [TIMEOUT n] [PARTS ...]
#                  [PACKAGE_LIBRARY] [RUNTIME target...])
# A GoogleTest program whose main starts the toolkit with the English
# language library as the resource source (both language libraries are
# built before it), registered as a display test; PACKAGE_LIBRARY and
# RUNTIME as in tolvane_test.
function(tolvane_gui_test name)
  cmake_parse_arguments(ARG "PACKAGE_LIBRARY" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;PARTS;RUNTIME"
    ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE fennoc_gui_testmain ${ARG_LIBS})
  tolvane_test_runtime(${name} ${ARG_PACKAGE_LIBRARY} langpack langpack_ja ${ARG_RUNTIME})
  tolvane_display_test(${name} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT ${ARG_ENVIRONMENT}
    PARTS ${ARG_PARTS})
endfunction()
