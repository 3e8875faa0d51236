# tolvane_headers_alone(<folder>...)
# Compiles every public header (include/**/*.h) of each folder, and of the
# folders below it, in a translation unit of its own that includes only that
# header. The flags are those a user of the folder's libraries gets: the unit
# links all of them (a folder's headers are not told apart by library). Its
# object is never used: it carries neither sanitizer checks nor debug
# information.
include_guard(GLOBAL)

# The libraries defined in the folder itself, modules left out.
function(_tolvane_folder_libraries dir out)
  set(libraries)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
      list(APPEND libraries ${target})
    endif()
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

function(_tolvane_headers_alone_dir dir)
  if(IS_DIRECTORY ${dir}/include)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${dir}/include ${dir}/include/*.h)
    if(headers)
      _tolvane_folder_libraries(${dir} libraries)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
      string(MAKE_C_IDENTIFIER ${folder} name)
      set(units)
      foreach(header IN LISTS headers)
        set(unit ${PROJECT_BINARY_DIR}/headers_alone/${folder}/${header}.cpp)
        file(CONFIGURE OUTPUT ${unit} CONTENT "#include <${header}>\n" @ONLY)
        list(APPEND units ${unit})
      endforeach()
      add_library(headers_alone_${name} OBJECT ${units})
      # Each header is its own unit: batching them would hide a missing include.
      set_target_properties(headers_alone_${name} PROPERTIES UNITY_BUILD OFF)
      target_link_libraries(headers_alone_${name} PRIVATE ${libraries})
      target_compile_options(headers_alone_${name} PRIVATE -fno-sanitize=all -g0)
      add_dependencies(headers_alone headers_alone_${name})
    endif()
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _tolvane_headers_alone_dir(${subdir})
  endforeach()
endfunction()

function(tolvane_headers_alone)
  add_custom_target(headers_alone)
  foreach(folder IN LISTS ARGN)
    _tolvane_headers_alone_dir(${PROJECT_SOURCE_DIR}/${folder})
  endforeach()
endfunction()
