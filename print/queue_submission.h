#pragma once
// Hands a finished print document (a PDF file) to a CUPS queue with `lp`,
// run with an argument vector and a time limit, and tells whether the
// scheduler took the job: the queue name and the options are checked first,
// and a refusal comes back with lp's own reason.
#include <cstdint>
#include <string>

struct QueueJob {
  std::string queue;   // the CUPS queue
  std::string file;    // the PDF to print
  std::string title;   // the job's title
  int32_t copies = 1;
  int32_t sides = 0;   // 0 one-sided, 1 two-sided on the long edge, 2 on the short edge
  bool grey = false;   // monochrome output
};

// The lp arguments of the job (without the program name).
std::string queue_job_arguments_text(const QueueJob& job);
// true with the scheduler's job id in job_id; false with the reason.
bool submit_to_queue(const QueueJob& job, std::string& job_id, std::string& reason);
// Whether the CUPS scheduler answers at all (lpstat -r): false when it is
// not running or cannot be reached.
bool print_scheduler_running();
// Why a printer could not be found: the scheduler does not answer, it has
// no queue at all, or none of that name.
std::string missing_printer_reason();
