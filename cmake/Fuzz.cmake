# Fuzzing build (TOLVANE_FUZZ, clang only): every target of the project gets
# libFuzzer's coverage hooks and the address and undefined-behaviour
# sanitizers; the fuzz targets are linked with libFuzzer's driver.
include_guard(GLOBAL)

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TOLVANE_FUZZ needs clang (libFuzzer); the compiler is ${CMAKE_CXX_COMPILER_ID}")
endif()
if(TOLVANE_SANITIZE)
  message(FATAL_ERROR "TOLVANE_FUZZ brings its own sanitizers: leave TOLVANE_SANITIZE off")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -O1)
# Programs carry the sanitizer runtime; the project's shared libraries take it
# from the program (see tolvane_library).
add_link_options(-fsanitize=address,undefined)

# Every fuzz target, so that they build without the rest of the project; and
# the seed generators, run to write the committed seed corpora again.
add_custom_target(fuzz_targets)
add_custom_target(fuzz_seeds)

# tolvane_fuzzer(<name> SOURCES ... SEEDS ... [LIBS ...])
# One libFuzzer program, its seed corpus in corpus/<name> next to the caller
# and the program (SEEDS, given that folder) that writes the corpus; a test
# labelled "fuzz" replays the corpus once without fuzzing.
function(tolvane_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;SEEDS;LIBS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE fuzzsupport ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name})

  add_executable(${name}_seeds EXCLUDE_FROM_ALL ${ARG_SEEDS})
  target_link_libraries(${name}_seeds PRIVATE fuzzsupport ${ARG_LIBS})
  add_custom_target(${name}_corpus COMMAND ${name}_seeds ${corpus} VERBATIM)
  add_dependencies(fuzz_seeds ${name}_corpus)

  add_test(NAME ${name}_replay COMMAND ${name} -runs=0 -timeout=10 ${corpus})
  set_tests_properties(${name}_replay PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()
