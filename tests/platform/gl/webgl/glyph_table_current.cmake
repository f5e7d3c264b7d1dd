# Fails when the committed glyph table differs from what kelvarin-glyph-table
# writes now (a font or rasteriser change): regenerate it then.
#   cmake -DTOOL=… -DCOMMITTED=… -DFOLDER=… -P glyph_table_current.cmake
file(MAKE_DIRECTORY ${FOLDER})
set(fresh ${FOLDER}/glyph_table.cpp)
execute_process(COMMAND ${TOOL} ${fresh} RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  file(REMOVE_RECURSE ${FOLDER})
  message(FATAL_ERROR "kelvarin-glyph-table failed (${written})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${fresh} RESULT_VARIABLE same)
file(REMOVE_RECURSE ${FOLDER})
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what kelvarin-glyph-table writes now; "
                      "run: kelvarin-glyph-table platform/gl/webgl/glyph_table.cpp")
endif()
