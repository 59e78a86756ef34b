#include "documents/pdf_documents.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "graphics/upcalls.h"
#include "display/raster_symbols.h"
#include "display/redraw.h"
#include "display/testing/display_test_database.h"
#include "graphics/testing/kernel_fixture.h"
#include "runtime/fakes/print_fakes.h"
#include "runtime/string_slots.h"

namespace {

// An A4 portrait page with its lower left quarter black.
void write_a4(const QString& path) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(72);
  QPainter p(&writer);
  const QRect page = writer.pageLayout().fullRectPixels(72);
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
    XJMCDP.PIXMM = 5.0;  // 0.2 pixels per drawing unit
    set_pixel_view(64, 48);
    CLIDEF();
    start_display_test_database();
    raster_symbol_state = RasterSymbolState{};
    path = dir.filePath("plan.pdf").toStdString();
    write_a4(dir.filePath("plan.pdf"));
  }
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
  static bool dark(int32_t x, int32_t y) { return qGray(at(x, y)) < 100; }
  static bool light(int32_t x, int32_t y) { return qGray(at(x, y)) > 200; }

  QTemporaryDir dir;
  std::string path;
};

TEST_F(PdfDocuments, CountingOnlyReadsPagesAndSizeWithoutASymbol) {
  EXPECT_EQ(pdf_open_document(dir.filePath("none.pdf").toStdString(), 1), -1);
  ASSERT_EQ(pdf_open_document(path, 1), 0);
  EXPECT_EQ(pdf_page_count(), 1);
  double w = 0.0, h = 0.0;
  pdf_first_page_size_mm(w, h);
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
  EXPECT_TRUE(dark(18, 26));
  EXPECT_TRUE(light(25, 3)) << "lower right quarter";
  EXPECT_TRUE(light(3, 33)) << "upper left quarter";
  EXPECT_TRUE(light(40, 57 - 10));
  EXPECT_EQ(at(45, 20), 0u) << "beyond the page the background stays";
}

TEST_F(PdfDocuments, ThePageSymbolTakesTheCurrentPropertiesAndNeedsAFreeNumber) {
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
  XJLIMT.limit[kSymbol - 1] = 1;
  EXPECT_EQ(pdf_open_document(path, 0), -1);
  XJLIMT.limit[kSymbol - 1] = limit;
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 1);
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), kCodePdfPage);
}

TEST_F(PdfDocuments, AClearClosesTheDocumentAndTheNextDrawReopensIt) {
  ASSERT_EQ(pdf_open_document(path, 0), 0);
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
  XJTEXT.rec.word(symbol_word::kRotation) = 1;
  PSTSTR(n);
  EXPECT_EQ(pdf_rotation(), 1);
  draw_pdfs();
  // 59 x 42 pixels now: light up to x 58, nothing above y 42.
  EXPECT_FALSE(at(55, 5) == 0u);
  EXPECT_EQ(at(5, 45), 0u);
  EXPECT_EQ(at(61, 5), 0u);
}

TEST_F(PdfDocuments, NothingIsDrawnWhileAFileIsReadUnlessPrinting) {
  ASSERT_EQ(pdf_open_document(path, 0), 0);
  graphics_device.no_draw = 1;
  draw_pdfs();
  graphics_device.no_draw = 0;
  EXPECT_EQ(at(3, 3), 0u);
  EXPECT_EQ(at(25, 3), 0u);

  // A print run draws the page all the same (at the printer's place for it).
  const auto light_pixels = [] {
    int32_t n = 0;
    const QImage& target = graphics_device.front;
    for (int32_t y = 0; y < target.height(); ++y)
      for (int32_t x = 0; x < target.width(); ++x) n += qGray(target.pixel(x, y)) > 200 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(light_pixels(), 0);
  graphics_device.no_draw = 1;
  g_print_running = 1;
  draw_pdfs();
  g_print_running = 0;
  graphics_device.no_draw = 0;
  EXPECT_GT(light_pixels(), 100);
}

}  // namespace
