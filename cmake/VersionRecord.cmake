# tolvane_version_record(<target> [PRODUCT_VERSION <n.n.n.n>] [COPYRIGHT <text>]
#                        [LANGUAGE <number>] [CODEPAGE <number>])
# Gives a module its version record (see compat/win32/include/win32/version.h):
# "ProductVersion" (default: the project's version) and, when COPYRIGHT is
# given, "LegalCopyright", under one translation (default Japanese, Unicode).
include_guard(GLOBAL)

function(tolvane_version_record target)
  cmake_parse_arguments(ARG "" "PRODUCT_VERSION;COPYRIGHT;LANGUAGE;CODEPAGE" "" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tolvane_version_record: unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT DEFINED ARG_PRODUCT_VERSION)
    set(ARG_PRODUCT_VERSION ${CMAKE_PROJECT_VERSION})
  endif()
  if(NOT DEFINED ARG_LANGUAGE)
    set(ARG_LANGUAGE 0x0411)
  endif()
  if(NOT DEFINED ARG_CODEPAGE)
    set(ARG_CODEPAGE 0x04b0)
  endif()
  if(NOT ARG_PRODUCT_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
    message(FATAL_ERROR "tolvane_version_record: bad product version '${ARG_PRODUCT_VERSION}'")
  endif()
  foreach(number IN ITEMS ${ARG_LANGUAGE} ${ARG_CODEPAGE})
    if(NOT number MATCHES "^(0x[0-9a-fA-F]+|[0-9]+)$")
      message(FATAL_ERROR "tolvane_version_record: bad language or code page '${number}'")
    endif()
  endforeach()

  set(values "u\"ProductVersion\", u\"${ARG_PRODUCT_VERSION}\"")
  if(DEFINED ARG_COPYRIGHT)
    if(ARG_COPYRIGHT MATCHES "[\n\r\t]")
      message(FATAL_ERROR "tolvane_version_record: the copyright text holds a control character")
    endif()
    string(REPLACE "\\" "\\\\" text "${ARG_COPYRIGHT}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(APPEND values ",\n    u\"LegalCopyright\", u\"${text}\"")
  endif()

  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_record.cpp)
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT [=[
// Version record of @target@, made by tolvane_version_record.
#include "win32/version.h"

namespace {
[[gnu::section(TOLVANE_VERSION_SECTION), gnu::used]] constexpr auto kVersionRecord =
    win32::MakeVersionRecord(@ARG_LANGUAGE@, @ARG_CODEPAGE@,
    @values@);
}  // namespace
]=])
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE
    $<TARGET_PROPERTY:compat_win32,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()
