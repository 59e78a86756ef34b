#pragma once
// The two front ends that fill the model, one per kind of file. load() (kit.h)
// opens the file, picks the front end by the file's first bytes, then calls
// Drawing::finish(). A front end returns false with the error set when it could
// read nothing usable; a damaged part that it skips becomes a warning.
#include <string>

#include "dwgkit/drawing.h"
#include "dwgkit/kit.h"
#include "dwgkit/paged_file.h"

namespace dwgkit {

struct FrontEndError {
  LoadError error = LoadError::None;
  std::string message;
};

// Reports progress 0..90 by the part of the file read (the rest is finish()).
class ProgressSteps {
 public:
  ProgressSteps(const Progress& p, int64_t length) : p_(p), length_(length > 0 ? length : 1) {}
  void at(int64_t position) {
    if (!p_) return;
    int32_t pct = int32_t(position * 90 / length_);
    if (pct > shown_) {
      shown_ = pct > 90 ? 90 : pct;
      p_(shown_);
    }
  }

 private:
  const Progress& p_;
  int64_t length_;
  int32_t shown_ = -1;
};

// True when the first bytes name a DWG file ("AC10", "AC1.", "AC2.").
bool looks_like_dwg(const unsigned char* first, size_t n);

bool read_dxf(paged_file& f, Drawing& d, ProgressSteps& progress, FrontEndError& err);
bool read_dwg(paged_file& f, Drawing& d, ProgressSteps& progress, FrontEndError& err);

}  // namespace dwgkit
