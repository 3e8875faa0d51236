# tolvane_batch_sources()
# Compiles the C++ sources of every target of the project whose UNITY_BUILD
# is on in batches of its UNITY_BUILD_BATCH_SIZE, as CMake's unity build
# does, but a batch names its sources from the top folder (which its compile
# finds through -iquote), where CMake's names them by absolute path. So a
# batch file reads the same in every clone, and the compiler cache serves one
# clone's batches to another without preprocessing them again. A batched
# target has UNITY_BUILD off: CMake batches nothing more.
include_guard(GLOBAL)

# __FILE__ (the tests' failure places among others) is named from the top
# folder: the compiler sees it absolute, or, through the compiler cache,
# relative to the build folder.
set(TOLVANE_BATCH_OPTIONS -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
file(RELATIVE_PATH _tolvane_up ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}/)
if(_tolvane_up)
  list(APPEND TOLVANE_BATCH_OPTIONS -fmacro-prefix-map=${_tolvane_up}=)
endif()
# In a batch every source but the first counts as included, so a test
# fixture in an unnamed namespace would be reported as a header's.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TOLVANE_BATCH_OPTIONS -Wno-subobject-linkage)
endif()

# Whether the source (a full path) may go into a batch of the target: a C++
# source of the tree with no flags of its own, as CMake's unity build takes,
# and not generated (the build makes it for a target that lists it).
function(_tolvane_batchable target source out)
  set(${out} FALSE PARENT_SCOPE)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" NORMALIZE inside)
  if(NOT inside OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
    return()
  endif()
  foreach(property IN ITEMS GENERATED HEADER_FILE_ONLY SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS
                            COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
    get_source_file_property(value "${source}" TARGET_DIRECTORY ${target} ${property})
    if(value)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Writes the target's batch files (only those whose text changed) and puts
# them in place of the sources they include.
function(_tolvane_batch_target target)
  get_target_property(unity ${target} UNITY_BUILD)
  if(NOT unity)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT size GREATER 0)
    set(size 0x7fffffff)
  endif()
  set(kept)
  set(batched)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      list(APPEND kept "${source}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE full)
    _tolvane_batchable(${target} "${full}" batchable)
    if(batchable)
      list(APPEND batched "${full}")
    else()
      list(APPEND kept "${full}")
    endif()
  endforeach()
  if(NOT batched)
    return()
  endif()
  set(batches)
  set(text "")
  set(count 0)
  list(LENGTH batched total)
  foreach(source IN LISTS batched)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} "${source}")
    string(APPEND text "#include \"${name}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR left "${total} - ${count}")
    math(EXPR filled "${count} % ${size}")
    if(filled EQUAL 0 OR left EQUAL 0)
      list(LENGTH batches index)
      set(batch ${binary_dir}/batches/${target}/${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
      list(APPEND batches ${batch})
      set(text "")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-iquote ${PROJECT_SOURCE_DIR};${TOLVANE_BATCH_OPTIONS}>")
endfunction()

function(_tolvane_batch_dir dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      _tolvane_batch_target(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _tolvane_batch_dir(${subdir})
  endforeach()
endfunction()

# Called once, after the last target was added.
function(tolvane_batch_sources)
  _tolvane_batch_dir(${PROJECT_SOURCE_DIR})
endfunction()
