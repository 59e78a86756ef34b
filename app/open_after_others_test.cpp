// Drawings opened in the window after other documents, as a user opens them
// one after another and goes back and forth between them: each is drawn as
// it is when it is the first document of the session. The documents before
// leave the most behind: a 3-D view, the last INSERT's colours, layouts and
// viewports with a layout shown, raster images, TrueType texts, the shaded
// view, a plot and a PDF document. (The command-line run of several drawings
// is tried in command_line_batch_test.cpp, whose pictures have the program's
// own pen colours.)
#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <map>
#include <string>
#include <vector>

#include "app/document_open_environment.h"
#include "app/view_test_fixture.h"
#include "display/image_files.h"
#include "display/image_saving.h"
#include "documents/frame_queries.h"
#include "documents/layouts_pages.h"
#include "documents/open_document.h"
#include "documents/save_image_options.h"
#include "documents/session_list.h"
#include "graphics/device.h"
#include "graphics/upcalls.h"
#include "platform/message_box.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"
#include "views/view_commands.h"

namespace {

std::string corpus_path(const std::string& name) { return std::string(VT_TESTDATA) + "/corpus/" + name; }

int32_t cancel_every_box(const MessageBoxRequest&) { return kIdCancel; }

class OpenAfterOthers : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    env_.set_up();
    kept_hook_ = set_message_box_hook(cancel_every_box);
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
    // Not in black and white, which a test before may have left on.
    kept_black_white_ = graphics_device.black_white;
    graphics_device.black_white = 0;
  }
  void TearDown() override {
    graphics_device.black_white = kept_black_white_;
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
    save_bitmap = SaveBitmap{};
    set_message_box_hook(kept_hook_);
    env_.tear_down();
    ViewTest::TearDown();
  }

  // The current document's picture as the image save draws it.
  QImage picture() {
    int32_t bpp = 0;
    if (render_view_to_image(240, 180, 0, 0, 0, 0, bpp) != 1) return {};
    QImage image = save_bitmap.image.convertToFormat(QImage::Format_RGB32);
    save_bitmap = SaveBitmap{};
    return image;
  }

  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook kept_hook_ = nullptr;
  int32_t kept_black_white_ = 0;
};

// A one-page PDF document with a black block.
std::string write_block_pdf(TempDir& tmp) {
  const std::string path = tmp.file("drawings/sheet.pdf");
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(72);
  QPainter painter(&writer);
  painter.fillRect(60, 200, 300, 400, Qt::black);
  return path;
}

TEST_F(OpenAfterOthers, EachDrawingIsDrawnAsWhenItIsTheFirstDocumentBothOpenedAndSwappedBackIn) {
  const std::vector<std::string> drawings = {
      "dxf/ezdxf__text.dxf",         "dxf/ezdxf__R12_with_trash_beyond_EOF.dxf", "dxf/ezdxf__Minimal_DXF_AC1006.dxf",
      "dxf/ezdxf__hatches_1.dxf",    "dxf/acadsharp__sample_AC1009_ascii.dxf",   "dxf/ezdxf__VP4.dxf"};
  // What each document before does once it is open.
  struct Before {
    std::string path;
    void (*then)();
  };
  const auto nothing = [] {};
  const std::vector<Before> befores = {
      {corpus_path("dxf/ezdxf__POLI-ALL210_12.DXF"), nothing},
      {corpus_path("dxf/ezdxf__colors.dxf"), nothing},
      {corpus_path("dxf/ezdxf__text_in_viewports.dxf"), [] { goto_layout_n(0); }},
      {corpus_path("dxf/ezdxf__image_images.dxf"), nothing},
      {corpus_path("dxf/ezdxf__text_fonts.dxf"), nothing},
      {corpus_path("dxf/ezdxf__POLI-ALL210_12.DXF"), [] { TOGGLE_RENDER(); }},
      {corpus_path("hpgl/ezdxf__BF_ISO.plt"), nothing},
      {write_block_pdf(tmp_), nothing},
  };

  std::map<std::string, QImage> first;
  for (const std::string& d : drawings) {
    CLEAR_DRAWINGS();
    ASSERT_EQ(open_document_file(corpus_path(d)), 0) << d;
    first[d] = picture();
    ASSERT_FALSE(first[d].isNull()) << d;
  }
  for (const Before& b : befores) {
    for (const std::string& d : drawings) {
      SCOPED_TRACE(d + " after " + b.path);
      CLEAR_DRAWINGS();
      ASSERT_EQ(open_document_file(b.path), 0);
      b.then();
      ASSERT_EQ(open_document_file(corpus_path(d)), 0);
      ASSERT_EQ(session_list.hist_count, 2);
      EXPECT_TRUE(picture() == first[d]) << "opened after the other document";
      int32_t other = 1, back = 2;
      GOTO_DRAWING(other);
      GOTO_DRAWING(back);
      EXPECT_TRUE(picture() == first[d]) << "swapped back in";
    }
  }
}

}  // namespace

namespace {

// Drawings saved on a layout, opened in the window: the first view shows
// the layout's whole sheet, fitted and centred in the view, as the image
// save and the print do, whether the drawing is the session's first
// document or is opened after a drawing the user zoomed into.
TEST_F(OpenAfterOthers, ALayoutsFirstViewInTheWindowFitsItsSheet) {
  constexpr int32_t kW = 480, kH = 360;
  size_view_window(kW, kH);
  set_view_client_size(kW, kH);
  reset_viewports();
  set_pixel_view(kW, kH);
  CLIDEF();
  for (const char* name : {"ezdxf__text_in_viewports.dxf", "ezdxf__viewport_frozen_layers.dxf"}) {
    for (const bool after_a_zoom : {false, true}) {
      SCOPED_TRACE(std::string(name) + (after_a_zoom ? " after a zoomed drawing" : " first"));
      CLEAR_DRAWINGS();
      if (after_a_zoom) {
        ASSERT_EQ(open_document_file(corpus_path("dxf/ezdxf__colors.dxf")), 0);
        double range[6] = {1, 0, 1, 0, 0, 0};  // x max, x min, y max, y min, z max, z min
        ZOOM_TO_RANGE(range);
      }
      ASSERT_EQ(open_document_file(corpus_path(std::string("dxf/") + name)), 0);
      ASSERT_EQ(IS_PAPER_SPACE_ON(), 1) << "saved on its layout";
      const QImage shown = view_picture().copy(0, 0, kW, kH).convertToFormat(QImage::Format_RGB32);
      QRect ink;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
          if (qGray(shown.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
      ASSERT_FALSE(ink.isEmpty());
      EXPECT_GE(ink.left(), 10) << "nothing cut off at the left";
      EXPECT_GE(ink.top(), 10) << "nor at the top";
      EXPECT_LE(ink.right(), kW - 10) << "nor at the right";
      EXPECT_LE(ink.bottom(), kH - 10) << "nor at the bottom";
      EXPECT_GT(ink.width(), kW * 2 / 5) << "the sheet fills the view";
      EXPECT_NEAR(ink.center().x(), kW / 2, kW / 6);
      EXPECT_NEAR(ink.center().y(), kH / 2, kH / 6);
    }
  }
}

}  // namespace
