#include "documents/print_entries.h"

#include <gtest/gtest.h>

#include "display/fakes/image_saving_fakes.h"
#include "documents/fakes/print_fakes.h"
#include "documents/preferences.h"

namespace {

class PrintEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    documents_print_fakes = DocumentsPrintFakes{};
    print_run_flags = PrintRunFlags{};
    image_saving_fakes().save_locked = 0;
  }
  void TearDown() override {
    image_saving_fakes().save_locked = 0;
    print_run_flags = PrintRunFlags{};
  }
};

// Each entry's options against the operation and flags the print run sees,
// and the answer for a run that prints and one that fails.
TEST_F(PrintEntriesTest, EachEntryRunsThePrintWithItsFlags) {
  const struct {
    const char* entry;
    int32_t options, value, operation, option1, option4, option16, pdf;
  } cases[] = {
      {"File > Print", 0, -1, 1, 0, 0, 0, 0},
      {"Save as PDF", 8, 0, 1, 0, 0, 0, 1},
      {"command-line print", 1 | 2 | 4, 3, 11, 1, 1, 0, 0},
      {"option 16", 16 | 2, 0, 11, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    for (int32_t error : {0, 1}) {
      documents_print_fakes = DocumentsPrintFakes{};
      documents_print_fakes.error = error;
      print_run_flags = PrintRunFlags{};
      EXPECT_EQ(run_print(c.options, c.value), error == 0 ? 1 : -1) << c.entry;
      ASSERT_EQ(documents_print_fakes.operations.size(), 1u) << c.entry;
      EXPECT_EQ(documents_print_fakes.operations[0], c.operation) << c.entry;
      const PrintRunFlags& seen = documents_print_fakes.flags[0];
      EXPECT_EQ(seen.option1, c.option1) << c.entry;
      EXPECT_EQ(seen.option4, c.option4) << c.entry;
      EXPECT_EQ(seen.option16, c.option16) << c.entry;
      EXPECT_EQ(seen.pdf_output, c.pdf) << c.entry;
      EXPECT_EQ(seen.pdf_print, c.pdf) << c.entry;
      if (c.option1 != 0) {
        EXPECT_EQ(seen.value, c.value) << c.entry;
      }
      // The option flags last only while the run runs.
      EXPECT_EQ(print_run_flags.option1, 0) << c.entry;
      EXPECT_EQ(print_run_flags.option4, 0) << c.entry;
    }
  }
}

TEST_F(PrintEntriesTest, EmailPdfRunsAPdfPrintUnlessSavingIsLocked) {
  image_saving_fakes().save_locked = 1;
  EXPECT_EQ(run_email_pdf(), 0);
  EXPECT_TRUE(documents_print_fakes.operations.empty()) << "locked";

  image_saving_fakes().save_locked = 0;
  documents_print_fakes.error = 1;
  EXPECT_EQ(run_email_pdf(), 0) << "the answer is 0 whatever the run gives";
  ASSERT_EQ(documents_print_fakes.operations.size(), 1u);
  EXPECT_EQ(documents_print_fakes.operations[0], 11);
  const PrintRunFlags& seen = documents_print_fakes.flags[0];
  EXPECT_EQ(seen.email, 1);
  EXPECT_EQ(seen.pdf_output, 1);
  EXPECT_EQ(seen.pdf_print, 1);
  EXPECT_EQ(print_run_flags.email, 0);
}

// PDF output draws pen 8 with the "lineweight" setting for the run only:
// Save as PDF one step heavier, Email PDF as set; -99 and ordinary printing
// leave the pen as the print settings have it.
TEST_F(PrintEntriesTest, PdfOutputSetsPenEightsWidthForTheRunOnly) {
  const struct {
    const char* entry;
    int32_t options, lineweight, during;
  } cases[] = {
      {"Save as PDF", 8, 3, 4},       {"Email PDF", -1, 3, 3}, {"Save as PDF as printed", 8, -99, 5},
      {"File > Print", 0, 3, 5},
  };
  for (const auto& c : cases) {
    documents_print_fakes = DocumentsPrintFakes{};
    documents_print_fakes.pen_widths[8] = 5;
    viewer_prefs.pdf_lineweight = c.lineweight;
    if (c.options < 0)
      run_email_pdf();
    else
      run_print(c.options, 0);
    ASSERT_EQ(documents_print_fakes.pen8_widths.size(), 1u) << c.entry;
    EXPECT_EQ(documents_print_fakes.pen8_widths[0], c.during) << c.entry;
    EXPECT_EQ(documents_print_fakes.pen_widths[8], 5) << c.entry << ": restored";
  }
  viewer_prefs = ViewerPrefs{};
}

}  // namespace
