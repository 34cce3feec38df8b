// The session the allocation-failure test runs in each child process: every family of calls once
// against a zqtestd, recorded, from the first contact to ZQTermination. The child reports on its
// standard output, a line at a time (written at once, so a crash leaves what came before it):
//   call NAME COUNT          before each call (COUNT: allocations counted so far)
//   rc NAME RC COUNT         after it
//   exception NAME WHAT      an exception crossed the exported call
//   result NAME TEXT         what a call that succeeded delivered (to compare with the dry run)
//   unusable NAME RC TEXT    the ordinary call after the failure did not work
//   recorded BYTES           the size of the recorder's command file at the end (-1: none)
//   done COUNT               the scenario ended
#ifndef ZQ_TESTS_ALLOC_SCENARIO_H
#define ZQ_TESTS_ALLOC_SCENARIO_H

#include <string>

#include "failing_alloc.h"

namespace zqalloc {

// Runs the scenario on the server at port under the failing mode and k; run is a number of the
// child's own for the names it creates and the user it logs in as, files the path (without
// suffix) of its recorder's two files. Returns the child's exit status.
int RunScenario(Failing mode, long k, long run, unsigned port, const std::string &files);

// The user of run's session, as the server's call log names it.
std::string RunUser(long run);

}  // namespace zqalloc

#endif
