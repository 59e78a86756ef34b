#pragma once
// What the print run tells about its current job: the document, the printer,
// the copies, the pages printed so far and the paper's name.
#include <cstdint>
#include <string>

struct PrintJobInfo {
  std::string document_name;
  std::string printer_name;
  std::string paper_name;  // the printer's paper matching the page size
  int32_t copies = 1;
  int32_t pages_printed = 0;
};
PrintJobInfo& print_job_info();
