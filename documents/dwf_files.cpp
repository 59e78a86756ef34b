// DWF files. No library on this system reads them, so an open asks no
// converter: it tells the user that DWF files cannot be opened, and nothing
// is added to the session.
#include <string>

#include "documents/document_readers.h"
#include "runtime/trace.h"

int32_t convert_dwf(std::string& path) {
  ctrace_printf("convert_dwf: no DWF converter on this system for %s\n", path.c_str());
  refuse_document_kind("DWF", path, 0);
  return -2;
}
