// The print options dialogs driven headless on real documents: the compact
// dialog (fit or exact scale, trackbar, bitmap scale, the administrator's
// store into printcmd.ini), the full dialog (paper, orientation, the scale
// list, custom values, units), and the options step inside a print: Cancel,
// "Options" of the paper placement, "&Window <" and "L&ocate".
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/document_open_environment.h"
#include "app/print_dialog_answer.h"
#include "app/view_test_fixture.h"
#include "database/counters.h"
#include "documents/frame_queries.h"
#include "documents/open_document.h"
#include "documents/permissions.h"
#include "documents/preferences.h"
#include "documents/print_entries.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "geometry/view_matrices.h"
#include "graphics/input_events.h"
#include "graphics/view_window.h"
#include "platform/message_box.h"
#include "print/options_dialog_controls.h"
#include "print/print_dialog.h"
#include "print/print_job.h"
#include "print/print_job_info.h"
#include "print/print_options_dialogs.h"
#include "print/print_run.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "print/printcmd_ini.h"
#include "print/printer_output.h"
#include "print/scale_choices.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/pdf_tools.h"
#include "views/named_views.h"

namespace {

int32_t answer_print_options_box(const MessageBoxRequest&) { return kIdOk; }

class PrintOptionsDialogs : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    env_.set_up();
    set_printcmd_ini_path(tmp_.file("program/printcmd.ini"));
    kept_hook_ = set_message_box_hook(answer_print_options_box);
    kept_settings_ = print_settings();
    kept_options_ = print_options();
    kept_vector_ = viewer_prefs.vector_pdf_documents;
    kept_mode_ = XJM11.view_mode;
    kept_limit_ = XJCONT.coord_limit;
    print_settings() = PrintSettings{};
    print_options() = PrintOptions{};
    options_dialog_state() = OptionsDialogState{};
    print_list().clear();
    print_choice() = PrintChoice{};
    print_run_flags = PrintRunFlags{};
    command_line.print_config = 0;
    set_new_print(0);
  }
  void TearDown() override {
    close_printer_dc();
    set_new_print(0);
    command_line.print_config = 0;
    print_list().clear();
    print_choice() = PrintChoice{};
    print_run_flags = PrintRunFlags{};
    set_pdf_file_name("");
    options_dialog_state() = OptionsDialogState{};
    print_settings() = kept_settings_;
    print_options() = kept_options_;
    viewer_prefs.vector_pdf_documents = kept_vector_;
    XJM11.view_mode = kept_mode_;
    XJCONT.coord_limit = kept_limit_;
    set_message_box_hook(kept_hook_);
    set_printcmd_ini_path("");
    env_.tear_down();
    ViewTest::TearDown();
  }
  // "NewPrint" of the user's permissions, as the print command reads it.
  void set_new_print(int32_t on) {
    write_ini(user_ini_path(), "Run", "NewPrint", on != 0 ? "1" : "0");
    check_print_permission(0);
  }
  // A DXF of lines: a box w x h with its diagonals, and the named views.
  struct NamedView {
    const char* name;
    double cx, cy, w, h;
  };
  std::string box_drawing(const std::string& name, double w, double h, const std::vector<NamedView>& views = {}) {
    const std::string path = tmp_.file("drawings/" + name);
    std::ofstream out(path);
    if (!views.empty()) {
      out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVIEW\n70\n" << views.size() << "\n";
      for (const NamedView& v : views)
        out << "0\nVIEW\n2\n" << v.name << "\n70\n0\n40\n" << v.h << "\n10\n" << v.cx << "\n20\n" << v.cy
            << "\n41\n" << v.w << "\n11\n0\n21\n0\n31\n1\n12\n0\n22\n0\n32\n0\n";
      out << "0\nENDTAB\n0\nENDSEC\n";
    }
    out << "0\nSECTION\n2\nENTITIES\n";
    const double lines[][4] = {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}, {0, 0, w, h}, {0, h, w, 0}};
    for (const auto& l : lines)
      out << "0\nLINE\n8\n0\n10\n" << l[0] << "\n20\n" << l[1] << "\n30\n0\n11\n" << l[2] << "\n21\n" << l[3]
          << "\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
  }
  // A PNG of w x h pixels at dpi dots per inch.
  std::string picture(const std::string& name, int w, int h, int dpi) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dots_per_metre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    const std::string path = tmp_.file("drawings/" + name);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }
  std::unique_ptr<QDialog> compact() {
    std::unique_ptr<QDialog> d(create_dialog(5261, nullptr));
    compact_options_dialog_proc(d.get());
    return d;
  }
  // The full dialog's first showing on the A4 PDF printer.
  std::unique_ptr<QDialog> full() {
    std::string reason;
    EXPECT_EQ(make_job_printer(true, "", tmp_.file("drawings/out.pdf"), reason), 1) << reason;
    options_dialog_state().first_show = 1;
    std::unique_ptr<QDialog> d(create_dialog(800, nullptr));
    full_options_dialog_proc(d.get());
    return d;
  }
  template <typename T>
  static T* item(QDialog* d, int32_t id) {
    auto* c = qobject_cast<T*>(dialog_item(d, id));
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
  static QString text(QDialog* d, int32_t id) {
    QWidget* w = dialog_item(d, id);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
  }
  static bool ticked(QDialog* d, int32_t id) { return item<QAbstractButton>(d, id)->isChecked(); }
  static bool enabled(QDialog* d, int32_t id) { return item<QWidget>(d, id)->isEnabled(); }
  static bool hidden(QDialog* d, int32_t id) { return item<QWidget>(d, id)->isHidden(); }
  static void press(QDialog* d, int32_t id) { item<QAbstractButton>(d, id)->click(); }
  static void pick(QDialog* d, int32_t id, int index) {
    auto* c = item<QComboBox>(d, id);
    c->setCurrentIndex(index);
    emit c->activated(index);
  }
  static void type(QDialog* d, int32_t id, const char* value) {
    auto* e = item<QLineEdit>(d, id);
    e->setText(value);
    emit e->textEdited(value);
  }
  static std::string stored(const std::string& path, const char* key) {
    return profile_read(path, "Print", key).value_or("(none)");
  }

  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook kept_hook_ = nullptr;
  PrintSettings kept_settings_;
  PrintOptions kept_options_;
  int32_t kept_vector_ = 1, kept_mode_ = 0;
  double kept_limit_ = 0.0;
};

// The compact dialog as it shows: the line-weight trackbar stands beside
// the labels of its values (0.25 ... 4.0), and covers neither "Fit Drawing
// to Page" nor the range group's title (it sat at the dialog's top-left
// corner, where the title read "int Range").
TEST_F(PrintOptionsDialogs, TheLineWeightTrackbarStandsBesideItsValues) {
  ASSERT_EQ(open_document_file(box_drawing("plain.dxf", 300, 100, {})), 0);
  auto d = compact();
  d->show();
  QApplication::processEvents();
  QWidget* bar = dialog_item(d.get(), 1277);
  ASSERT_NE(bar, nullptr);
  const QRect bar_rect(bar->mapTo(d.get(), QPoint(0, 0)), bar->size());
  for (int32_t id : {kOptFit, kOptRangeGroup}) {
    QWidget* w = dialog_item(d.get(), id);
    ASSERT_NE(w, nullptr) << id;
    EXPECT_FALSE(bar_rect.intersects(QRect(w->mapTo(d.get(), QPoint(0, 0)), w->size()))) << id;
  }
  int labels = 0;
  for (QLabel* l : d->findChildren<QLabel*>()) {
    if (l->text() != "0.25" && l->text() != "4.0") continue;
    ++labels;
    const QRect r(l->mapTo(d.get(), QPoint(0, 0)), l->size());
    EXPECT_LE(bar_rect.right(), r.left()) << l->text().toStdString() << ": the trackbar stands left of its values";
    EXPECT_LT(r.center().y(), bar_rect.bottom() + r.height()) << l->text().toStdString();
    EXPECT_GT(r.center().y(), bar_rect.top() - r.height()) << l->text().toStdString();
  }
  EXPECT_EQ(labels, 2);
}

// Both options dialogs as they show, for lines and for a shaded print (and
// the compact one for a raster document): no shown control lies over
// another, no label shows a bare "&" (a mnemonic without its control), and
// what a shaded print hides takes its labels along: the trackbar's values
// 0.25 ... 4.0 and the full dialog's "Scale line weights" stood alone.
TEST_F(PrintOptionsDialogs, EveryShownControlHasItsOwnPlace) {
  const std::string lines = box_drawing("plain.dxf", 300, 100, {});
  const std::string raster = picture("plan.png", 200, 100, 100);
  const struct {
    const char* name;
    bool full, shaded, raster;
  } cases[] = {
      {"compact", false, false, false},     {"compact shaded", false, true, false},
      {"compact raster", false, false, true}, {"full", true, false, false},
      {"full shaded", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(open_document_file(c.raster ? raster : lines), 0);
    print_settings().shaded_print = c.shaded ? 1 : 0;
    std::unique_ptr<QDialog> d = c.full ? full() : compact();
    d->show();
    QApplication::processEvents();
    std::vector<QWidget*> shown;
    for (QWidget* w : d->findChildren<QWidget*>())
      if (!w->isWindow() && w->isVisible()) shown.push_back(w);
    const auto place = [&d](QWidget* w) { return QRect(w->mapTo(d.get(), QPoint(0, 0)), w->size()); };
    const auto say = [](QWidget* w) {
      return std::string(w->metaObject()->className()) + " " + w->property("text").toString().toStdString() + " (" +
             std::to_string(w->property("vt_control_id").toInt()) + ")";
    };
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        if (shown[i]->isAncestorOf(shown[j]) || shown[j]->isAncestorOf(shown[i])) continue;
        EXPECT_FALSE(place(shown[i]).intersects(place(shown[j]))) << say(shown[i]) << " over " << say(shown[j]);
      }
    bool values = false, weight_title = false;
    for (QWidget* w : shown) {
      auto* label = qobject_cast<QLabel*>(w);
      if (!label) continue;
      const QString t = label->text();
      if (t == "0.25" || t == "4.0") values = true;
      if (t.contains("line weight", Qt::CaseInsensitive)) weight_title = true;
      if (t.contains('&') && !t.contains("&&")) {
        EXPECT_NE(label->buddy(), nullptr) << say(w) << " shows its \"&\"";
      }
    }
    QWidget* control = dialog_item(d.get(), c.full ? 824 : 1277);
    const bool control_shown = control && control->isVisible();
    EXPECT_EQ(control_shown, !c.shaded);
    EXPECT_EQ(weight_title, control_shown) << "the title of the line weights goes with their control";
    if (!c.full) {
      EXPECT_EQ(values, control_shown) << "the values 0.25 ... 4.0 go with the trackbar";
    }
    d.reset();
    close_printer_dc();
  }
}

// The compact dialog shows the settings: the trackbar at the line weight,
// the least thickness, black with its dependent boxes, the named-view range
// with " All Views" and the drawing's views, the custom values; no store
// button without "/pconfig", no PDF vector box for a drawing.
TEST_F(PrintOptionsDialogs, TheCompactDialogShowsTheSettings) {
  ASSERT_EQ(open_document_file(box_drawing("views.dxf", 300, 100, {{"WIDE", 150, 50, 310, 110}, {"TALL", 50, 50, 100, 100}})), 0);
  ASSERT_EQ(NUM_NAMED_VIEWS(), 2);
  const std::string user = user_ini_path();
  write_ini(user, "Print", "lineweight", "2");
  write_ini(user, "Print", "minpix", "4");
  write_ini(user, "Print", "color", "0");
  write_ini(user, "Print", "fittopage", "0");
  write_ini(user, "Print", "paperunits", "2.5");
  write_ini(user, "Print", "drawingunits", "100");
  write_ini(user, "Print", "printrange", "4");
  load_print_settings();
  print_settings().range_type = load_print_range();
  auto d = compact();
  EXPECT_EQ(d->windowTitle(), "Print Options");
  EXPECT_EQ(text(d.get(), kOptFit), "&Fit Drawing to Page");
  EXPECT_EQ(text(d.get(), kOptKeepMarkups), "Leave Markups in Color");
  EXPECT_TRUE(hidden(d.get(), kOptAdminStore));
  EXPECT_TRUE(hidden(d.get(), kOptVectorPdf));
  ASSERT_NE(dialog_item(d.get(), 1277), nullptr);
  EXPECT_EQ(item<QSlider>(d.get(), 1277)->value(), 3);
  EXPECT_EQ(item<QComboBox>(d.get(), kOptMinWidth)->currentText(), "4");
  EXPECT_TRUE(ticked(d.get(), kOptBlack));
  EXPECT_FALSE(enabled(d.get(), kOptDarkenPens)) << "darkening is for colour";
  EXPECT_TRUE(enabled(d.get(), kOptKeepMarkups));
  EXPECT_FALSE(ticked(d.get(), kOptFit));
  EXPECT_TRUE(enabled(d.get(), kOptPaperUnits)) << "exact scale without fit";
  EXPECT_FALSE(enabled(d.get(), kOptWhole));
  EXPECT_EQ(text(d.get(), kOptPaperUnits), "2.5");
  EXPECT_EQ(text(d.get(), kOptDrawingUnits), "100");
  EXPECT_EQ(text(d.get(), kOptUnit), "mm");
  EXPECT_TRUE(ticked(d.get(), kOptView));
  auto* views = item<QComboBox>(d.get(), kOptViewList);
  ASSERT_EQ(views->count(), 3);
  EXPECT_EQ(views->itemText(0), " All Views");
  EXPECT_EQ(views->itemText(1), "WIDE");
  EXPECT_EQ(views->itemText(2), "TALL");
  EXPECT_EQ(views->currentIndex(), 1) << "the drawing's view, at least the first";
  // OK: the trackbar, the list and the fields are taken; the view chosen.
  item<QSlider>(d.get(), 1277)->setValue(0);
  pick(d.get(), kOptViewList, 2);
  type(d.get(), kOptDrawingUnits, "50");
  press(d.get(), 1);
  EXPECT_EQ(d->result(), 1);
  EXPECT_EQ(print_settings().line_weight_index, 0);
  EXPECT_DOUBLE_EQ(print_settings().line_weight_factor, 0.25);
  EXPECT_EQ(print_options().min_line_px, 4);
  EXPECT_DOUBLE_EQ(print_options().print_scale, 20.0);
  EXPECT_EQ(print_settings().view_choice, 2);
  EXPECT_EQ(print_settings().all_views, 0);
}

// "/pconfig" offers the store button: it takes the dialog's values and
// writes them with the orientation and layouts keys into printcmd.ini, the
// user ini current again, and says so in the status line.
TEST_F(PrintOptionsDialogs, TheAdministratorStoresTheSettingsIntoPrintcmdIni) {
  ASSERT_EQ(open_document_file(box_drawing("box.dxf", 100, 100)), 0);
  command_line.print_config = 1;
  print_options().layouts_mode = 1;
  const int32_t kept_orient = viewer_prefs.page_orientation;
  viewer_prefs.page_orientation = 2;
  auto d = compact();
  EXPECT_FALSE(hidden(d.get(), kOptAdminStore));
  EXPECT_EQ(text(d.get(), kOptAdminStore), "Admin:  Store settings to PRINTCMD.INI");
  item<QSlider>(d.get(), 1277)->setValue(4);
  press(d.get(), kOptFit);
  type(d.get(), kOptDrawingUnits, "10");
  press(d.get(), kOptAdminStore);
  viewer_prefs.page_orientation = kept_orient;
  EXPECT_EQ(text(d.get(), kOptStatus), "Print settings stored to PRINTCMD.INI");
  const std::string cmd = printcmd_ini_path();
  EXPECT_EQ(stored(cmd, "initPageOrient"), "2");
  EXPECT_EQ(stored(cmd, "PrintAllLayouts"), "1");
  EXPECT_EQ(stored(cmd, "lineweight"), "3");
  EXPECT_EQ(stored(cmd, "fittopage"), "0");
  EXPECT_EQ(std::stod(stored(cmd, "scale")), 10.0);
  EXPECT_EQ(stored(user_ini_path(), "fittopage"), "(none)") << "the user's settings are not touched";
  EXPECT_EQ(ini_current_file(), user_ini_path());
  EXPECT_EQ(d->result(), 0) << "the dialog goes on";
}

// Fit to page: ticked for two listed drawings, whose "&Window" is off;
// under a modelling transformation it cannot be unticked (the message and
// fit stays on).
TEST_F(PrintOptionsDialogs, FitFollowsTheListAndTheModellingTransformation) {
  ASSERT_EQ(open_document_file(box_drawing("a.dxf", 100, 100)), 0);
  ASSERT_EQ(open_document_file(box_drawing("b.dxf", 100, 100)), 0);
  struct Case {
    const char* what;
    std::vector<int32_t> list;
    int32_t fit;
    bool ticked, window;
  };
  const Case cases[] = {{"two drawings", {1, 2}, 0, true, false},
                        {"two drawings, fit", {1, 2}, 1, true, false},
                        {"one drawing", {2}, 1, true, true},
                        {"one drawing, exact", {2}, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    print_list() = c.list;
    print_options().fit_to_page = c.fit;
    auto d = compact();
    EXPECT_EQ(ticked(d.get(), kOptFit), c.ticked);
    EXPECT_EQ(enabled(d.get(), kOptWindow), c.window);
    press(d.get(), 2);
  }
  print_list().clear();
  XJM11.view_mode = 1;
  print_options().fit_to_page = 0;
  auto d = compact();
  EXPECT_EQ(print_options().fit_to_page, 1) << "forced on opening";
  press(d.get(), kOptFit);
  EXPECT_EQ(print_options().fit_to_page, 1);
  EXPECT_TRUE(ticked(d.get(), kOptFit));
  EXPECT_EQ(text(d.get(), kOptStatus),
            "Exact Scale Settings not available when printing multiple pages, or not in Plan View");
}

// A raster document: its resolution and printed size; a bitmap scale of 0
// or 200000 is ignored, 2 doubles the size; no limits range; OK prints at
// one over the scale.
TEST_F(PrintOptionsDialogs, ARasterDocumentScalesItsBitmap) {
  ASSERT_EQ(open_document_file(picture("plan.png", 200, 100, 100)), 0);
  print_options().fit_to_page = 0;
  auto d = compact();
  EXPECT_FALSE(hidden(d.get(), kOptBitmapLabel));
  EXPECT_TRUE(hidden(d.get(), kOptPaperUnits));
  EXPECT_EQ(text(d.get(), kOptBetween), "x");
  EXPECT_EQ(text(d.get(), kOptBitmapDpi), "100 DPI");
  EXPECT_EQ(text(d.get(), kOptDrawingUnits), "1.00");
  EXPECT_FALSE(enabled(d.get(), kOptLimits));
  const QString one = text(d.get(), kOptBitmapSize);
  EXPECT_EQ(one, "50.80 mm x 25.40 mm");
  for (const char* ignored : {"0", "200000", "many"}) {
    type(d.get(), kOptDrawingUnits, ignored);
    EXPECT_EQ(text(d.get(), kOptBitmapSize), one) << ignored;
  }
  type(d.get(), kOptDrawingUnits, "2");
  EXPECT_EQ(text(d.get(), kOptBitmapSize), "101.60 mm x 50.80 mm");
  press(d.get(), kOptInches);
  EXPECT_EQ(text(d.get(), kOptBitmapSize), "4.00\" x 2.00\"");
  press(d.get(), 1);
  EXPECT_DOUBLE_EQ(print_settings().bitmap_scale, 2.0);
  EXPECT_NEAR(print_options().print_scale, 0.5 * 25.4, 1e-5);
}

// Units change the paper value by 25.4 while the drawing value stays;
// Cancel puts every setting back, the bitmap scale and the vector choice too.
TEST_F(PrintOptionsDialogs, CompactUnitsConvertAndCancelPutsEverythingBack) {
  ASSERT_EQ(open_document_file(box_drawing("box.dxf", 100, 100)), 0);
  print_options().fit_to_page = 0;
  print_settings().drawing_units_value = 50.0;
  const PrintSettings before_settings = print_settings();
  const PrintOptions before_options = print_options();
  auto d = compact();
  press(d.get(), kOptInches);
  EXPECT_EQ(text(d.get(), kOptPaperUnits), "0.0394");
  EXPECT_EQ(text(d.get(), kOptDrawingUnits), "50");
  EXPECT_EQ(text(d.get(), kOptUnit), "inch");
  press(d.get(), kOptMm);
  EXPECT_EQ(text(d.get(), kOptPaperUnits), "1");
  press(d.get(), kOptBlack);
  press(d.get(), kOptDarkenFills);
  press(d.get(), kOptGrid);
  press(d.get(), kOptInches);
  EXPECT_NE(print_options().paper_units, before_options.paper_units);
  press(d.get(), kOptFit);
  EXPECT_FALSE(enabled(d.get(), kOptInches)) << "the units belong to the exact scale";
  press(d.get(), 2);
  EXPECT_EQ(d->result(), 2);
  EXPECT_EQ(print_options().print_colour, before_options.print_colour);
  EXPECT_EQ(print_options().paper_units, before_options.paper_units);
  EXPECT_EQ(print_options().fit_to_page, before_options.fit_to_page);
  EXPECT_EQ(print_settings().darken_fill, before_settings.darken_fill);
  EXPECT_EQ(print_settings().grid_on, before_settings.grid_on);
  EXPECT_DOUBLE_EQ(print_settings().paper_units_value, before_settings.paper_units_value);
}

// The full dialog's first showing on the A4 PDF printer: a window range
// must be picked again, the offsets centred, fit forced under a modelling
// transformation; the paper list is Qt's sizes with A4 chosen, the
// printable area in millimetres, "Wi&ndow" off until a window is picked.
TEST_F(PrintOptionsDialogs, TheFullDialogShowsThePrintersPaper) {
  ASSERT_EQ(open_document_file(box_drawing("wide.dxf", 300, 100)), 0);
  print_settings().range_type = 2;
  print_settings().offset_center = 0;
  print_settings().offset_x = 5.0;
  print_options().fit_to_page = 7;
  auto d = full();
  EXPECT_EQ(d->windowTitle(), "Print Options");
  EXPECT_EQ(print_settings().range_type, 0);
  EXPECT_TRUE(ticked(d.get(), kOptWhole));
  EXPECT_FALSE(enabled(d.get(), kOptWindow));
  EXPECT_TRUE(ticked(d.get(), kOptCenter));
  EXPECT_EQ(print_options().fit_to_page, 1);
  auto* papers = item<QComboBox>(d.get(), kOptPaperList);
  EXPECT_GT(papers->count(), 100) << "Qt's standard sizes for the PDF printer";
  EXPECT_TRUE(papers->currentText().startsWith("A4")) << papers->currentText().toStdString();
  EXPECT_TRUE(ticked(d.get(), kOptPortrait));
  EXPECT_EQ(text(d.get(), kOptPrintable), "208.00 x 295.00 mm");
  EXPECT_EQ(item<QComboBox>(d.get(), kOptScaleList)->count(), 32);
  // The drawing, 300 x 100, centred on 208 x 295 mm at 1 : 1.
  EXPECT_EQ(text(d.get(), kOptOffsetX), "-46");
  EXPECT_EQ(text(d.get(), kOptOffsetY), "97.5");
  press(d.get(), kOptMm);
  press(d.get(), kOptInches);
  EXPECT_EQ(text(d.get(), kOptPrintable), "8.19 x 11.61 inches");
  EXPECT_EQ(text(d.get(), kOptUnit), "inch");
}

// "1:50" gives the custom values 50 : 1 and hides the fields; inches then
// turn the drawing value and the choice becomes Custom. A typed value
// below 1e-6 is ignored; another makes the choice Custom.
TEST_F(PrintOptionsDialogs, TheScaleListAndTheCustomValues) {
  ASSERT_EQ(open_document_file(box_drawing("wide.dxf", 300, 100)), 0);
  auto d = full();
  pick(d.get(), kOptScaleList, 11);
  EXPECT_EQ(item<QComboBox>(d.get(), kOptScaleList)->currentText(), "1:50");
  EXPECT_DOUBLE_EQ(print_settings().drawing_units_value, 50.0);
  EXPECT_DOUBLE_EQ(print_settings().paper_units_value, 1.0);
  EXPECT_TRUE(hidden(d.get(), kOptDrawingUnits));
  press(d.get(), kOptInches);
  EXPECT_EQ(print_settings().scale_index, 0);
  EXPECT_FALSE(hidden(d.get(), kOptDrawingUnits));
  EXPECT_NEAR(print_settings().drawing_units_value, 50.0 * 25.4, 1e-4);
  EXPECT_EQ(text(d.get(), kOptDrawingUnits), "1270");
  type(d.get(), kOptDrawingUnits, "0.0000001");
  EXPECT_NEAR(print_settings().drawing_units_value, 1270.0, 1e-4);
  pick(d.get(), kOptScaleList, 23);
  EXPECT_EQ(item<QComboBox>(d.get(), kOptScaleList)->currentText(), "1/8\" = 1.0'");
  EXPECT_DOUBLE_EQ(print_settings().drawing_units_value, 96.0);
  pick(d.get(), kOptScaleList, 0);
  type(d.get(), kOptDrawingUnits, "25");
  EXPECT_DOUBLE_EQ(print_settings().drawing_units_value, 25.0);
  EXPECT_EQ(print_settings().scale_index, 0);
  // Fit to page: the larger need of the two sides, shown as a ratio; OK
  // prints fitted at that scale.
  pick(d.get(), kOptScaleList, 1);
  const double inch = double(25.4f);
  const double fit = std::max(300.0 / (208.0 / inch), 100.0 / (295.0 / inch));
  EXPECT_NEAR(print_settings().drawing_units_value, fit, 1e-9);
  EXPECT_FALSE(hidden(d.get(), kOptRatio));
  EXPECT_EQ(text(d.get(), kOptRatio).toStdString(), scale_ratio_text(1.0, fit));
  press(d.get(), 1);
  EXPECT_EQ(print_options().fit_to_page, 1);
  EXPECT_NEAR(print_options().print_scale, fit, 1e-9);
}

// "&Portrait", "&Landscape" and "Paper size:" change the job's page; the
// printable area and the fit follow.
TEST_F(PrintOptionsDialogs, OrientationAndPaperChangeTheJobsPage) {
  ASSERT_EQ(open_document_file(box_drawing("wide.dxf", 300, 100)), 0);
  auto d = full();
  pick(d.get(), kOptScaleList, 1);
  const double portrait_fit = print_settings().drawing_units_value;
  press(d.get(), kOptLandscape);
  EXPECT_EQ(job_printer()->pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(text(d.get(), kOptPrintable), "295.00 x 208.00 mm");
  EXPECT_NEAR(print_settings().drawing_units_value, 300.0 / 295.0, 1e-9);
  EXPECT_LT(print_settings().drawing_units_value, portrait_fit);
  auto* papers = item<QComboBox>(d.get(), kOptPaperList);
  const int a3 = papers->findText("A3", Qt::MatchStartsWith);
  ASSERT_GE(a3, 0);
  pick(d.get(), kOptPaperList, a3);
  EXPECT_EQ(job_printer()->pageLayout().pageSize().id(), QPageSize::A3);
  EXPECT_EQ(text(d.get(), kOptPrintable), "418.00 x 295.00 mm");
  press(d.get(), 2);
}

// A shaded print: both dialogs hide the range, line and colour controls,
// show the rendered-range note and switch the multi-page layout off.
TEST_F(PrintOptionsDialogs, AShadedPrintHidesTheRangeLineAndColourControls) {
  ASSERT_EQ(open_document_file(box_drawing("box.dxf", 100, 100)), 0);
  for (const bool full_dialog : {false, true}) {
    SCOPED_TRACE(full_dialog ? "full" : "compact");
    print_settings().shaded_print = 1;
    print_settings().grid_on = 1;
    auto d = full_dialog ? full() : compact();
    for (int32_t id : {kOptRangeGroup, kOptBlack, kOptDarkenPens, kOptDarkenFills, kOptKeepMarkups, kOptMinWidth})
      EXPECT_TRUE(hidden(d.get(), id)) << id;
    EXPECT_FALSE(hidden(d.get(), kOptRenderedNote));
    EXPECT_EQ(text(d.get(), kOptRenderedNote),
              "Rendered Print Range is defined by the extents of the Viewer window.");
    EXPECT_EQ(print_settings().grid_on, 0);
    EXPECT_FALSE(ticked(d.get(), kOptGrid));
    EXPECT_FALSE(enabled(d.get(), kOptGrid));
    EXPECT_EQ(dialog_item(d.get(), 1277), nullptr) << "no trackbar";
    press(d.get(), 2);
    close_printer_dc();
  }
}

// The options step inside a print.
class PrintOptionsStep : public PrintOptionsDialogs {
 protected:
  void SetUp() override {
    PrintOptionsDialogs::SetUp();
    XJCONT.coord_limit = 9.9e13;
    fonts();  // the confirmations are run-time dialogs
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  if (QApplication::activeModalWidget() || script_.empty()) return;
                                  auto action = std::move(script_.front());
                                  script_.pop_front();
                                  action();
                                  QAbstractEventDispatcher::instance()->wakeUp();
                                });
  }
  void TearDown() override {
    QObject::disconnect(waiting_);
    script_.clear();
    PrintOptionsDialogs::TearDown();
  }
  // A left click on view pixel (x, y), y up.
  void click_at(int32_t x, int32_t y) {
    script_.push_back([x, y] {
      view_mouse_move(x, kHeight - 1 - y);
      queue_event(1);
      queue_event(0);
    });
  }
  std::deque<std::function<void()>> script_;
  QMetaObject::Connection waiting_;
};

// Cancel in the options ends the print: nothing written, the printer's
// context dropped, the settings not stored.
TEST_F(PrintOptionsStep, CancelEndsThePrint) {
  ASSERT_EQ(open_document_file(box_drawing("box.dxf", 100, 100)), 0);
  PrintDialogAnswer answer([](QPrintDialog* d) { d->accept(); });
  answer.set_options_act([](QDialog* d) {
    press(d, kOptBlack);
    press(d, 2);
  });
  const std::string pdf = tmp_.file("drawings/none.pdf");
  set_pdf_file_name(pdf);
  EXPECT_EQ(run_print(8, 0), 0);
  EXPECT_EQ(answer.options_shown(), 1);
  EXPECT_EQ(last_print_outcome(), PrintOutcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(print_job.dc_open, 0);
  EXPECT_EQ(print_job.to_printer, 0);
  EXPECT_EQ(stored(user_ini_path(), "color"), "(none)");
  EXPECT_EQ(print_options().print_colour, 1);
}

// OK stores the settings in the user's ini and prints.
TEST_F(PrintOptionsStep, OkStoresTheSettingsAndPrints) {
  ASSERT_EQ(open_document_file(box_drawing("box.dxf", 100, 100)), 0);
  PrintDialogAnswer answer([](QPrintDialog* d) { d->accept(); });
  answer.set_options_act([](QDialog* d) {
    item<QComboBox>(d, kOptMinWidth)->setCurrentIndex(5);
    press(d, kOptBlack);
    press(d, 1);
  });
  const std::string pdf = tmp_.file("drawings/ok.pdf");
  set_pdf_file_name(pdf);
  EXPECT_EQ(run_print(8, 0), 1);
  EXPECT_EQ(pdf_tools::pages(pdf), 1);
  EXPECT_EQ(stored(user_ini_path(), "color"), "0");
  EXPECT_EQ(stored(user_ini_path(), "minpix"), "6");
  EXPECT_EQ(print_settings().print_min_line_px, 6);
}

// "Options" of the paper placement shows the options dialog again; the
// second placement's OK prints the placed paper at the exact scale: the
// 100-unit square 100 mm wide.
TEST_F(PrintOptionsStep, OptionsOfThePlacementShowsTheOptionsAgain) {
  const std::string user = user_ini_path();
  write_ini(user, "Print", "fittopage", "0");
  write_ini(user, "Print", "inches", "0");
  write_ini(user, "Print", "scale", "1");
  write_ini(user, "Print", "paperunits", "1");
  write_ini(user, "Print", "drawingunits", "1");
  ASSERT_EQ(open_document_file(box_drawing("box.dxf", 100, 100)), 0);
  PrintDialogAnswer answer([](QPrintDialog* d) { d->accept(); });
  // The first placement goes back to the options, the second is taken.
  answer.set_options_act([this, shown = 0](QDialog* d) mutable {
    const int32_t button = ++shown == 1 ? 1013 : 1011;
    click_at(1, kHeight - 2);
    when_ready([button] { return active_button(button); }, [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); });
    press(d, 1);
  });
  const std::string pdf = tmp_.file("drawings/exact.pdf");
  set_pdf_file_name(pdf);
  ASSERT_EQ(run_print(8, 0), 1);
  EXPECT_EQ(answer.options_shown(), 2);
  EXPECT_TRUE(script_.empty()) << "the paper was placed twice";
  const QImage page = pdf_tools::render(pdf, 1, 50, tmp_.file("exact"));
  QRect ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  EXPECT_NEAR(ink.width(), 100.0 / 25.4 * 50.0, 2.0);
}

// The full dialog: "&Window <" closes it, a window is dragged and
// confirmed, and the dialog comes back with "Wi&ndow" enabled and chosen;
// "L&ocate" places the paper and the offsets become the range's corner
// less the paper's, in paper units.
TEST_F(PrintOptionsStep, WindowAndLocateReturnToTheFullDialog) {
  set_new_print(1);
  ASSERT_EQ(open_document_file(box_drawing("box.dxf", 100, 100)), 0);
  PrintDialogAnswer answer([](QPrintDialog* d) { d->accept(); });
  struct Seen {
    bool window_enabled = false, window_chosen = false, centred = true;
    double offset_x = 0.0, window_x1 = 0.0, paper_x1 = 0.0;
  };
  auto seen = std::make_shared<Seen>();
  answer.set_options_act([this, seen](QDialog* d) {
    const int showing = options_dialog_state().window_picked + options_dialog_state().offset_located;
    if (showing == 0) {
      // A window dragged from (10, 10) to (40, 30), then OK.
      click_at(10, 10);
      click_at(40, 30);
      when_ready([] { return active_button(1011); }, [](QWidget* ok) { QTest::mouseClick(ok, Qt::LeftButton); });
      press(d, kOptWindowPick);
    } else if (options_dialog_state().offset_located == 0) {
      seen->window_enabled = enabled(d, kOptWindow);
      seen->window_chosen = ticked(d, kOptWindow);
      // The paper placed by a click at the view's corner, then OK.
      pick(d, kOptScaleList, 2);
      click_at(1, 1);
      when_ready([] { return active_button(1011); }, [](QWidget* ok) { QTest::mouseClick(ok, Qt::LeftButton); });
      press(d, kOptLocate);
    } else {
      seen->centred = ticked(d, kOptCenter);
      seen->offset_x = print_settings().offset_x;
      seen->window_x1 = std::min(VWPRNT.stored_window[0], VWPRNT.stored_window[2]);
      seen->paper_x1 = VWPRNT.paper_window[0];
      press(d, 1);
    }
  });
  const std::string pdf = tmp_.file("drawings/window.pdf");
  set_pdf_file_name(pdf);
  ASSERT_EQ(run_print(8, 0), 1);
  EXPECT_EQ(answer.options_shown(), 3);
  EXPECT_TRUE(seen->window_enabled);
  EXPECT_TRUE(seen->window_chosen);
  EXPECT_FALSE(seen->centred);
  // The window's corner less the paper's, at 1 : 1.
  EXPECT_NEAR(seen->offset_x, seen->window_x1 - seen->paper_x1, 1e-9);
  EXPECT_GT(std::fabs(seen->offset_x), 1.0);
}

}  // namespace
