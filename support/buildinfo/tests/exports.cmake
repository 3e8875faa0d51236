# The exact-export check, kept at this path for callers outside this folder.
set(EXACT ON)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/CheckExports.cmake)
