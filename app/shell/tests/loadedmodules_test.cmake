# The program's build makes every file it loads by name at run time: the
# language libraries, the package library, the build information, the
# spooler's printer drivers with the PDF driver's settings, and the PDF
# viewer's renderer. Each must be made by a command of the build of Fennoc.
set(loaded
    lib/liblangpack.so
    lib/ja/liblangpack.so
    lib/libOrvexPackageVqdLib.so
    lib/libbuildinfo.so
    lib/libkelvodrv.so
    lib/libpdfdriver.so
    lib/standard.ps4
    lib/pdfviewer-renderer)

execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands Fennoc
                OUTPUT_VARIABLE commands RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the build of Fennoc could not be listed (${result})")
endif()

set(missing)
foreach(file IN LISTS loaded)
  string(FIND "${commands}" "${file}" at)
  if(at EQUAL -1)
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "building Fennoc does not make: ${missing}")
endif()
