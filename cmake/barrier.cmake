# The exception barrier of the exported calls: tools/zqgen/barrier.py reads the version script
# and the ZQ_EXPORT prototypes of the public headers and writes the renamings of the exported
# names to internal ones (force-included in every source of the library) and the thunks that
# define the public names around try/catch (compiled into the core library without the
# renamings). A name of the map without its prototype, or the other way round, stops the build.
# Included after messages.cmake (Python, ZQ_GEN_DIR).
file(GLOB ZQ_PUBLIC_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/include/zq/*.h)
set(ZQ_BARRIER_NAMES_H ${ZQ_GEN_DIR}/zq_barrier_names.h)
set(ZQ_BARRIER_CPP ${ZQ_GEN_DIR}/zq_barrier.cpp)
set(ZQ_BARRIER_STAMP ${ZQ_GEN_DIR}/zq_barrier.stamp)
set(ZQ_BARRIER_GENERATOR ${CMAKE_SOURCE_DIR}/tools/zqgen/barrier.py)
add_custom_command(OUTPUT ${ZQ_BARRIER_STAMP}
  BYPRODUCTS ${ZQ_BARRIER_NAMES_H} ${ZQ_BARRIER_CPP}
  COMMAND ${Python3_EXECUTABLE} ${ZQ_BARRIER_GENERATOR} --map ${CMAKE_SOURCE_DIR}/src/zqapi.map
          --names ${ZQ_BARRIER_NAMES_H} --thunks ${ZQ_BARRIER_CPP} ${ZQ_PUBLIC_HEADERS}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZQ_BARRIER_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/zqapi.map ${ZQ_PUBLIC_HEADERS} ${ZQ_BARRIER_GENERATOR}
  COMMENT "zqgen: the exception barrier of the exported calls" VERBATIM)
list(APPEND ZQ_CORE_SOURCES ${ZQ_BARRIER_STAMP} ${ZQ_BARRIER_NAMES_H} ${ZQ_BARRIER_CPP})
# The thunks see the public names; every other source of the library the internal ones.
set_source_files_properties(${ZQ_BARRIER_CPP} PROPERTIES COMPILE_DEFINITIONS ZQ_BARRIER_THUNKS)
set(ZQ_BARRIER_FORCE_INCLUDE "SHELL:-include ${ZQ_BARRIER_NAMES_H}")
