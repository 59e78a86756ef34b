#include "print/pdf_output.h"

#include <gtest/gtest.h>

#include "runtime/testing/temp_dir.h"

namespace {

// The PDF's name: the one set, else the drawing's beside it or in the output
// folder; never the open document's own file, whose next free numbered name
// is taken instead.
TEST(PdfOutputName, ComesFromTheDrawingAndNeverIsTheOpenDocumentsFile) {
  TempDir tmp;
  const std::string dwg = tmp.file("plan.dwg");
  EXPECT_EQ(pdf_output_name_for("", dwg, ""), tmp.file("plan.pdf"));
  EXPECT_EQ(pdf_output_name_for("", dwg, tmp.file("out/")), tmp.file("out/plan.pdf"));
  EXPECT_EQ(pdf_output_name_for(tmp.file("chosen.pdf"), dwg, ""), tmp.file("chosen.pdf"));
  EXPECT_EQ(pdf_output_name_for("", "", ""), "");
  // The command line's other output path: a PDF file as named, anything
  // else a (missing) folder that receives the drawing's name.
  EXPECT_EQ(pdf_output_name_for("", dwg, "", tmp.file("out/Sheet.PDF")), tmp.file("out/Sheet.PDF"));
  EXPECT_EQ(pdf_output_name_for("", dwg, "", tmp.file("missing")), tmp.file("missing/plan.pdf"));
  EXPECT_EQ(pdf_output_name_for("", dwg, "", tmp.file("missing/")), tmp.file("missing/plan.pdf"));
  EXPECT_EQ(pdf_output_name_for("", dwg, tmp.file("out/"), tmp.file("x.pdf")), tmp.file("out/plan.pdf"));
  EXPECT_EQ(pdf_output_name_for(tmp.file("chosen.pdf"), dwg, "", tmp.file("x.pdf")), tmp.file("chosen.pdf"));

  const std::string pdf = tmp.write("Sheet.PDF", "%PDF");
  EXPECT_EQ(pdf_output_name_for("", pdf, ""), tmp.file("Sheet001.pdf"));
  tmp.write("Sheet001.pdf", "%PDF");
  EXPECT_EQ(pdf_output_name_for("", pdf, ""), tmp.file("Sheet002.pdf"));
  // Chosen by name in other letter case: still not over the document.
  EXPECT_EQ(pdf_output_name_for(tmp.file("sheet.pdf"), pdf, ""), tmp.file("sheet001.pdf"));
}

}  // namespace
