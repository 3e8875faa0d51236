# Fails unless the dynamic symbol table of LIBRARY defines every name in SYMBOLS
# as a function, under that exact name.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
foreach(symbol IN LISTS SYMBOLS)
  if(NOT table MATCHES "[0-9a-f]+ T ${symbol}\n")
    message(FATAL_ERROR "${LIBRARY} does not export ${symbol}")
  endif()
endforeach()
