// File > Save As on a real drawing, its dialogs answered headless: the image
// is written with the type, sub-type and size chosen, and PDF through the
// PDF output.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "app/document_open_environment.h"
#include "app/view_test_fixture.h"
#include "display/upcalls.h"
#include "documents/image_type_lists.h"
#include "documents/menu_commands.h"
#include "documents/open_document.h"
#include "documents/preferences.h"
#include "documents/save_image_options.h"
#include "platform/message_box.h"
#include "platform/pdf.h"
#include "resources/dialogs.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

std::vector<std::string> g_boxes;
int32_t answer_no(const MessageBoxRequest& request) {
  g_boxes.push_back(request.text);
  return kIdNo;
}

// The frame and the graphics device as the program has them, and a real
// drawing opened into them.
class SaveAsImage : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    env_.set_up();
    g_boxes.clear();
    kept_hook_ = set_message_box_hook(answer_no);
    viewer_prefs = ViewerPrefs{};
    viewer_prefs.export_dir = tmp_.file("drawings") + "/";
    set_image_export_type(-1);
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
  }
  void TearDown() override {
    set_message_box_hook(kept_hook_);
    viewer_prefs = ViewerPrefs{};
    set_image_export_type(-1);
    save_image_settings() = SaveImageSettings{};
    save_image_area() = SaveImageArea{};
    env_.tear_down();
    ViewTest::TearDown();
  }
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
  static int tiff_compression(const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return -1;
    uint16_t compression = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(tif);
    return compression;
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
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(dark, 50) << "the drawing's lines on the white background";
  EXPECT_EQ(tiff_compression(tif), COMPRESSION_LZW);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("Raster image was saved to the file location :\n\n" + tif), std::string::npos);

  // Save as PDF: no options dialog, one page.
  answer("plan.pdf", 6, -1, "", "");
  save_image_command(1);
  PdfFile pdf;
  ASSERT_TRUE(pdf.open(tmp_.file("drawings/plan.pdf")));
  EXPECT_EQ(pdf.page_count(), 1);
}

}  // namespace
