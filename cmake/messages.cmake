# The library's messages: catalog/messages.txt is the one list of message numbers, names and texts.
# tools/zqgen/messages.py writes from it the public constants (<zq/messages.h>, in the build
# tree's include folder), the catalogue source, and the tests' table of every number; gencat then
# builds "zqsystem.cat". Included after schema.cmake (Python, ZQ_GEN_DIR), before zqcore exists;
# zqcore and the tests depend on the target zqcatalog, so the generator runs once per change.
set(ZQ_MESSAGE_LIST ${CMAKE_SOURCE_DIR}/catalog/messages.txt)
set(ZQ_PUBLIC_GEN_DIR ${CMAKE_BINARY_DIR}/include)
set(ZQ_MESSAGES_H ${ZQ_PUBLIC_GEN_DIR}/zq/messages.h)
set(ZQ_MESSAGE_TABLE_H ${ZQ_GEN_DIR}/zq_message_list.h)
set(ZQ_CATALOG_DIR ${CMAKE_BINARY_DIR}/catalog)
set(ZQ_CATALOG_MSG ${ZQ_CATALOG_DIR}/zqsystem.msg)
set(ZQ_CATALOG_CAT ${ZQ_CATALOG_DIR}/zqsystem.cat)

# One step writes them all and runs gencat; the generator rewrites a file only when its text
# changes, so a new text rebuilds no more than it must, and the stamp tells make the list was read.
set(ZQ_MESSAGES_STAMP ${ZQ_GEN_DIR}/zq_messages.stamp)
add_custom_command(OUTPUT ${ZQ_MESSAGES_STAMP}
  BYPRODUCTS ${ZQ_MESSAGES_H} ${ZQ_MESSAGE_TABLE_H} ${ZQ_CATALOG_MSG} ${ZQ_CATALOG_CAT}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/zqgen/messages.py ${ZQ_MESSAGE_LIST}
          --header ${ZQ_MESSAGES_H} --catalog ${ZQ_CATALOG_MSG} --table ${ZQ_MESSAGE_TABLE_H}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZQ_CATALOG_CAT}
  COMMAND gencat ${ZQ_CATALOG_CAT} ${ZQ_CATALOG_MSG}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_MESSAGES_STAMP}
  DEPENDS ${ZQ_MESSAGE_LIST} ${CMAKE_SOURCE_DIR}/tools/zqgen/messages.py
  COMMENT "zqgen: message constants and catalogue" VERBATIM)
add_custom_target(zqcatalog ALL DEPENDS ${ZQ_MESSAGES_STAMP})
