# The client stubs: zqgen reads schema/procedures.txt with the record model of schema/*.x and
# writes the stubs of every protocol version, their descriptors and slot numbering, and the status
# lookup into the build tree, compiled into the core library as C. Included right after
# schema.cmake. -DZQ_STUBS_STRICT=ON makes a record the schema does not know an error instead of
# a stub left out.
option(ZQ_STUBS_STRICT "Fail when the procedure table names a record the schema lacks" OFF)

set(ZQ_PROCEDURE_TABLE ${CMAKE_SOURCE_DIR}/schema/procedures.txt)
set(ZQ_STUBS_H ${ZQ_GEN_DIR}/zq_stubs.h)
set(ZQ_STUBS_OUTPUTS ${ZQ_STUBS_H} ${ZQ_GEN_DIR}/zq_stubs.c ${ZQ_GEN_DIR}/zq_status_lookup.c
  ${ZQ_GEN_DIR}/zq_stub_table.c)
set(ZQ_STUBS_FLAGS)
if(ZQ_STUBS_STRICT)
  set(ZQ_STUBS_FLAGS --strict)
endif()

# zqgen rewrites a file only when its text changes; the stamp tells the build the step ran, so a
# change to zqgen that writes the same files runs it once, not on every build (see schema.cmake).
set(ZQ_STUBS_STAMP ${ZQ_GEN_DIR}/zq_stubs.stamp)
add_custom_command(OUTPUT ${ZQ_STUBS_STAMP}
  BYPRODUCTS ${ZQ_STUBS_OUTPUTS}
  COMMAND ${ZQGEN} stubs ${ZQ_STUBS_FLAGS} --table ${ZQ_PROCEDURE_TABLE} --out-dir ${ZQ_GEN_DIR}
          ${ZQ_SCHEMA_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_STUBS_STAMP}
  DEPENDS ${ZQ_PROCEDURE_TABLE} ${ZQ_SCHEMA_FILES} ${ZQGEN_SOURCES}
  COMMENT "zqgen: client stubs, slots and status lookup" VERBATIM)

list(APPEND ZQ_CORE_SOURCES ${ZQ_STUBS_STAMP} ${ZQ_STUBS_OUTPUTS})
set_source_files_properties(${ZQ_GEN_DIR}/zq_stubs.c ${ZQ_GEN_DIR}/zq_status_lookup.c
  ${ZQ_GEN_DIR}/zq_stub_table.c PROPERTIES COMPILE_OPTIONS "${ZQ_GENERATED_C_OPTIONS}")

# The stub tests decode the schema's record samples, whose table names the plain routines.
function(zq_stubs_attach)
  if(TARGET zq_stubs_tests)
    target_link_libraries(zq_stubs_tests PRIVATE zqwire_plain)
  endif()
endfunction()
cmake_language(DEFER CALL zq_stubs_attach)

# The layout pairs: the wire records marked @caller in the schema share their memory layout with
# a caller record; zqgen writes the checks of every paired member and the movers of the API frame.
set(ZQ_LAYOUT_PAIRS_H ${ZQ_GEN_DIR}/zq_layout_pairs.h)
set(ZQ_LAYOUT_PAIRS_STAMP ${ZQ_GEN_DIR}/zq_layout_pairs.stamp)
add_custom_command(OUTPUT ${ZQ_LAYOUT_PAIRS_STAMP}
  BYPRODUCTS ${ZQ_LAYOUT_PAIRS_H}
  COMMAND ${ZQGEN} pairs --out ${ZQ_LAYOUT_PAIRS_H} ${ZQ_SCHEMA_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_LAYOUT_PAIRS_STAMP}
  DEPENDS ${ZQ_SCHEMA_FILES} ${ZQGEN_SOURCES}
  COMMENT "zqgen: layout pairs of wire and caller records" VERBATIM)
list(APPEND ZQ_CORE_SOURCES ${ZQ_LAYOUT_PAIRS_STAMP} ${ZQ_LAYOUT_PAIRS_H})
