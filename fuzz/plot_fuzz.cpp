// Fuzz target: plot files (HP-GL/2, also behind PJL and inside PCL or
// HP-RTL), opened as the program opens them, every sheet.
#include "fuzz/plot_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::load_plot(fuzz::PlotFile::plot, data, size);
  return 0;
}
