# Every document the XML tests wrote must be valid under the shipped schema.
file(GLOB docs ${DOCS}/*.xml)
list(LENGTH docs n)
if(n LESS 4)
  message(FATAL_ERROR "only ${n} documents in ${DOCS}: run zq_xml_tests first")
endif()
execute_process(COMMAND ${XMLLINT} --noout --schema ${XSD} ${docs} RESULT_VARIABLE rc
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xmllint: ${err}")
endif()
message(STATUS "${n} documents valid")
