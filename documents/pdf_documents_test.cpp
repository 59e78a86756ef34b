/*
 * Writes small PDF files into a temporary folder, opens them and checks what the open leaves
 * behind: the page count, the page symbol in the drawing and the pixels painted. Files come from
 * two makers, a Qt writer for the page whose black quarter the pixel checks look for, and a
 * hand-made one where exact page sizes and rotations matter. The fixture fixes the view's scale,
 * so a size in millimetres turns into a known pixel position. The open document, the symbol tables
 * and the graphics device are global state, so a test that changes a limit, a drawing flag or the
 * fake printer puts it back itself.
 */
#include "documents/pdf_documents.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <vector>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "graphics/upcalls.h"
#include "display/raster_symbols.h"
#include "display/fakes/display_services_fakes.h"
#include "display/redraw.h"
#include "display/testing/display_test_database.h"
#include "documents/document_readers.h"
#include "documents/frame_queries.h"
#include "files/drawing_stream.h"
#include "geometry/fakes/print_fakes_page.h"
#include "graphics/device_context.h"
#include "geometry/half_words.h"
#include "import/fakes/upcall_fakes.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/scoped_lock_folder.h"
#include "views/view_state.h"
#include "graphics/testing/kernel_fixture.h"
#include "runtime/fakes/print_fakes.h"
#include "runtime/string_slots.h"

namespace {

// A PDF of the pages given (width and height in points, the page's own
// rotation in degrees), written out by hand with its cross-reference table.
struct PdfPage {
  // One point is 25.4 / 72 mm, so 595.3 x 841.9 points is an A4 page of 210.0 x 297.0 mm.
  double width, height;
  int32_t rotate = 0;
};
void write_pdf(const std::string& path, const std::vector<PdfPage>& pages) {
  // Object 1 is the catalog and object 2 the page tree; the tree stays empty until the numbers of
  // its pages are known.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (const PdfPage& p : pages) {
    // The number is taken before the page is appended: with two objects present the first page
    // becomes object 3.
    const int32_t number = static_cast<int32_t>(objects.size()) + 1;
    kids += std::to_string(number) + " 0 R ";
    char page[256];
    std::snprintf(page, sizeof page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.1f %.1f] /Rotate %d >>", p.width,
                  p.height, p.rotate);
    objects.emplace_back(page);
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object's text is added, so it points at its "n 0 obj" line;
    // the first is 9, the length of the header line.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  // The table also counts the free entry 0, so a file of one page (three objects) announces four
  // entries.
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t o : offsets) {
    char line[32];
    // A cross-reference entry has to be exactly 20 bytes, which is why a space stands before the
    // line end.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  // Binary mode keeps each line end at one byte; a translated line end would shift the recorded
  // offsets. The temporary stream closes with this statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << out;
}

// An A4 portrait page with its lower left quarter black.
void write_a4(const QString& path) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  // At 72 dots per inch a painter unit is one point, the same unit as the page rectangle asked for
  // below.
  writer.setResolution(72);
  QPainter p(&writer);
  const QRect page = writer.pageLayout().fullRectPixels(72);
  // The painter's y runs downwards, so the lower half starts at half the height. Taking the rest
  // by subtraction leaves no white row at the bottom when the height is odd.
  p.fillRect(QRect(0, page.height() / 2, page.width() / 2, page.height() - page.height() / 2), Qt::black);
  p.end();
}

// The 64 x 48 view on a black background at 0.2 pixels per millimetre: the
// page covers about 42 x 59 pixels from the origin at pixel (0, 0).
class PdfDocuments : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    open(false);
    // A4 then measures 210 / 5 = 42 by 297 / 5 = 59.4 pixels, so the 48 rows of the view cut off
    // the top of the page.
    XJMCDP.PIXMM = 5.0;  // 0.2 pixels per drawing unit
    set_pixel_view(64, 48);
    CLIDEF();
    start_display_test_database();
    raster_symbol_state = RasterSymbolState{};
    path = dir.filePath("plan.pdf").toStdString();
    write_a4(dir.filePath("plan.pdf"));
  }
  // The document is closed here, while the temporary folder still exists; the folder goes with the
  // fixture's members afterwards.
  void TearDown() override {
    pdf_close();
    raster_symbol_state = RasterSymbolState{};
    end_display_test_database();
    KernelTest::TearDown();
  }
  static void draw_pdfs() {
    int32_t first = 1, last = XJCONT.highest[kSymbol - 1], stop = 0;
    DRAW_PDFS(first, last, stop);
  }
  // The black background counts as dark too, so it takes a light pixel to tell a painted page from
  // an empty view. Greys from 100 to 200 are neither.
  static bool dark(int32_t x, int32_t y) { return qGray(at(x, y)) < 100; }
  static bool light(int32_t x, int32_t y) { return qGray(at(x, y)) > 200; }

  QTemporaryDir dir;
  std::string path;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // declaration.
  ScopedLockFolder lock_folder_{dir.path().toStdString()};
};

TEST_F(PdfDocuments, CountingOnlyReadsPagesAndSizeWithoutASymbol) {
  EXPECT_EQ(pdf_open_document(dir.filePath("none.pdf").toStdString(), 1), -1);
  ASSERT_EQ(pdf_open_document(path, 1), 0);
  EXPECT_EQ(pdf_page_count(), 1);
  double w = 0.0, h = 0.0;
  pdf_first_page_size_mm(w, h);
  // Half a point is about 0.18 mm, so 0.2 still accepts a page size rounded to whole points.
  EXPECT_NEAR(w, 210.0, 0.2);
  EXPECT_NEAR(h, 297.0, 0.2);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 0);
  EXPECT_EQ(pdf_close(), 1);
  EXPECT_EQ(pdf_close(), 0);
}

TEST_F(PdfDocuments, ThePageIsDrawnAtTheOriginInMillimetres) {
  ASSERT_EQ(pdf_open_document(path, 0), 0);
  EXPECT_EQ(INQ_HAS_PDFS(), 1);
  EXPECT_EQ(INQ_HAS_BASE_PDF(), 1) << "the redraw's PDF pass runs";
  // The rotation starts at -1 so that the 0 expected below must have been written by the query.
  int32_t n = 0, rotation = -1, orientation = 0;
  GET_BASE_PDF(n, rotation, orientation);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(rotation, 0);
  EXPECT_EQ(orientation, 1);
  double w = 0.0, h = 0.0;
  GET_BASE_PDF_SIZE(n, w, h);
  EXPECT_NEAR(w, 210.0, 0.2);
  EXPECT_NEAR(h, 297.0, 0.2);

  draw_pdfs();
  EXPECT_EQ(pdf_current_page(), 1);
  EXPECT_TRUE(dark(3, 3)) << "the lower left quarter";
  // The black quarter ends at about pixel (21, 29.7); this point lies just inside its far corner,
  // and the light ones below lie just across its edges.
  EXPECT_TRUE(dark(18, 26));
  EXPECT_TRUE(light(25, 3)) << "lower right quarter";
  EXPECT_TRUE(light(3, 33)) << "upper left quarter";
  EXPECT_TRUE(light(40, 57 - 10));
  EXPECT_EQ(at(45, 20), 0u) << "beyond the page the background stays";
}

TEST_F(PdfDocuments, ThePageSymbolTakesTheCurrentPropertiesAndNeedsAFreeNumber) {
  // Both words are read before the open, since the new symbol is compared with the properties
  // current at that moment.
  const int32_t layer_word = IPACK_LAYER_LINTYP(), pen_word = IPACK_PEN_LINETH();
  ASSERT_EQ(pdf_open_document(path, 0), 0);
  int32_t n = 1;
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), kCodePdfPage);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kLayer), layer_word);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kPen), pen_word);

  // With every symbol number in use the open fails and the page symbol made
  // before is left as it was.
  const int32_t limit = XJLIMT.limit[kSymbol - 1];
  // One symbol exists already, so a limit of 1 leaves no free number. The limit is global and is
  // restored before the other checks.
  XJLIMT.limit[kSymbol - 1] = 1;
  EXPECT_EQ(pdf_open_document(path, 0), -1);
  XJLIMT.limit[kSymbol - 1] = limit;
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 1);
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), kCodePdfPage);
}

TEST_F(PdfDocuments, AClearClosesTheDocumentAndTheNextDrawReopensIt) {
  ASSERT_EQ(pdf_open_document(path, 0), 0);
  // This closes the file but leaves the page symbol in the drawing, and that symbol is what lets
  // the next draw open the file again.
  close_pdf_document();
  EXPECT_EQ(pdf_page_count(), 0);
  draw_pdfs();
  EXPECT_EQ(pdf_page_count(), 1) << "reopened, counting only";
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 1) << "no second symbol";
  EXPECT_TRUE(dark(3, 3));
}

TEST_F(PdfDocuments, ATurnedPageExchangesWidthAndHeight) {
  ASSERT_EQ(pdf_open_document(path, 0), 0);
  int32_t n = 1;
  GSTSTR(n);
  // One quarter turn. The record is changed in the shared buffer and takes effect once it is
  // stored back under its number.
  XJTEXT.rec.word(symbol_word::kRotation) = 1;
  PSTSTR(n);
  EXPECT_EQ(pdf_rotation(), 1);
  draw_pdfs();
  // 59 x 42 pixels now: light up to x 58, nothing above y 42.
  EXPECT_FALSE(at(55, 5) == 0u);
  // An upright page, 59 pixels high, would cover this point; the turned one ends at 42.
  EXPECT_EQ(at(5, 45), 0u);
  EXPECT_EQ(at(61, 5), 0u);
}

TEST_F(PdfDocuments, NothingIsDrawnWhileAFileIsReadUnlessPrinting) {
  ASSERT_EQ(pdf_open_document(path, 0), 0);
  graphics_device.no_draw = 1;
  draw_pdfs();
  graphics_device.no_draw = 0;
  EXPECT_EQ(at(3, 3), 0u);
  // This point is white on a drawn page, so its staying 0 shows that the draw was suppressed.
  EXPECT_EQ(at(25, 3), 0u);

  // A print run draws the page all the same, on the printer's page with the
  // world origin at the page origin (4, 66): the page's lower left quarter
  // (dark) from there up and right.
  const auto light_pixels = [](const QImage& target) {
    int32_t n = 0;
    for (int32_t y = 0; y < target.height(); ++y)
      for (int32_t x = 0; x < target.width(); ++x) n += qGray(target.pixel(x, y)) > 200 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(light_pixels(graphics_device.front), 0);
  QImage paper(60, 70, QImage::Format_RGB32);
  // Mid grey is neither dark nor light, so paper that was not painted can be told from both halves
  // of the page.
  paper.fill(qRgb(128, 128, 128));
  DeviceContext printer;
  printer.select_image(&paper);
  fake_display_services().printer_dc = &printer;
  fake_print_page = {4, 66};
  graphics_device.no_draw = 1;
  g_print_running = 1;
  draw_pdfs();
  g_print_running = 0;
  graphics_device.no_draw = 0;
  // The fake printer points at a local device context, so it is taken back before that goes out of
  // scope.
  fake_display_services().printer_dc = nullptr;
  fake_print_page = {};
  EXPECT_EQ(light_pixels(graphics_device.front), 0) << "nothing reaches the view";
  const auto grey = [&](int x, int y) { return qGray(paper.pixel(x, y)); };
  // Image rows count downwards, so three pixels above the page origin is row 66 - 3. The offsets
  // are those of the view test, as the scale is the same.
  EXPECT_LT(grey(4 + 3, 66 - 3), 100) << "the lower left quarter";
  EXPECT_LT(grey(4 + 18, 66 - 26), 100);
  EXPECT_GT(grey(4 + 25, 66 - 3), 200) << "lower right quarter";
  EXPECT_GT(grey(4 + 3, 66 - 33), 200) << "upper left quarter";
  EXPECT_EQ(grey(2, 66 - 3), 128) << "left of the page origin the paper stays";
  EXPECT_EQ(grey(4 + 3, 67), 128) << "below it too";
  EXPECT_EQ(grey(4 + 50, 66 - 3), 128) << "and beyond the page's width";
}

// The page symbol of an opened document: its extents (the page's size in
// millimetres from the origin) and its page word.
struct PageSymbol {
  double width = 0.0, height = 0.0;
  int32_t page = 0, count = 0;
};
// Reads the shared symbol record straight after the query that finds the page symbol, so nothing
// that loads another symbol may come between. Without a page symbol all fields stay 0.
PageSymbol page_symbol() {
  PageSymbol s;
  int32_t n = 0, rotation = 0, orientation = 0;
  GET_BASE_PDF(n, rotation, orientation);
  if (n == 0) return s;
  const SymbolRecord& r = XJTEXT.rec;
  // The extents are four doubles of two words each, in the order highest x, lowest x, highest y,
  // lowest y.
  s.width = r.dbl(symbol_word::kExtents) - r.dbl(symbol_word::kExtents + 2);
  s.height = r.dbl(symbol_word::kExtents + 4) - r.dbl(symbol_word::kExtents + 6);
  int32_t word = r.word(symbol_word::kKindWord);
  // The page is in the low half and the count in the high half: page 3 of 5 is 5 x 65536 + 3 =
  // 327683.
  JGET_LOW(word, s.page);
  JGET_HIGH(word, s.count);
  return s;
}

TEST_F(PdfDocuments, OpeningPlacesPageOneInMillimetresAtTheOrigin) {
  const struct {
    const char* name;
    PdfPage page;
    double width, height;
  } cases[] = {
      {"A4 portrait", {595.3, 841.9}, 210.0, 297.0},
      {"A4 turned by its page", {595.3, 841.9, 90}, 297.0, 210.0},
      {"A4 turned back", {595.3, 841.9, 270}, 297.0, 210.0},
      {"A3 landscape", {1190.6, 841.9}, 420.0, 297.0},
  };
  for (const auto& c : cases) {
    const std::string file = dir.filePath("case.pdf").toStdString();
    // The same file name is written anew for each case, so a size kept from the case before would
    // show up as a wrong extent.
    write_pdf(file, {c.page});
    ASSERT_EQ(open_pdf_document(file), 0) << c.name;
    const PageSymbol s = page_symbol();
    EXPECT_NEAR(s.width, c.width, 0.05) << c.name;
    EXPECT_NEAR(s.height, c.height, 0.05) << c.name;
    EXPECT_EQ(s.page, 1) << c.name;
    EXPECT_EQ(IS_PDF_DOCUMENT(), 1) << c.name;
    EXPECT_EQ(XJVWHD.pdf_document, 1) << "carried with the drawing";
    EXPECT_EQ(XJCONT.highest[kSymbol - 1], 1) << "the open cleared the drawing first";
  }
}

TEST_F(PdfDocuments, GoingToAPageStoresItAndItsOwnSizeAndZoomsToAll) {
  // Page 3 differs in size from page 1, so keeping the first page's size would be noticed: 419.5
  // points is 148.0 mm.
  write_pdf(path, {{595.3, 841.9}, {841.9, 595.3}, {419.5, 595.3}, {595.3, 841.9}, {595.3, 841.9}});
  ASSERT_EQ(open_pdf_document(path), 0);
  EXPECT_EQ(page_symbol().count, 5);
  // Cleared first, so that the 1 checked below comes from the page change and not from the open.
  XJZPAR.zoomed_all = 0;
  set_pdf_page(3);
  const PageSymbol s = page_symbol();
  EXPECT_EQ(s.page, 3);
  EXPECT_NEAR(s.width, 148.0, 0.05) << "page 3 is A5";
  EXPECT_NEAR(s.height, 210.0, 0.05);
  EXPECT_EQ(pdf_current_page(), 3);
  EXPECT_EQ(XJZPAR.zoomed_all, 1);

  // After a clear closed the document (another entry shown and this one read
  // back), the page symbol names the file to open again.
  close_pdf_document();
  set_pdf_page(5);
  EXPECT_EQ(page_symbol().page, 5);
  EXPECT_EQ(pdf_page_count(), 5);

  // A page outside the document changes nothing.
  set_pdf_page(6);
  set_pdf_page(0);
  EXPECT_EQ(page_symbol().page, 5);
}

TEST_F(PdfDocuments, AFileThatIsNoPdfIsReportedByName) {
  ScopedBoxRecorder boxes;
  // Replaces the good A4 file of the set-up with one that has a valid header but no objects or
  // cross-reference table.
  std::ofstream(path, std::ios::binary) << "%PDF-1.4 but nothing more";
  EXPECT_EQ(open_pdf_document(path), -1);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 0);
  EXPECT_EQ(IS_PDF_DOCUMENT(), 0);
  ASSERT_EQ(ScopedBoxRecorder::requests().size(), 1u);
  EXPECT_EQ(ScopedBoxRecorder::requests()[0].text, "Could not open file " + path + ".");
}

}  // namespace
