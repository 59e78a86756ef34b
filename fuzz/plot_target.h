#pragma once
// What the plot and point-file fuzz targets do with one input: the bytes
// become a file of a private folder, opened as the Open command opens a plot
// (every sheet) or a point file, into a fresh empty database. The open must
// end with a drawing or a refusal, and hold no more memory than the file's
// length allows.
#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class PlotFile { plot, points };

void load_plot(PlotFile kind, const uint8_t* data, size_t size);

}  // namespace fuzz
