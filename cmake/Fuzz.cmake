# Fuzz targets. In the fuzzing build (TOLVANE_FUZZ, clang only) every target
# of the project gets libFuzzer's coverage hooks and the address and
# undefined-behaviour sanitizers, and the fuzz targets are linked with
# libFuzzer's driver. In the sanitizer build they are linked with a driver
# that only replays inputs, so its tests replay the seed corpora too.
include_guard(GLOBAL)

if(TOLVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TOLVANE_FUZZ needs clang (libFuzzer); the compiler is ${CMAKE_CXX_COMPILER_ID}")
  endif()
  if(TOLVANE_SANITIZE)
    message(FATAL_ERROR "TOLVANE_FUZZ brings its own sanitizers: leave TOLVANE_SANITIZE off")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -O1)
  # Programs carry the sanitizer runtime; the project's shared libraries take
  # it from the program (see tolvane_library).
  add_link_options(-fsanitize=address,undefined)
endif()

# Every fuzz target, so that they build without the rest of the project; and
# the seed generators, run to write the committed seed corpora again.
add_custom_target(fuzz_targets)
add_custom_target(fuzz_seeds)

# tolvane_fuzzer(<name> SOURCES ... SEEDS ... [LIBS ...] [REGRESSIONS <folder>])
# One fuzz program, its seed corpus in corpus/<name> next to the caller and
# the program (SEEDS, given that folder) that writes the corpus; a test
# labelled "fuzz" replays the corpus once without fuzzing, and another the
# inputs kept in REGRESSIONS (next to the caller).
function(tolvane_fuzzer name)
  cmake_parse_arguments(ARG "" "REGRESSIONS" "SOURCES;SEEDS;LIBS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE fuzzsupport ${ARG_LIBS})
  if(TOLVANE_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(replay ${name} -runs=0 -timeout=10)
  else()
    target_link_libraries(${name} PRIVATE fuzzreplay)
    set(replay ${name})
  endif()
  add_dependencies(fuzz_targets ${name})

  add_executable(${name}_seeds EXCLUDE_FROM_ALL ${ARG_SEEDS})
  target_link_libraries(${name}_seeds PRIVATE fuzzsupport ${ARG_LIBS})
  add_custom_target(${name}_corpus COMMAND ${name}_seeds ${corpus} VERBATIM)
  add_dependencies(fuzz_seeds ${name}_corpus)

  set(tests ${name}_replay)
  add_test(NAME ${name}_replay COMMAND ${replay} ${corpus})
  if(ARG_REGRESSIONS)
    list(APPEND tests ${name}_regressions)
    add_test(NAME ${name}_regressions COMMAND ${replay}
                                              ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_REGRESSIONS})
  endif()
  tolvane_test_timeout(limit)
  set_tests_properties(${tests} PROPERTIES LABELS fuzz TIMEOUT ${limit})
endfunction()
