// Linked into every test executable: the tests' printer list is their own.
// Before anything asks CUPS for printers, the process is pointed at a
// scheduler socket that cannot exist (a path under /dev/null), so no test
// sees or reaches the machine's print queues, whatever the machine has or
// the caller's environment names. A test that prints starts its own
// scheduler and hands its socket to the program it runs (CUPS_SERVER).
#include <cstdlib>

namespace {

const bool g_private_printers = [] {
  ::setenv("CUPS_SERVER", "/dev/null/no-print-scheduler", 1);
  // A default destination named by the environment would be looked up too.
  ::unsetenv("PRINTER");
  ::unsetenv("LPDEST");
  return true;
}();

}  // namespace
