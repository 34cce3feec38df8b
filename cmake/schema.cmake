# The protocol schema pipeline: schema/*.x (in the order of their names, which is their
# dependency order) -> zqgen joins them -> rpcgen writes the C types (-h) and the XDR routines
# (-c) into the build tree. The routines are compiled twice: into zqcore with the hooks header
# (code-set converting primitives), and into zqwire_plain as the plain reference, whose routine
# names zqgen prefixes with zqplain_ through a header forced into that compilation.
# Included by the top CMakeLists.txt after the core sources are globbed, before zqcore exists.
find_program(ZQ_RPCGEN rpcgen REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

file(GLOB ZQ_SCHEMA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/schema/*.x)
list(SORT ZQ_SCHEMA_FILES)
file(GLOB ZQGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/zqgen/*.py)
# Its tests, the message-list writer (cmake/messages.cmake) and the barrier's generator
# (cmake/barrier.cmake) do not shape these outputs.
list(FILTER ZQGEN_SOURCES EXCLUDE REGEX "/(test_[^/]*|messages|barrier)\\.py$")
set(ZQGEN ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/zqgen/zqgen.py)
set(ZQ_GEN_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${ZQ_GEN_DIR})

set(ZQ_SCHEMA_X ${ZQ_GEN_DIR}/zq_schema.x)
set(ZQ_SCHEMA_H ${ZQ_GEN_DIR}/zq_schema.h)
set(ZQ_SCHEMA_C ${ZQ_GEN_DIR}/zq_schema_xdr.c)
set(ZQ_PLAIN_NAMES_H ${ZQ_GEN_DIR}/zq_plain_names.h)
set(ZQ_PLAIN_H ${ZQ_GEN_DIR}/zq_plain.h)
set(ZQ_SCHEMA_SAMPLES ${ZQ_GEN_DIR}/zq_schema_samples.inc)
set(ZQ_CASTS_H ${ZQ_GEN_DIR}/zq_handwritten_casts.h)

# zqgen rewrites a file only when its text changes, so that a change that leaves a file as it was
# rebuilds nothing behind it. Each zqgen step therefore also touches a stamp: a build tool that
# compares times (make) would otherwise find the unchanged outputs older than the changed zqgen
# script and run the step again on every build.
set(ZQ_SCHEMA_X_STAMP ${ZQ_GEN_DIR}/zq_schema_x.stamp)
add_custom_command(OUTPUT ${ZQ_SCHEMA_X_STAMP}
  BYPRODUCTS ${ZQ_SCHEMA_X}
  COMMAND ${ZQGEN} concat --out ${ZQ_SCHEMA_X} ${ZQ_SCHEMA_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_SCHEMA_X_STAMP}
  DEPENDS ${ZQ_SCHEMA_FILES} ${ZQGEN_SOURCES}
  COMMENT "zqgen: joining the protocol schema" VERBATIM)
# rpcgen runs the C preprocessor itself, with RPC_HDR or RPC_XDR defined for its pass. The
# routines are written without inline code (-i 0): rpcgen's inline path loads 32-bit words
# straight from the stream's buffer, which a reply of odd length leaves misaligned (a fault on
# strict-alignment processors); every word goes through the stream's own get and put instead.
# rpcgen writes in a folder of its own (the guard and include names come from the file names, so
# they stay the same); its outputs are replaced only when their text changed, and the stamp tells
# the build the step ran, so a joined schema that came out the same rebuilds nothing.
set(ZQ_RPCGEN_STAMP ${ZQ_GEN_DIR}/zq_rpcgen.stamp)
file(MAKE_DIRECTORY ${ZQ_GEN_DIR}/rpcgen)
add_custom_command(OUTPUT ${ZQ_RPCGEN_STAMP}
  BYPRODUCTS ${ZQ_SCHEMA_H} ${ZQ_SCHEMA_C}
  COMMAND ${CMAKE_COMMAND} -E rm -f zq_schema.x zq_schema.h zq_schema_xdr.c
  COMMAND ${CMAKE_COMMAND} -E copy ${ZQ_SCHEMA_X} zq_schema.x
  COMMAND ${ZQ_RPCGEN} -h -o zq_schema.h zq_schema.x
  COMMAND ${ZQ_RPCGEN} -i 0 -c -o zq_schema_xdr.c zq_schema.x
  COMMAND ${CMAKE_COMMAND} -E copy_if_different zq_schema.h ${ZQ_SCHEMA_H}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different zq_schema_xdr.c ${ZQ_SCHEMA_C}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_RPCGEN_STAMP}
  DEPENDS ${ZQ_SCHEMA_X_STAMP}
  WORKING_DIRECTORY ${ZQ_GEN_DIR}/rpcgen
  COMMENT "rpcgen: wire record types and routines" VERBATIM)
set(ZQ_PLAIN_STAMP ${ZQ_GEN_DIR}/zq_plain.stamp)
add_custom_command(OUTPUT ${ZQ_PLAIN_STAMP}
  BYPRODUCTS ${ZQ_PLAIN_NAMES_H} ${ZQ_PLAIN_H} ${ZQ_SCHEMA_SAMPLES} ${ZQ_CASTS_H}
  COMMAND ${ZQGEN} plain --names ${ZQ_PLAIN_NAMES_H} --decls ${ZQ_PLAIN_H} ${ZQ_SCHEMA_FILES}
  COMMAND ${ZQGEN} casts --out ${ZQ_CASTS_H} ${ZQ_SCHEMA_FILES}
  COMMAND ${ZQGEN} samples --out ${ZQ_SCHEMA_SAMPLES} ${ZQ_SCHEMA_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_PLAIN_STAMP}
  DEPENDS ${ZQ_SCHEMA_FILES} ${ZQGEN_SOURCES}
  COMMENT "zqgen: plain reference names and record samples" VERBATIM)

# Generated C is compiled with warnings, never as errors.
set(ZQ_GENERATED_C_OPTIONS -Wno-unused-variable)

# The core library gets the converting routines; listing the headers orders every core
# compilation after the generators.
set(ZQ_PLAIN_HANDWRITTEN ${CMAKE_SOURCE_DIR}/src/wire/plain_handwritten.cpp)
list(REMOVE_ITEM ZQ_CORE_SOURCES ${ZQ_PLAIN_HANDWRITTEN})
list(APPEND ZQ_CORE_SOURCES ${ZQ_RPCGEN_STAMP} ${ZQ_SCHEMA_C} ${ZQ_SCHEMA_H} ${ZQ_PLAIN_STAMP} ${ZQ_PLAIN_H}
  ${ZQ_SCHEMA_SAMPLES} ${ZQ_CASTS_H})
set_source_files_properties(${ZQ_SCHEMA_C} PROPERTIES COMPILE_OPTIONS "${ZQ_GENERATED_C_OPTIONS}")

# The plain reference: the same generated routines without the hooks, renamed.
add_library(zqwire_plain STATIC ${ZQ_RPCGEN_STAMP} ${ZQ_SCHEMA_C} ${ZQ_PLAIN_HANDWRITTEN}
  ${ZQ_PLAIN_STAMP} ${ZQ_PLAIN_NAMES_H} ${ZQ_PLAIN_H} ${ZQ_CASTS_H})
target_compile_definitions(zqwire_plain PRIVATE ZQ_XDR_PLAIN)
target_compile_options(zqwire_plain PRIVATE
  "$<$<COMPILE_LANGUAGE:C>:SHELL:-include ${ZQ_PLAIN_NAMES_H}>"
  $<$<COMPILE_LANGUAGE:CXX>:${ZQ_CXX_WARNINGS}>)
target_include_directories(zqwire_plain PUBLIC ${ZQ_GEN_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zqwire_plain PUBLIC zqcore)

# Once the test and benchmark folders have made their targets: the wire programs link the
# plain reference, and zqgen's own tests join the suite.
function(zq_schema_attach)
  foreach(target zq_wire_tests zq_versions_tests wire_bench call_bench convert_hop_bench)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE zqwire_plain)
    endif()
  endforeach()
  if(ZQ_BUILD_TESTS)
    # A short seeded run of the wire fuzz target: part of every suite, the sanitizer one above all.
    add_executable(wire_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/wire_fuzz.cpp)
    target_compile_definitions(wire_fuzz_replay PRIVATE ZQ_FUZZ_STANDALONE)
    target_compile_options(wire_fuzz_replay PRIVATE ${ZQ_CXX_WARNINGS})
    target_link_libraries(wire_fuzz_replay PRIVATE zqwire_plain zqcore)
    add_test(NAME wire_fuzz_replay COMMAND wire_fuzz_replay 100000)
    set_tests_properties(wire_fuzz_replay PROPERTIES LABELS wire)
    add_test(NAME zqgen_tests
      COMMAND ${Python3_EXECUTABLE} -m unittest discover -s ${CMAKE_SOURCE_DIR}/tools/zqgen
              -p "test_*.py")
    set_tests_properties(zqgen_tests PROPERTIES LABELS unit)
    add_test(NAME zqgen_schema_records
      COMMAND ${ZQGEN} records ${ZQ_SCHEMA_FILES})
    set_tests_properties(zqgen_schema_records PROPERTIES LABELS unit)
  endif()
endfunction()
cmake_language(DEFER CALL zq_schema_attach)
