# Build rules shared by every target of the project.
include_guard(GLOBAL)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# All libraries and programs land in one folder, as in the installed program
# folder, so that modules loaded by name are found next to their loader.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# A program or library finds the libraries beside it first (the installed
# program folder), then the build's library folder from bin/ or lib/; the
# absolute folder serves the test libraries built elsewhere.
set(CMAKE_BUILD_RPATH "$ORIGIN;$ORIGIN/../lib;${CMAKE_BINARY_DIR}/lib")

option(TOLVANE_WERROR "Treat warnings as errors" OFF)
# A test program's time limit is the one it declares (120 s when none),
# times this factor: the declared limit holds the program's time on an idle
# machine with a margin, the factor the slowing of a busy one (a run beside
# other builds), so that a limit ends a program that hangs, not one that the
# machine's load slowed down.
set(TOLVANE_TEST_TIME_SCALE 3 CACHE STRING "Factor on the declared time limit of every test")
option(TOLVANE_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(TOLVANE_FUZZ "Build the libFuzzer targets (clang), every target instrumented" OFF)
option(TOLVANE_TSAN "Build with the thread sanitizer" OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# mold links the large sanitizer programs a fifth faster than lld, and lld
# (where mold is missing) several times faster than ld.bfd.
find_program(TOLVANE_MOLD ld.mold)
find_program(TOLVANE_LLD ld.lld)
if(TOLVANE_MOLD)
  # Code on pages of its own, as ld.bfd lays it out: mold before 2.4 starts
  # the range that turns read-only after relocation at a thread-local bss,
  # which it may place on the unmapped page before the writable segment, and
  # the loader then refuses the program ("cannot apply additional memory
  # protection after relocation"); the writable segment now starts a page.
  add_link_options(-fuse-ld=mold LINKER:-z,separate-code)
elseif(TOLVANE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra -Wpedantic)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 reports false -Wrestrict overlaps inside std::basic_string at -O2/-O3.
  add_compile_options(-Wno-restrict)
endif()
if(TOLVANE_WERROR)
  add_compile_options(-Werror)
endif()
if(TOLVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TOLVANE_TSAN)
  if(TOLVANE_SANITIZE OR TOLVANE_FUZZ)
    message(FATAL_ERROR "TOLVANE_TSAN does not go with the address sanitizer: leave TOLVANE_SANITIZE and TOLVANE_FUZZ off")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# The fuzz targets: fuzzed in the fuzzing build, replayed in the sanitizer build.
if(TOLVANE_FUZZ OR TOLVANE_SANITIZE)
  set(TOLVANE_FUZZ_TARGETS ON)
  include(${CMAKE_CURRENT_LIST_DIR}/Fuzz.cmake)
endif()
# Release builds leave out test-only seams.
add_compile_definitions($<$<CONFIG:Release>:TOLVANE_RELEASE>)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

# tolvane_library(<name> SHARED|STATIC SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A library with its public headers under include/, hidden visibility and
# symbols bound inside the library.
function(tolvane_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
    # A fuzzing build's libraries take the sanitizer runtime from the program.
    if(NOT TOLVANE_FUZZ)
      target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    string(TOUPPER ${name} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_BUILDING)
  endif()
endfunction()

# tolvane_test_timeout(<out var> [declared seconds]): a test's time limit.
function(tolvane_test_timeout out)
  set(declared 120)
  if(ARGN)
    set(declared ${ARGN})
  endif()
  math(EXPR limit "${declared} * ${TOLVANE_TEST_TIME_SCALE}")
  set(${out} ${limit} PARENT_SCOPE)
endfunction()

# What the drawing libraries keep for the life of the process (fontconfig's
# configuration and font sets, the pattern poppler leaks when it gives up on
# a picture), which the leak checker would otherwise report.
set(TOLVANE_DRAWING_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/drawing-lsan.supp)

# tolvane_test_runtime(<program> <package library: TRUE|FALSE> [target...])
# What a test program loads or starts by name at run time, built before it:
# the package library (with the build information library it reads) when
# asked, and the given targets.
function(tolvane_test_runtime name package)
  set(needed ${ARGN})
  if(package)
    list(PREPEND needed OrvexPackageVqdLib buildinfo)
  endif()
  if(needed)
    add_dependencies(${name} ${needed})
  endif()
endfunction()

# tolvane_test_parts(<prefix> <part>...): a long program's parts
# ("<suffix>=<GoogleTest filter>") taken apart into <prefix>_SUFFIXES and
# <prefix>_FILTERS, and <prefix>_REST, the filter of what no part runs
# (empty without parts).
function(tolvane_test_parts prefix)
  set(suffixes)
  set(filters)
  set(rest)
  foreach(part IN LISTS ARGN)
    string(FIND "${part}" "=" split)
    string(SUBSTRING "${part}" 0 ${split} suffix)
    math(EXPR start "${split} + 1")
    string(SUBSTRING "${part}" ${start} -1 filter)
    list(APPEND suffixes ${suffix})
    list(APPEND filters "--gtest_filter=${filter}")
    string(APPEND rest ":${filter}")
  endforeach()
  if(rest)
    string(SUBSTRING "${rest}" 1 -1 rest)
    set(rest "--gtest_filter=-${rest}")
  endif()
  set(${prefix}_SUFFIXES ${suffixes} PARENT_SCOPE)
  set(${prefix}_FILTERS ${filters} PARENT_SCOPE)
  set(${prefix}_REST ${rest} PARENT_SCOPE)
endfunction()

# tolvane_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [ENVIRONMENT ...] [TIMEOUT n]
#              [DRAWING] [PACKAGE_LIBRARY] [RUNTIME target...] [PARTS <suffix>=<filter> ...])
# One GoogleTest program registered with CTest; its main comes from testsupport
# and gives every run a private machine root. DRAWING: the program draws with
# fontconfig or poppler, whose process-long allocations the leak checker
# leaves alone. PACKAGE_LIBRARY: it loads the package library; RUNTIME: the
# modules and programs it loads or starts by name (tolvane_test_runtime).
# Each part (a GoogleTest filter) of a long program runs as a test of its
# own, <name>_<suffix>, beside the others; the program's own test runs the
# rest. TIMEOUT is each test's declared limit (tolvane_test_timeout).
function(tolvane_test name)
  cmake_parse_arguments(ARG "DRAWING;PACKAGE_LIBRARY" "TIMEOUT"
    "SOURCES;LIBS;LABELS;ENVIRONMENT;RUNTIME;PARTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport testsupport_main ${ARG_LIBS})
  tolvane_test_runtime(${name} ${ARG_PACKAGE_LIBRARY} ${ARG_RUNTIME})
  set(environment ${ARG_ENVIRONMENT})
  if(ARG_DRAWING)
    list(APPEND environment
      "LSAN_OPTIONS=suppressions=${TOLVANE_DRAWING_LSAN_SUPPRESSIONS}:print_suppressions=0")
  endif()
  tolvane_test_timeout(limit ${ARG_TIMEOUT})
  tolvane_test_parts(part ${ARG_PARTS})
  set(tests ${name})
  add_test(NAME ${name} COMMAND ${name} ${part_REST})
  foreach(suffix filter IN ZIP_LISTS part_SUFFIXES part_FILTERS)
    add_test(NAME ${name}_${suffix} COMMAND ${name} ${filter})
    list(APPEND tests ${name}_${suffix})
  endforeach()
  set_tests_properties(${tests} PROPERTIES TIMEOUT ${limit} LABELS "${ARG_LABELS}"
    ENVIRONMENT "TOLVANE_TEST_BIN=${CMAKE_BINARY_DIR}/bin;TOLVANE_TEST_LIB=${CMAKE_BINARY_DIR}/lib;${environment}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Batches.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VersionRecord.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Wx.cmake)

# tolvane_export_test(<name> <library target> EXPORTS name... [EXACT])
# A test that the library's dynamic symbol table shows these plain names
# (and, with EXACT, no other function).
function(tolvane_export_test name library)
  cmake_parse_arguments(ARG "EXACT" "" "EXPORTS" ${ARGN})
  list(JOIN ARG_EXPORTS "," export_list)
  set(exact OFF)
  if(ARG_EXACT)
    set(exact ON)
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${library}>
            -DEXPORTS=${export_list} -DEXACT=${exact}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
endfunction()
