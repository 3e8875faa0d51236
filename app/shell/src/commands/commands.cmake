# The main frame's file, printer and import commands: plain C++ over the
# document that links no GUI toolkit; the frame implements their window
# interface. Included by the shell's list, so that the shell's headers are
# checked with these libraries. Built once, into the library on the invoker
# and the platform and into the tests on the invoker over a fake of the
# platform.
file(GLOB shell_commands_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
tolvane_library(fennoc_shell_commands_objects OBJECT
  SOURCES ${shell_commands_sources}
  PUBLIC_LIBS piececore_headers compat_spooler compat_win32)
target_include_directories(fennoc_shell_commands_objects PUBLIC
  ${PROJECT_SOURCE_DIR}/app/shell/include
  $<TARGET_PROPERTY:fennoc_document_objects,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:fennoc_dialogs_print,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:fennoc_dialogs_document,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:fennoc_views_layout,INTERFACE_INCLUDE_DIRECTORIES>)

tolvane_library(fennoc_shell_commands STATIC
  SOURCES $<TARGET_OBJECTS:fennoc_shell_commands_objects>
  PUBLIC_LIBS fennoc_document fennoc_dialogs_print fennoc_dialogs_document fennoc_views_layout)
