# Fails when an object of the core archive registers a destructor to run at the process's exit
# (a static with a destructor: __cxa_atexit, atexit) or at a thread's end (a thread_local with a
# destructor: __cxa_thread_atexit). What the library keeps for the life of the process must still
# be there for a host's atexit handler that ends its sessions and for the threads still calling
# while the process exits, and a thread's clean-up goes through base/thread_end.h, which the C
# library need not register per thread (a registration it cannot make ends the process).
execute_process(COMMAND nm -A --undefined-only ${ARCHIVE} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${ARCHIVE}")
endif()
string(REGEX MATCHALL "[^\n]* U (__cxa_atexit|__cxa_thread_atexit|__cxa_thread_atexit_impl|atexit)\n"
  found "${out}")
if(found)
  string(REPLACE ";" " " found "${found}")
  message(FATAL_ERROR "destructors registered for the exit or a thread's end:\n ${found}")
endif()
message(STATUS "no destructors at exit or thread end in ${ARCHIVE}")
