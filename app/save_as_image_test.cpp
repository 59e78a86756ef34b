// File > Save As on a real drawing, its dialogs answered headless: the image
// is written with the type, sub-type and size chosen, and PDF through the
// PDF output.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/document_open_environment.h"
#include "app/command_line.h"
#include "app/open_queue.h"
#include "app/print_dialog_answer.h"
#include "app/testing/image_probes.h"
#include "app/view_test_fixture.h"
#include "app/window_timers.h"
#include "database/compact_curves.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/pen_colours.h"
#include "graphics/device.h"
#include "graphics/input_events.h"
#include "graphics/upcalls.h"
#include "display/image_files.h"
#include "display/image_saving.h"
#include "display/upcalls.h"
#include "documents/document_services.h"
#include "documents/image_type_lists.h"
#include "documents/menu_commands.h"
#include "documents/open_document.h"
#include "documents/preferences.h"
#include "documents/save_image_options.h"
#include "documents/session_list.h"
#include "platform/message_box.h"
#include "platform/pdf.h"
#include "platform/testing/tiff_tag.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "resources/dialogs.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "testing/test_paths.h"

namespace {

std::vector<std::string> g_image_boxes;

int32_t answer_no(const MessageBoxRequest& request) {
  g_image_boxes.push_back(request.text);
  return kIdNo;
}

// The frame and the graphics device as the program has them, and a real
// drawing opened into them.
class SaveAsImage : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    env_.set_up();
    g_image_boxes.clear();
    kept_hook_ = set_message_box_hook(answer_no);
    viewer_prefs = ViewerPrefs{};
    viewer_prefs.export_dir = tmp_.file("drawings") + "/";
    set_image_export_type(-1);
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
    kept_print_settings_ = print_settings();
    kept_print_options_ = print_options();
  }
  void TearDown() override {
    // The print options step of Save as PDF keeps what it read and chose.
    print_settings() = kept_print_settings_;
    print_options() = kept_print_options_;
    set_message_box_hook(kept_hook_);
    viewer_prefs = ViewerPrefs{};
    set_image_export_type(-1);
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
    env_.tear_down();
    ViewTest::TearDown();
  }
  PrintSettings kept_print_settings_;
  PrintOptions kept_print_options_;
  // Answers the Save As dialog with a file name and a filter position (and a
  // sub-type), then the Save Image Options with a size.
  void answer(const std::string& name, int position, int subtype, const QString& width, const QString& height) {
    when_modal_shown([=](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(d, nullptr);
      d->selectNameFilter(d->nameFilters().at(position));
      emit d->filterSelected(d->nameFilters().at(position));
      if (subtype >= 0) qobject_cast<QComboBox*>(dialog_item(d, 101))->setCurrentIndex(subtype);
      d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
      if (!width.isEmpty()) {
        when_modal_shown([=](QWidget* o) {
          auto* options = qobject_cast<QDialog*>(o);
          ASSERT_NE(options, nullptr);
          for (const auto& [id, text] : {std::pair{206, width}, {207, height}}) {
            auto* e = qobject_cast<QLineEdit*>(dialog_item(options, id));
            e->setText(text);
            emit e->textEdited(text);
          }
          qobject_cast<QPushButton*>(dialog_item(options, 1))->click();
        });
      }
      QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
  }

  ScopedTraceCapture trace_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook kept_hook_ = nullptr;
};

TEST_F(SaveAsImage, TheChosenTypeSubTypeAndSizeAreWrittenAndPdfIsOnePage) {
  ASSERT_EQ(open_document_file(env_.drawing("plan.dxf")), 0);
  // TIFF (position 5) with LZW (sub-type 2), 500 x 300.
  answer("plan.tif", 5, 2, "500", "300");
  save_image_command(0);
  const std::string tif = tmp_.file("drawings/plan.tif");
  ASSERT_TRUE(std::filesystem::exists(tif));
  const QImage image(QString::fromStdString(tif));
  EXPECT_EQ(image.size(), QSize(500, 300));
  EXPECT_GT(dark_pixels(image), 50) << "the drawing's lines on the white background";
  EXPECT_EQ(tiff_tag(tif, TIFFTAG_COMPRESSION), COMPRESSION_LZW);
  ASSERT_EQ(g_image_boxes.size(), 1u);
  EXPECT_NE(g_image_boxes[0].find("Raster image was saved to the file location :\n\n" + tif), std::string::npos);

  // Save as PDF: no options dialog, the Print dialog confirmed, one page.
  answer("plan.pdf", 6, -1, "", "");
  PrintDialogAnswer print_answer({}, 0);
  save_image_command(1);
  EXPECT_TRUE(print_answer.answered());
  PdfFile pdf;
  ASSERT_TRUE(pdf.open(tmp_.file("drawings/plan.pdf")));
  EXPECT_EQ(pdf.page_count(), 1);
}

// The view's resize settles on a timer. Its last tick, handed over by the
// redraw's poll while an image is being drawn, would fit the view's viewports
// to the window and repaint it in the middle of the image; it waits until
// the image is done, then settles the view.
TEST_F(SaveAsImage, AResizeSettlingWhileTheImageIsDrawnWaitsUntilItIsDone) {
  ASSERT_EQ(open_document_file(env_.drawing("plan.dxf")), 0);
  const auto settled = [] {
    return view_input.countdown == 0 && window_timer_period(view_window_index(), kResizeTimer) == 0;
  };
  // The frame's own resize settles first (however slowly the machine runs).
  for (int i = 0; i < 2000 && !settled(); ++i) {
    QTest::qWait(5);
    pump_once();
  }
  ASSERT_TRUE(settled());
  int32_t bpp = 0;
  ASSERT_EQ(render_view_to_image(500, 300, 0, 0, 0, 0, bpp), 1);
  const QImage quiet = save_bitmap.image;
  EXPECT_GT(dark_pixels(quiet), 50);

  view_input.countdown = 1;
  ASSERT_EQ(set_window_timer(view_window_index(), kResizeTimer, 1), 1);
  // Qt's own loop records the tick; only the program's pumps hand it over,
  // the first of them at the redraw's first poll.
  for (int i = 0; i < 2000 && !timer_tick_pending(); ++i) QTest::qWait(5);
  ASSERT_TRUE(timer_tick_pending());
  ASSERT_EQ(render_view_to_image(500, 300, 0, 0, 0, 0, bpp), 1);
  EXPECT_TRUE(save_bitmap.image == quiet) << "the same image as without the settle";
  EXPECT_EQ(view_input.countdown, 1) << "not settled inside the image's drawing";
  save_bitmap = SaveBitmap{};
  pump_once();
  EXPECT_TRUE(settled()) << "the view settles after the image";
}

// With "MapPens" the image draws each pen through the printer pen mapping
// table (here every pen becomes pen 3, so every line has one colour); without
// it the drawing's pens 3, 5 and 130 keep their own colours (pen 3 made
// green).
std::set<QRgb> saved_line_colours(TempDir& tmp, DocumentOpenEnvironment& env, int32_t map_pens,
                                  const std::function<void()>& answer_dialogs) {
  std::string table = "[MapPrintPens]\n";
  for (int pen = 1; pen <= 300; ++pen) table += std::to_string(pen) + "=3\n";
  tmp.write("vistrane.ini", table);
  load_map_print_pens();
  std::set<QRgb> colours;
  if (open_document_file(env.drawing("plan.dxf")) != 0) return colours;
  // In colour (a test before may have left Black & White on), pen 3 green in
  // the pen colour table, which the image's palette is made from, and on
  // screen.
  const int32_t kept_black_white = graphics_device.black_white;
  graphics_device.black_white = 0;
  int32_t pen = 3, green_rgb = 0x00ff00, kept_rgb = XJCOLR.pen[pen - 1];
  XJCOLR.pen[pen - 1] = green_rgb;
  SET_PEN_COL_1(pen, green_rgb);
  save_image_settings().map_pens = map_pens;
  answer_dialogs();
  save_image_command(0);
  const QImage image(QString::fromStdString(tmp.file("drawings/mapped.tif")));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) colours.insert(image.pixel(x, y));
  XJCOLR.pen[pen - 1] = kept_rgb;
  SET_PEN_COL_1(pen, kept_rgb);
  graphics_device.black_white = kept_black_white;
  tmp.write("vistrane.ini", "");
  load_map_print_pens();
  return colours;
}

TEST_F(SaveAsImage, MapPensDrawsEveryPenThroughThePenMappingTable) {
  const std::set<QRgb> mapped =
      saved_line_colours(tmp_, env_, 1, [this] { answer("mapped.tif", 5, 2, "300", "200"); });
  EXPECT_EQ(mapped, (std::set<QRgb>{qRgb(0, 255, 0)})) << "every line in pen 3's colour";
}

TEST_F(SaveAsImage, WithoutMapPensThePensKeepTheirColours) {
  const std::set<QRgb> own = saved_line_colours(tmp_, env_, 0, [this] { answer("mapped.tif", 5, 2, "300", "200"); });
  EXPECT_EQ(own.count(qRgb(0, 255, 0)), 1u) << "pen 3's lines";
  EXPECT_GE(own.size(), 2u) << "pens 5 and 130 in their own colours";
}

// Line weights are drawn at the image's resolution: at 300 dpi a line of
// 2.11 mm is 25 pixels wide and one of 0.25 mm 3, not the screen's widths.
TEST_F(SaveAsImage, LineWeightsAreDrawnAtTheImagesResolution) {
  const std::string path = tmp_.file("drawings/weights.dxf");
  {
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n8\n0\n370\n211\n10\n0\n20\n30\n30\n0\n11\n100\n21\n30\n31\n0\n"
           "0\nLINE\n8\n0\n370\n25\n10\n0\n20\n70\n30\n0\n11\n100\n21\n70\n31\n0\n"
           "0\nLINE\n8\n0\n370\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n100\n31\n0\n"
           "0\nENDSEC\n0\nEOF\n";
  }
  ASSERT_EQ(open_document_file(path), 0);
  write_ini(tmp_.file("vtuser.ini"), "SaveImageUser", "DPI", "300");
  answer("weights.tif", 5, 2, "600", "600");
  save_image_command(0);
  const QImage image(QString::fromStdString(tmp_.file("drawings/weights.tif")));
  ASSERT_FALSE(image.isNull());
  const std::vector<int> runs = dark_runs_down(image, image.width() / 2);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0], 3, 1) << "0.25 mm";
  EXPECT_NEAR(runs[1], 25, 2) << "2.11 mm";
}

// A hidden run that only saves images keeps a plot's strokes as compact
// curves; one that prints as well keeps every vertex as a point of the
// drawing (and draws no first view either). Both save the same picture,
// pixel for pixel, of the corpus's and the fixtures' plots and of one of
// long strokes that come back to their points, meet circles where they end,
// go by fractions of a unit (relative moves, scaling) and run past the
// reader's batch of vertices, and of two sheets.
TEST_F(SaveAsImage, AHiddenRunThatOnlySavesImagesDrawsEveryPlotAsItsPointsDo) {
  std::string strokes = "IN;DT*;SP1;PU0,0;PD400,400,400,400,800,200,400,400,1200,1200,800,200,1600,0;PU;";
  strokes += "SP2;PA2000,2000;PD2400,2000,2400,2400,2000,2400,2000,2000;PU;CI200;";
  strokes += "SP3;PR;PU10.5,3.25;PD120.3,70.1,-33.3,44.4,90.7,-12.1,15.5,15.5;PU;PA;";
  strokes += "SC0,100,0,100;SP4;PU10,10;PD20,20,30,15,40,35,50,5,60,60;PU;SC;";
  strokes += "SP5;PU3000,3000;PD";
  uint32_t state = 134;
  for (int i = 0; i < 20000; ++i) {
    const uint32_t x = (state = state * 1664525u + 1013904223u) >> 18;
    const uint32_t y = (state = state * 1664525u + 1013904223u) >> 18;
    strokes += (i ? "," : "") + std::to_string(x % 8000) + "," + std::to_string(y % 6000);
  }
  strokes += ";PU;SP6;PA4000,100;LBlabel*;SP0;";
  // Two sheets: the first is saved, after both were stored in the session
  // list.
  std::string sheets = "IN;SP1;PU0,0;PD";
  for (int i = 0; i < 2000; ++i) sheets += (i ? "," : "") + std::to_string((i * 37) % 4000) + "," + std::to_string((i * i) % 3000);
  sheets += ";PU;PG;IN;SP2;PU100,100;PD3000,200,200,2500,100,100;PU;" + std::string(3000, ' ');
  std::vector<std::string> plots = {tmp_.write("drawings/strokes.plt", strokes), tmp_.write("drawings/sheets.plt", sheets)};
  for (const char* folder : {"/corpus/hpgl", "/plot"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VT_TESTDATA) + folder))
      plots.push_back(entry.path().string());
  const int32_t kept_hidden = hidden_mode(), kept_image = image_save_request(), kept_print = print_request();
  // The first label a process draws differs from later ones by a few pixels,
  // whatever the stores: a save before those compared.
  ASSERT_EQ(open_document_file(plots[0]), 0);
  EXPECT_EQ(save_view_image(tmp_.file("drawings/first.png"), 6, 0, 1), 1);
  close_drawing(0, 0);
  for (const std::string& plot : plots) {
    SCOPED_TRACE(plot);
    QImage saved[2];
    int32_t compact[2] = {0, 0};
    for (int32_t only_images = 0; only_images <= 1; ++only_images) {
      set_hidden_mode(1);
      image_save_request() = 1;
      print_request() = only_images != 0 ? 0 : 1;
      ASSERT_EQ(open_document_file(plot), 0);
      set_hidden_mode(kept_hidden);
      image_save_request() = kept_image;
      print_request() = kept_print;
      for (int32_t n = 1; n <= XJCONT.highest[kCurve - 1]; ++n)
        if (compact_curve_size(n) > 0) ++compact[only_images];
      const std::string png = tmp_.file("drawings/saved" + std::to_string(only_images) + ".png");
      EXPECT_EQ(save_view_image(png, 6, 0, 1), 1);
      saved[only_images] = QImage(QString::fromStdString(png));
      close_drawing(0, 0);
    }
    EXPECT_EQ(compact[0], 0) << "the printing run keeps every point";
    if (plot == plots[0]) {
      EXPECT_GE(compact[1], 4) << "the strokes of the run that only saves images";
    }
    if (plot == plots[1]) {
      EXPECT_EQ(compact[1], 0) << "the sheets stored away whole";
    }
    ASSERT_FALSE(saved[0].isNull());
    ASSERT_EQ(saved[0].size(), saved[1].size());
    int64_t differ = 0, drawn = 0;
    for (int y = 0; y < saved[0].height(); ++y)
      for (int x = 0; x < saved[0].width(); ++x) {
        differ += saved[0].pixel(x, y) != saved[1].pixel(x, y) ? 1 : 0;
        drawn += saved[0].pixel(x, y) != saved[0].pixel(0, 0) ? 1 : 0;
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(drawn, 1000);
  }
}

// A raster document saved under its own name as its own type: written
// through a temporary file over itself, then opened again without asking.
TEST_F(SaveAsImage, ARasterSavedUnderItsOwnNameIsReplacedAndOpenedAgain) {
  const std::string png = tmp_.file("drawings/photo.png");
  std::filesystem::copy_file(std::string(VT_TESTDATA) + "/corpus/dxf/ezdxf__image_image2.png", png);
  ASSERT_EQ(open_document_file(png), 0);
  const QSize size = QImage(QString::fromStdString(png)).size();
  std::filesystem::last_write_time(png, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const auto before = std::filesystem::last_write_time(png);
  // The file dialog asks whether to replace the existing file: yes.
  when_modal_shown([](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->findChild<QLineEdit*>("fileNameEdit")->setText("photo.png");
    when_modal_shown([](QWidget* box) {
      if (auto* m = qobject_cast<QMessageBox*>(box)) m->button(QMessageBox::Yes)->click();
    });
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
  });
  set_image_export_type(6);
  save_image_command(0);
  EXPECT_GT(std::filesystem::last_write_time(png), before);
  EXPECT_EQ(QImage(QString::fromStdString(png)).size(), size);
  EXPECT_TRUE(g_image_boxes.empty()) << g_image_boxes.front();
  const std::vector<std::string> queued = queued_files();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0], png);
  clear_open_queue();
}

// Save a Copy writes the drawing's bytes under the new name; its own name is
// refused with a message and the file stays as it was.
TEST_F(SaveAsImage, SaveACopyCopiesTheFileButNotOntoItself) {
  const std::string dxf = env_.drawing("plan.dxf");
  ASSERT_EQ(open_document_file(dxf), 0);
  const auto size = std::filesystem::file_size(dxf);
  const auto answer_copy = [](const std::string& name) {
    when_modal_shown([name](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(d, nullptr);
      d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
      when_modal_shown([](QWidget* box) {
        if (auto* m = qobject_cast<QMessageBox*>(box)) m->button(QMessageBox::Yes)->click();
      });
      QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
  };
  viewer_prefs.save_copy_folder = tmp_.file("drawings") + "/";
  answer_copy(tmp_.file("drawings/copy.dxf"));
  save_copy_command();
  EXPECT_EQ(std::filesystem::file_size(tmp_.file("drawings/copy.dxf")), size);
  EXPECT_TRUE(g_image_boxes.empty());

  answer_copy(dxf);
  save_copy_command();
  EXPECT_EQ(std::filesystem::file_size(dxf), size);
  ASSERT_EQ(g_image_boxes.size(), 1u);
  EXPECT_EQ(g_image_boxes[0], "A copy cannot replace the drawing's own file:\n" + dxf);
}

}  // namespace

namespace {

// Minimal DXF (R2000, so layers carry their line weights) of block B, one
// line by block (weight and colour) at y 0 and one on layer 0 by layer at
// y 10, and layers HEAVY (2.11 mm), THIN (0.13 mm) and NOWEIGHT, whose weight
// is by layer, so none of its own; entities as given.
std::string block_weights_dxf(const std::string& entities) {
  auto layer = [](const char* name, int colour, int weight) {
    return std::string("0\nLAYER\n2\n") + name + "\n70\n0\n62\n" + std::to_string(colour) +
           "\n6\nCONTINUOUS\n370\n" + std::to_string(weight) + "\n";
  };
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n4\n" +
         layer("0", 7, -3) + layer("HEAVY", 1, 211) + layer("THIN", 3, 13) + layer("NOWEIGHT", 5, -1) +
         "0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB\n"
         "0\nLINE\n8\n0\n62\n0\n370\n-2\n10\n0\n20\n0\n30\n0\n11\n40\n21\n0\n31\n0\n"
         "0\nLINE\n8\n0\n62\n256\n370\n-1\n10\n0\n20\n10\n30\n0\n11\n40\n21\n10\n31\n0\n"
         "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
         entities + "0\nENDSEC\n0\nEOF\n";
}

std::string insert_b(const char* layer, int y) {
  return std::string("0\nINSERT\n8\n") + layer + "\n2\nB\n10\n0\n20\n" + std::to_string(y) + "\n30\n0\n";
}

// A line across the drawing at y on the layer, its weight in 1/100 mm (-1 by
// layer, -2 by block).
std::string weighted_line(const char* layer, int y, int weight, int x2 = 40) {
  return std::string("0\nLINE\n8\n") + layer + "\n370\n" + std::to_string(weight) + "\n10\n0\n20\n" +
         std::to_string(y) + "\n30\n0\n11\n" + std::to_string(x2) + "\n21\n" + std::to_string(y) + "\n31\n0\n";
}

}  // namespace

// Inside a block reference, the definition's lines by block take the
// reference's weight (by layer: its layer's) and those on layer 0 by layer the
// reference's layer's, whatever was drawn before; a reference on a layer of no
// weight of its own does not take the weight of the reference drawn before
// it. Proven against the same drawing with each reference's lines written out
// with the weights they must have, at 300 dpi (2.11 mm is 25 pixels wide).
TEST_F(SaveAsImage, TheLinesOfABlockReferenceTakeItsWeightsNotThoseDrawnBefore) {
  // Line weights across the image's middle, top to bottom.
  const auto weights_down = [this](const std::string& name, const std::string& entities) {
    const std::string path = tmp_.file("drawings/" + name + ".dxf");
    {
      std::ofstream out(path);
      out << block_weights_dxf(entities);
    }
    EXPECT_EQ(open_document_file(path), 0);
    write_ini(tmp_.file("vtuser.ini"), "SaveImageUser", "DPI", "300");
    answer(name + ".tif", 5, 2, "600", "600");
    save_image_command(0);
    const QImage image(QString::fromStdString(tmp_.file("drawings/" + name + ".tif")));
    EXPECT_FALSE(image.isNull()) << name;
    return image.isNull() ? std::vector<int>{} : dark_runs_down(image, image.width() / 4);
  };
  // A heavy line first, then references on HEAVY, NOWEIGHT and THIN, and a
  // line of THIN after them.
  const std::vector<int> referenced =
      weights_down("referenced", weighted_line("0", 80, 211, 100) + insert_b("HEAVY", 50) +
                                     insert_b("NOWEIGHT", 30) + insert_b("THIN", 10) + weighted_line("THIN", 0, -1));
  // Written out: HEAVY's lines 2.11 mm, THIN's 0.13 mm; the lines of the
  // reference on NOWEIGHT are drawn as a reference drawn first draws them.
  const std::vector<int> written = weights_down(
      "written", weighted_line("0", 80, 211, 100) + weighted_line("0", 50, 211) + weighted_line("0", 60, 211) +
                     insert_b("NOWEIGHT", 30) + weighted_line("0", 10, 13) + weighted_line("0", 20, 13) +
                     weighted_line("THIN", 0, -1));
  ASSERT_EQ(written.size(), 8u);
  EXPECT_NEAR(written[0], 25, 2) << "the heavy line";
  EXPECT_EQ(referenced, written);
}
