// The paper lookup by id and by size, turned only for any paper; the PDF
// printer's papers are Qt's standard sizes.
#include "print/paper_sizes.h"

#include <gtest/gtest.h>

#include <QPageSize>

namespace {

// Runs each case on the same three papers and checks the four outputs and the returned count,
// which stays 3 even when nothing matches.
TEST(PaperSizes, APaperIsFoundByItsIdOrSize) {
  const std::vector<PaperEntry> papers = {
      {"Letter", QPageSize::Letter, 215.9, 279.4},
      {"A4", QPageSize::A4, 210.0, 297.0},
      {"A3", QPageSize::A3, 297.0, 420.0},
  };
  struct Case {
    const char* what;
    int32_t id;
    double w, h;
    const char* name;
    int32_t position, id_out, rotated;
  };
  // B5 is not in the list, so its rows fall through to the size: 210.1 x 296.9 is 0.1 mm off A4 on
  // both sides and matches, while 210.2 is 0.2 mm off and yields the size text. 297 x 210 finds A4
  // only with id -1.
  const Case cases[] = {
      {"by id, whatever the size", QPageSize::A3, 1.0, 1.0, "A3", 2, QPageSize::A3, 0},
      {"by size within 0.15 mm", QPageSize::B5, 210.1, 296.9, "A4", 1, QPageSize::A4, 0},
      {"not beyond 0.15 mm", QPageSize::B5, 210.2, 297.0, "210.20 x 297.00 mm", -1, -1, 0},
      {"turned for any paper", -1, 297.0, 210.0, "A4", 1, QPageSize::A4, 1},
      {"not turned for another id", QPageSize::B5, 297.0, 210.0, "297.00 x 210.00 mm", -1, -1, 0},
      {"the first match of the list", -1, 215.9, 279.4, "Letter", 0, QPageSize::Letter, 0},
  };
  for (const Case& c : cases) {
    // The outputs start with stale values, so one that the lookup did not reset would show.
    std::string name = "old";
    int32_t position = 7, id = 7, rotated = 7;
    EXPECT_EQ(find_paper_size(papers, c.id, c.w, c.h, name, position, id, rotated), 3) << c.what;
    EXPECT_EQ(name, c.name) << c.what;
    EXPECT_EQ(position, c.position) << c.what;
    EXPECT_EQ(id, c.id_out) << c.what;
    EXPECT_EQ(rotated, c.rotated) << c.what;
  }
  // A printer that lists no papers.
  std::string name;
  int32_t position = 0, id = 0, rotated = 0;
  EXPECT_EQ(find_paper_size({}, QPageSize::A4, 210.0, 297.0, name, position, id, rotated), 0);
  EXPECT_EQ(name, "210.00 x 297.00 mm");
  EXPECT_EQ(position, -1);
}

TEST(PaperSizes, PdfOutputOffersQtsStandardSizes) {
  // The ids 0 to LastPageSize are LastPageSize + 1 values; leaving one out makes the count equal
  // LastPageSize.
  const std::vector<PaperEntry> papers = printer_papers("", true);
  // Every standard size but Custom.
  EXPECT_EQ(papers.size(), static_cast<size_t>(QPageSize::LastPageSize));
  std::string name;
  int32_t position = 0, id = 0, rotated = 0;
  find_paper_size(papers, -1, 210.0, 297.0, name, position, id, rotated);
  EXPECT_EQ(id, QPageSize::A4);
  // An unknown queue name gives a null QPrinterInfo, hence an empty list and not Qt's sizes.
  EXPECT_TRUE(printer_papers("No Such Printer Of The Tests", false).empty());
}

}  // namespace
