/*
 * Turns Qt page sizes into entries measured in millimetres, either Qt's standard ones for PDF
 * output or those a print queue reports, and looks a paper up in such a list. The lookup tries the
 * id over the whole list before any size, so an id match beats an earlier entry of the right size.
 * It keeps no state, so a position is good only for the list passed in.
 */
#include "print/paper_sizes.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPaperTolerance = 0.15;  // millimetres

PaperEntry paper_entry(const QPageSize& size) {
  const QSizeF mm = size.size(QPageSize::Millimeter);
  return {size.name().toStdString(), static_cast<int32_t>(size.id()), mm.width(), mm.height()};
}

bool near_size(const PaperEntry& p, double w, double h) {
  return std::fabs(p.width_mm - w) <= kPaperTolerance && std::fabs(p.height_mm - h) <= kPaperTolerance;
}

}  // namespace

std::vector<PaperEntry> printer_papers(const std::string& printer_name, bool pdf) {
  std::vector<PaperEntry> papers;
  if (pdf) {
    // Custom has no dimensions of its own, so it cannot be offered as a paper.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
      if (id != QPageSize::Custom) papers.push_back(paper_entry(QPageSize(static_cast<QPageSize::PageSizeId>(id))));
    return papers;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer_name));
  if (info.isNull()) return papers;
  for (const QPageSize& size : info.supportedPageSizes()) papers.push_back(paper_entry(size));
  return papers;
}

int32_t find_paper_size(const std::vector<PaperEntry>& papers, int32_t paper_id, double width_mm, double height_mm,
                        std::string& name, int32_t& position, int32_t& id_out, int32_t& rotated) {
  name.clear();
  position = -1;
  id_out = -1;
  rotated = 0;
  const int32_t count = static_cast<int32_t>(papers.size());
  // A negative id matches nothing here, not even an entry left at the default id -1.
  for (int32_t k = 0; k < count && position < 0; ++k)
    if (papers[static_cast<size_t>(k)].id == paper_id && paper_id >= 0) position = k;
  // Both ways round are tested entry by entry, so with paper_id -1 a turned match early in the
  // list beats an upright one further down.
  for (int32_t k = 0; k < count && position < 0; ++k) {
    const PaperEntry& p = papers[static_cast<size_t>(k)];
    if (near_size(p, width_mm, height_mm)) {
      position = k;
    } else if (paper_id == -1 && near_size(p, height_mm, width_mm)) {
      position = k;
      rotated = 1;
    }
  }
  if (position < 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf x %.2lf mm", width_mm, height_mm);
    name = text;
    return count;
  }
  name = papers[static_cast<size_t>(position)].name;
  id_out = papers[static_cast<size_t>(position)].id;
  return count;
}
