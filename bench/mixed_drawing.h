#pragma once
// The generated drawing the view and open benchmarks share: a DXF of 100,000
// mixed entities (lines, polylines, circles, arcs, texts and references to a
// few blocks) laid out in a grid.
#include <cstdint>
#include <fstream>
#include <string>

namespace bench_mixed {

constexpr int32_t kEntities = 100000;
constexpr int32_t kBlocks = 3;
constexpr int32_t kColumns = 400;  // a grid of cells 2.5 units apart

// Ten entities per cell group: four lines, a polyline, two circles, an arc, a
// text and a block reference. A larger count makes the grid taller.
inline std::string write_drawing(const std::string& path, int32_t entities = kEntities) {
  std::ofstream out(path);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  for (int32_t b = 0; b < kBlocks; ++b) {
    out << "0\nBLOCK\n8\n0\n2\nMARK" << b << "\n70\n0\n10\n0\n20\n0\n30\n0\n3\nMARK" << b << "\n";
    const double xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
    for (int32_t k = 0; k < 4; ++k)
      out << "0\nLINE\n8\n0\n10\n" << xs[k] << "\n20\n" << ys[k] << "\n30\n0\n11\n" << xs[(k + 1) % 4] << "\n21\n"
          << ys[(k + 1) % 4] << "\n31\n0\n";
    out << "0\nCIRCLE\n8\n0\n10\n0.5\n20\n0.5\n30\n0\n40\n0." << b + 2 << "\n0\nENDBLK\n8\n0\n";
  }
  out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int32_t i = 0; i < entities / 10; ++i) {
    const double x = 2.5 * (i % kColumns), y = 2.5 * (i / kColumns);
    const int32_t colour = 1 + i % 7;
    const std::string layer = "\n8\nL" + std::to_string(i % 5) + "\n62\n" + std::to_string(colour);
    for (int32_t k = 0; k < 4; ++k)
      out << "0\nLINE" << layer << "\n10\n" << x + 0.2 * k << "\n20\n" << y << "\n30\n0\n11\n" << x + 0.2 * k + 0.5
          << "\n21\n" << y + 1.5 << "\n31\n0\n";
    out << "0\nPOLYLINE" << layer << "\n66\n1\n10\n0\n20\n0\n30\n0\n";
    for (int32_t k = 0; k < 4; ++k)
      out << "0\nVERTEX\n8\nL0\n10\n" << x + 0.6 * k << "\n20\n" << y + (k % 2 == 0 ? 1.8 : 2.2) << "\n30\n0\n";
    out << "0\nSEQEND\n8\nL0\n";
    for (int32_t k = 0; k < 2; ++k)
      out << "0\nCIRCLE" << layer << "\n10\n" << x + 1.2 << "\n20\n" << y + 0.6 << "\n30\n0\n40\n" << 0.3 + 0.2 * k
          << "\n";
    out << "0\nARC" << layer << "\n10\n" << x + 1.8 << "\n20\n" << y + 1.2 << "\n30\n0\n40\n0.5\n50\n30\n51\n210\n";
    out << "0\nTEXT" << layer << "\n10\n" << x << "\n20\n" << y + 0.2 << "\n30\n0\n40\n0.3\n1\nT" << i << "\n";
    out << "0\nINSERT" << layer << "\n2\nMARK" << i % kBlocks << "\n10\n" << x + 1.5 << "\n20\n" << y
        << "\n30\n0\n41\n0.5\n42\n0.5\n50\n" << (i % 4) * 90 << "\n";
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

}  // namespace bench_mixed
