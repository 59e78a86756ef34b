#pragma once
// What the documents' fakes of the print run record.
#include <cstdint>
#include <string>
#include <vector>

#include "documents/print_entries.h"

struct DocumentsPrintFakes {
  std::vector<int32_t> operations;  // operation of each print run
  int32_t error = 0;                // error every print run answers
  std::vector<PrintRunFlags> flags; // the run flags each print run saw
  struct Window {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  };
  Window ranges[3];                 // the save-image range of extents, display, window
  int32_t turned = 0;               // the view is turned by a quarter
  std::string pdf_file_name;        // set_pdf_file_name
  int32_t maps_pens = 0;            // what print_maps_pens answers
  int32_t pen_widths[301] = {};     // the print code's pen table
  std::vector<int32_t> pen8_widths; // pen 8's width each print run saw
};
extern DocumentsPrintFakes documents_print_fakes;
