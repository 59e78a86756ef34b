#pragma once
// Colour-dependent plot-style tables (.ctb files): the line weight that each
// colour plots with. A .ctb file is a 60-byte header followed by a zlib stream
// of text holding "plot_style{" (one entry per colour, numbered colour - 1,
// each with "lineweight=" an index into the weight table; 0 keeps the
// object's own weight) and "custom_lineweight_table{" (index=millimetres).
#include <array>
#include <cstdint>
#include <string>

namespace dwgkit {

struct PlotStyleTable {
  // By colour 1..255 (entry 0 unused): the weight index, 0 for the object's own.
  std::array<int32_t, 256> lineweight_index{};
  // The weight of that index in millimetres (0 for the object's own).
  std::array<double, 256> lineweight_mm{};
};

// Reads the table; false with a reason in error when the file cannot be read
// or is no plot-style table.
bool load_plot_style_table(const std::string& path, PlotStyleTable& table, std::string& error);
// The same from the file's bytes.
bool parse_plot_style_table(const std::string& bytes, PlotStyleTable& table, std::string& error);

}  // namespace dwgkit
