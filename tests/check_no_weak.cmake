# Fails when the core archive refers to any symbol weakly. A linker never pulls an archive member
# in for a weak reference, so such a reference would read as NULL in the programs that link the
# archive (tests, benchmarks, fuzz targets, zqtestd) while libzqapi.so, which takes the archive
# whole, has the definition: the two would behave differently without a word.
execute_process(COMMAND nm -A --undefined-only ${ARCHIVE} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${ARCHIVE}")
endif()
string(REGEX MATCHALL "[^\n]* [wv] [^\n]*" weak "${out}")
if(weak)
  string(REPLACE ";" "\n " weak "${weak}")
  message(FATAL_ERROR "weak references in the core archive:\n ${weak}")
endif()
message(STATUS "no weak references in ${ARCHIVE}")
