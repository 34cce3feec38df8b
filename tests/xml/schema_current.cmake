# The schema written from the record descriptions equals the committed xmlutil/zqxml.xsd.
execute_process(COMMAND ${TOOL} OUTPUT_VARIABLE written RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zqxml_schema failed")
endif()
file(READ ${XSD} committed)
if(NOT written STREQUAL committed)
  message(FATAL_ERROR "xmlutil/zqxml.xsd is out of date: regenerate it with zqxml_schema")
endif()
