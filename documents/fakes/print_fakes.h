#pragma once
// What the documents' fakes of the print run record.
#include <cstdint>
#include <vector>

#include "documents/print_entries.h"

struct DocumentsPrintFakes {
  std::vector<int32_t> operations;  // operation of each print run
  int32_t error = 0;                // error every print run answers
  std::vector<PrintRunFlags> flags; // the run flags each print run saw
};
extern DocumentsPrintFakes documents_print_fakes;
