// Fuzz target: point files (XYZ and CSV coordinate lists with or without a
// header, text records, BLN blanking files), opened as the program opens
// them.
#include "fuzz/plot_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::load_plot(fuzz::PlotFile::points, data, size);
  return 0;
}
