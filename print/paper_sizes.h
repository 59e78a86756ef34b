#pragma once
// The papers a printer offers and the lookup of a paper by its id or size.
#include <cstdint>
#include <string>
#include <vector>

struct PaperEntry {
  std::string name;
  int32_t id = -1;  // a QPageSize id
  double width_mm = 0.0, height_mm = 0.0;
};

// The papers of a CUPS printer as it lists them, or Qt's standard page
// sizes for PDF output (pdf set); none for a printer that cannot be had.
std::vector<PaperEntry> printer_papers(const std::string& printer_name, bool pdf);

// Finds a paper in the list: the one of id paper_id, else the first whose
// width and height are both within 0.15 mm of those asked for, or (only
// when paper_id is -1) of them exchanged, which sets rotated. name gets the
// paper's name, or "%.2lf x %.2lf mm" of the size asked for when none
// matched; position (from 0) and id_out are -1 then. Returns the number of
// papers.
int32_t find_paper_size(const std::vector<PaperEntry>& papers, int32_t paper_id, double width_mm, double height_mm,
                        std::string& name, int32_t& position, int32_t& id_out, int32_t& rotated);
