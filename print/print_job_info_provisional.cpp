// PROVISIONAL: print/ stand-in: the print run replaces it. No job runs yet, so
// the job's record keeps what was last set (one copy, no pages, no names).
#include "print/print_job_info.h"

PrintJobInfo& print_job_info() {
  static PrintJobInfo info;
  return info;
}
