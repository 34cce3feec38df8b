# The generated record converters: zqgen derives, from the procedure table and the record model,
# the per-call converters of each protocol hop, the reset and the clean routines, and writes one C
# file per hop into the build tree, compiled into the core library. Included after stubs.cmake.
# ZQ_CONVERTERS_FIRST_HOP is the oldest hop whose per-call converters are generated (the older
# hops wait for the nested converters their table rows need).
set(ZQ_CONVERTERS_FIRST_HOP 10 CACHE STRING "Oldest hop with generated per-call converters")

set(ZQ_CONV_H ${ZQ_GEN_DIR}/zq_generated_converters.h)
set(ZQ_CONV_NAMES ${ZQ_GEN_DIR}/zq_conv_names.txt)
set(ZQ_CONV_TABLE ${ZQ_GEN_DIR}/zq_conv_table.inc)
set(ZQ_CONV_C)
set(ZQ_HOP_ROWS)
foreach(hop RANGE 10 20)
  math(EXPR next "${hop} + 1")
  list(APPEND ZQ_CONV_C ${ZQ_GEN_DIR}/zq_conv_${hop}_${next}.c)
  list(APPEND ZQ_HOP_ROWS ${ZQ_GEN_DIR}/zq_hop_rows_${hop}_${next}.inc)
endforeach()

# The stamp as in schema.cmake: zqgen leaves an unchanged file as it was.
set(ZQ_CONV_STAMP ${ZQ_GEN_DIR}/zq_converters.stamp)
add_custom_command(OUTPUT ${ZQ_CONV_STAMP}
  BYPRODUCTS ${ZQ_CONV_H} ${ZQ_CONV_C} ${ZQ_CONV_NAMES} ${ZQ_CONV_TABLE} ${ZQ_HOP_ROWS}
  COMMAND ${ZQGEN} converters --table ${ZQ_PROCEDURE_TABLE} --out-dir ${ZQ_GEN_DIR}
          --first-hop ${ZQ_CONVERTERS_FIRST_HOP} ${ZQ_SCHEMA_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_CONV_STAMP}
  DEPENDS ${ZQ_PROCEDURE_TABLE} ${ZQ_SCHEMA_FILES} ${ZQGEN_SOURCES}
  COMMENT "zqgen: record converters, resets and cleans" VERBATIM)

list(APPEND ZQ_CORE_SOURCES ${ZQ_CONV_STAMP} ${ZQ_CONV_H} ${ZQ_CONV_C} ${ZQ_HOP_ROWS})
set_source_files_properties(${ZQ_CONV_C} PROPERTIES COMPILE_OPTIONS "${ZQ_GENERATED_C_OPTIONS}")
