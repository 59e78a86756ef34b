#include "app/menu_dispatch.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <map>

#include "app/command_path.h"
#include "app/command_state.h"
#include "app/frame_events.h"
#include "app/frame_menu.h"
#include "app/frame_windows.h"
#include "app/window_table.h"
#include "database/pen_colours.h"
#include "documents/canvas_colour.h"
#include "graphics/device.h"
#include "text/line_pipeline.h"
#include "runtime/upcalls.h"
#include "display/imaging_settings.h"
#include "documents/menu_commands.h"
#include "views/toggle_settings.h"
#include "documents/session_list.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "platform/help_viewer.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "views/upcalls.h"

namespace {

// Takes the recorded command as the fetch does: its path becomes current.
bool take_command(FrameEvent& e) {
  if (!take_frame_event(e)) return false;
  if (e.has_path) restore_menu_path(e.path);
  return true;
}

// Runs the recorded command as the main loop does: the menu id skipped, then
// the group dispatcher; returns the trace the commands left.
std::string run_recorded() {
  ScopedTraceCapture trace;
  FrameEvent e;
  if (!take_command(e)) return "(nothing recorded)";
  next_menu_path_code();
  dispatch_menu_command(next_menu_path_code);
  clear_frame_events();
  return trace.take();
}

std::string run_menu_id(int32_t id) {
  menu_id_to_path(id);
  return run_recorded();
}

std::string run_path(std::initializer_list<int32_t> codes) {
  int32_t c[5] = {};
  int32_t i = 0;
  for (int32_t code : codes) c[i++] = code;
  set_menu_path(c[0], c[1], c[2], c[3], c[4]);
  return run_recorded();
}

struct MenuCase {
  int32_t id;
  const char* runs;  // the trace line of the command it runs
};
const MenuCase kMenuCases[] = {
    {101, "save_image_command: 0"}, {102, "save_image_command: 1"},
    {103, "save_copy_command"}, {104, "save_markup_edits_command"}, {105, "delete_markup_edits"},
    {106, "XJBCKFWD: 1"}, {107, "XJBCKFWD: 2"}, {109, "run_print: 0 -1\nXJ10X_VW 1: nothing to print"},
    {110, "run_email_pdf\nXJ10X_VW 11: nothing to print"}, {111, "close_drawing: 0 1"}, {112, "close_drawing: -1 1"},
    {113, "goto_recent_file: 0"}, {117, "goto_recent_file: 4"}, {122, "goto_recent_file: 9"},
    {125, "XJ6XX: 1 1"}, {126, "XJ6XX: 4 1"}, {127, "XJ6XX: 4 2"},
    {128, "XJ6XX: 3 1"}, {129, "XJ6XX: 4 3"},
    {133, "navigate_pages: 1 0"}, {134, "navigate_pages: 2 0"},
    {135, "navigate_pages: 3 0"}, {136, "navigate_pages: 4 0"}, {137, "navigate_pages: 5 0"},
    {138, "ZOOM_ALL"}, {139, "ZOOM_LIMITS"}, {140, "XJ_ZOOM: 3"}, {141, "XJ_ZOOM: 6"}, {142, "XJ_ZOOM: 7"},
    {143, "FIT_PAGE_WIDTH"}, {144, ""} /* the pan: nothing to pan in an empty drawing (below) */, {145, "VWREVERT\nXJ_ZOOM: 8"} /* the view changed since the load: back one level */,
    {146, "VWSCALE1TO1\nSBMESSAGE *** Zoom 1:1 applicable only to bitmaps"} /* no raster document open */,
    {147, "ROTVIEW: 90 0"}, {148, "ROTVIEW: 180 0"}, {149, "ROTVIEW: 270 0"}, {150, "XJ_VIEWS: 21"},
    {152, "select_named_view: 1"},
    {161, "ini_write_string: no valid ini file or section, key TTF not written\nSBMESSAGE Select an Option"} /* the TrueType toggle: mode stored (no user ini here), regeneration (below), message */, {162, "SELECT_LAYOUT_OR_PAGE: 1"}, {163, "SBMESSAGE Select an Option"} /* points shown */,
    {164, "Warning!IDX_CUR_HIST<=0"} /* no drawing open: Render does nothing */,
    {165, "ini_write_string: no valid ini file or section, key BlackWhite not written\nWarning!IDX_CUR_HIST<=0"}
    /* black and white: flag and key only, no drawing to redraw */, {166, "ini_write_string: no valid ini file or section, key canvas not written\nWarning!IDX_CUR_HIST<=0"}, {169, "EXPLODE_BLOCKS\nDB_INTRF0: no dialog (-5)"},
    {170, ""}, {171, ""}, {172, ""}, {173, ""}, {174, ""},
    {175, ""}, {176, ""} /* no drawing open: Markup and Draw Wipeout do nothing */, {177, "QAMARKUP: 7"}, {178, ""},
    {179, "delete_markup_edits"}, {180, ""}, {181, ""}, {182, ""},
    {183, ""} /* no mark-up layer to switch; Markup Settings (184): MarkupSettingsOpensItsDialog */,
    {185, "markup_import_command"},
    {186, "markup_export_command"},
    {187, ""}, {188, ""}, {189, ""}, {190, ""}, {191, ""}, {192, ""} /* no drawing open: Measure does nothing */,
    {195, "QAMARKUP: 3"}, {196, "QAMARKUP: 5"}, {197, "QAMARKUP: 9"},
    {198, "QAMARKUP: 8"}, {199, "QAMARKUP: 2"}, {200, "QAMARKUP: 7"}, {201, "QAMARKUP: 6"},
    /* QA Settings (202): QaSettingsOpensItsDialog; Inquire (203-214): InquireItemsRunTheirInquiry */
    {215, "show_help_file 0 0"}, {216, ""}, {217, "open_forum_page"},
    {220, "SELECT_LAYOUT_OR_PAGE: 2"}, {221, "SELECT_LAYOUT_OR_PAGE: 3"},
};

// The help service's requests as trace lines.
int32_t trace_help(const std::string&, int32_t command, int32_t context) {
  ctrace_printf("show_help_file %d %d\n", command, context);
  return 1;
}

// Find Text (124), Copy and Paste (130, 131), Preferences (132), Measure >
// Styles / Pens (193), Settings / Calibrate (194) and About (222) are run
// by their own tests (they open a dialog or wait for a box or a button).
// Open and Recover bring up the Open dialog (cancelled here).
TEST(MenuDispatch, OpenAndRecoverShowTheOpenDialog) {
  ensure_qt_app();
  for (const auto& [id, trace] : {std::pair{100, "open_dialog: mode 0\nopen_dialog: cancelled\n"},
                                  {108, "open_dialog: mode 2\nopen_dialog: cancelled\n"}}) {
    QString title;
    when_modal_shown([&title](QWidget* w) {
      title = w->windowTitle();
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    EXPECT_EQ(run_menu_id(id), trace) << id;
    EXPECT_EQ(title, "Open") << id;
  }
}

// Preferences opens the Preferences dialog (closed here by Cancel).
TEST(MenuDispatch, PreferencesOpensItsDialog) {
  ensure_qt_app();
  QString title;
  when_modal_shown([&title](QWidget* w) {
    title = w->windowTitle();
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  run_menu_id(132);
  EXPECT_EQ(title, "Preferences");
}

// Measure > Styles / Pens opens the Measurement Styles dialog (closed here
// by Cancel).
TEST(MenuDispatch, MeasurementStylesOpensItsDialog) {
  ensure_qt_app();
  QString title;
  when_modal_shown([&title](QWidget* w) {
    title = w->windowTitle();
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  run_menu_id(193);
  EXPECT_EQ(title, "Measurement Styles /Pens");
}

// Measure > Settings / Calibrate opens the Measurement Settings dialog
// (closed here by Cancel).
TEST(MenuDispatch, MeasurementSettingsOpensItsDialog) {
  ensure_qt_app();
  QString title;
  when_modal_shown([&title](QWidget* w) {
    title = w->windowTitle();
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  run_menu_id(194);
  EXPECT_EQ(title, "Measurement Settings");
}

// QA > QA Settings opens the QA Settings dialog (closed here by Cancel).
TEST(MenuDispatch, QaSettingsOpensItsDialog) {
  ensure_qt_app();
  QString title;
  when_modal_shown([&title](QWidget* w) {
    title = w->windowTitle();
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  run_menu_id(202);
  EXPECT_EQ(title, "QA Settings");
}

TEST(MenuDispatch, MarkupSettingsOpensItsDialog) {
  ensure_qt_app();
  QString title;
  when_modal_shown([&title](QWidget* w) {
    title = w->windowTitle();
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  EXPECT_EQ(run_menu_id(184), "");
  EXPECT_EQ(title, "Markup Settings");
}

TEST(MenuDispatch, EveryItemRunsItsCommand) {
  HelpViewerHook old = set_help_viewer_hook(&trace_help);
  // The display toggles that the items switch: put back at the end, so that
  // later tests draw in colour on the canvas they set up.
  const int32_t black_white = graphics_device.black_white, canvas_black = inq_canvas_black(),
                points = XJDMOD.draw_points;
  const XjColrBlock colours = XJCOLR;
  for (const MenuCase& c : kMenuCases) {
    const std::string runs = c.runs;
    EXPECT_EQ(run_menu_id(c.id), runs.empty() ? runs : runs + "\n") << "menu id " << c.id;
  }
  set_help_viewer_hook(old);
  // Pan marks the view as changed even when there is nothing to pan.
  set_subdrawing_stale(0);
  run_menu_id(144);
  EXPECT_EQ(subdrawing_stale(), 1);
  // The full regeneration clears the view, which ends a rubber box: the
  // coordinate readout is shown again.
  for (int32_t id : {155, 161}) {
    XJMODX.readout_suppressed = 1;
    run_menu_id(id);
    EXPECT_EQ(XJMODX.readout_suppressed, 0) << id;
  }
  XJMODX.ttf_mode = 0;
  // The Image menu's display modes (156-160) set smoothing and its level, or
  // invert the images, and redraw them.
  const ImagingSettings kept = imaging_settings;
  imaging_settings = ImagingSettings{};
  const struct {
    int32_t id, smoothing, level;
  } modes[] = {{156, 1, 1}, {157, 1, 0}, {158, 1, 1}, {159, 1, 2}, {156, 0, 2}};
  for (const auto& m : modes) {
    EXPECT_NE(run_menu_id(m.id).find("DRAW_IMAGES"), std::string::npos) << m.id;
    EXPECT_EQ(imaging_settings.smoothing, m.smoothing) << m.id;
    EXPECT_EQ(imaging_settings.level, m.level) << m.id;
  }
  EXPECT_NE(run_menu_id(160).find("DRAW_IMAGES"), std::string::npos);
  EXPECT_EQ(image_invert_state, 2) << "images inverted";
  run_menu_id(160);
  EXPECT_EQ(image_invert_state, 0);
  imaging_settings = kept;
  // Display Scale asks for the scale in the value-entry dialog: cancelled,
  // the command ends with nothing changed.
  ensure_qt_app();
  QString prompt;
  when_modal_shown([&prompt](QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(dialog_item(w, 5821))) prompt = label->text();
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  EXPECT_EQ(run_menu_id(168), "XJ10X\n");
  EXPECT_EQ(prompt, "Set Display Scale - affects dash-dot spacing and Line Widths.");
  // Layers opens the Layers Manager (answered with Cancel).
  when_modal_shown([](QWidget* w) {
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(w, 2))) cancel->click();
  });
  const std::string layers = run_menu_id(167);
  EXPECT_NE(layers.find("layers_dialog: "), std::string::npos) << layers;
  // Points shown, black and white and the canvas are toggles: run again,
  // each is back as it was. The canvas sets the background colour from its
  // own state, which need not match what an earlier test left in the colour
  // block: that is put back as it was.
  for (int32_t id : {163, 165, 166}) run_menu_id(id);
  EXPECT_EQ(XJDMOD.draw_points, points);
  EXPECT_EQ(graphics_device.black_white, black_white);
  EXPECT_EQ(inq_canvas_black(), canvas_black);
  XJCOLR = colours;
}

// The Inquire items run their inquiry: each one that locates shows its first
// prompt and, ended there by the right button, no window; Line, Circle,
// Surface, Text, Block, Image / PDF and Curve on an empty drawing ask for
// their message window (the dialog toolkit is not set up here) and locate
// nothing; Drawing Info without a current drawing shows nothing.
TEST(MenuDispatch, InquireItemsRunTheirInquiry) {
  ensure_qt_app();
  const QMetaObject::Connection waiting =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [] {
        queue_event(4);
        queue_event(0);
        QAbstractEventDispatcher::instance()->wakeUp();
      });
  const MenuCase cases[] = {
      {203, "SBMESSAGE Locate Point\nSBMESSAGE Locate Point.  Use the SHIFT key if no Point exists at the location.\n"},
      {204, "SBMESSAGE Measuring Point to Point distance\nSBMESSAGE Locate point. Use SHIFT key if NOT snapping to a Point\n"},
      {205, "SBMESSAGE Select Entity\n"}, {206, "DB_INTRF0: no dialog (-5)\n"},
      {207, "DB_INTRF0: no dialog (-5)\n"}, {208, "DB_INTRF0: no dialog (-5)\n"},
      {209, "DB_INTRF0: no dialog (-5)\n"}, {210, "DB_INTRF0: no dialog (-5)\n"},
      {211, "DB_INTRF0: no dialog (-5)\n"}, {212, "DB_INTRF0: no dialog (-5)\n"},
      {213, "SBMESSAGE Select Entity\n"}, {214, ""},
  };
  for (const MenuCase& c : cases) {
    EXPECT_EQ(run_menu_id(c.id), c.runs) << "menu id " << c.id;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "menu id " << c.id;
  }
  QObject::disconnect(waiting);
}

TEST(MenuDispatch, IdsOutsideTheMenuChangeNothing) {
  clear_frame_events();
  for (int32_t id : {99, 218, 219, 223, 0, 4000}) {
    EXPECT_EQ(menu_id_to_path(id), 0) << id;
    EXPECT_FALSE(frame_event_pending()) << id;
  }
  // The high 16 bits of the command do not count.
  EXPECT_EQ(menu_id_to_path(0x10000 | 171), 1);
  FrameEvent e;
  ASSERT_TRUE(take_command(e));
  EXPECT_EQ(e.kind, 171);
  EXPECT_EQ(command_path.codes[0], 171);
  EXPECT_EQ(command_path.codes[1], 125);
  EXPECT_EQ(command_path.codes[2], 20);
}

TEST(MenuDispatch, FillerCodesAreSkippedAndUnknownCodesRunNothing) {
  EXPECT_EQ(run_path({4001, 1, 105, 10}), "ZOOM_ALL\n");
  EXPECT_EQ(run_path({4001, 105, 1, 10}), "ZOOM_ALL\n");
  EXPECT_EQ(run_path({4001, 105, 55, 1, 20}), "ROTVIEW: 180 0\n");
  EXPECT_EQ(run_path({4001, 106, 10}), "");
  EXPECT_EQ(run_path({4001, 105, 11}), "");
  EXPECT_EQ(run_path({4001, 10, 150}), "");
  EXPECT_EQ(run_path({4001, 125, 42, 40}), "");
  EXPECT_EQ(run_path({4001, 0}), "");
}

TEST(MenuDispatch, ThreeDViewsAndRenderAreRefusedInPaperSpace) {
  // A drawing whose entry shows paper space; the refusal's messages go to
  // the message line only.
  session_list.hist_count = session_list.hist_current = 1;
  session_list.hist_slot[1] = 1;
  session_list.slot_flags[1] = 2;
  int32_t quiet = 1;
  SET_NO_ERROR_MSGS(quiet);
  for (int32_t id : {151, 153, 154, 164}) {
    EXPECT_EQ(run_menu_id(id), "check_paper_space_msg: model space only\n") << id;
  }
  EXPECT_EQ(run_menu_id(150), "XJ_VIEWS: 21\n");  // the plan view is not refused
  quiet = 0;
  SET_NO_ERROR_MSGS(quiet);
  session_list = SessionList{};
}

// The menu texts without mnemonic markers and accelerator texts.
std::string plain(const QString& text) {
  QString t = text.section('\t', 0, 0);
  QString out;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == '&' && i + 1 < t.size()) ++i;
    out += t[i];
  }
  return out.toStdString();
}

void collect(QMenu* menu, const std::string& path, std::map<int32_t, std::string>& items) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      collect(a->menu(), path + plain(a->text()) + ", ", items);
    } else {
      const int32_t id = a->data().toInt();
      EXPECT_EQ(items.count(id), 0u) << id;
      items[id] = path + plain(a->text());
    }
  }
}

class MenuBarTest : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    set_user_ini_path(tmp_.file("vtuser.ini"));
    set_main_ini_path(tmp_.file("vistrane.ini"));
    ASSERT_EQ(create_frame_window(), 1);
  }
  void TearDown() override {
    destroy_frame_windows();
    clear_frame_events();
    set_user_ini_path("");
    set_main_ini_path("");
  }
  TempDir tmp_;
};

TEST_F(MenuBarTest, TheMainMenuCarriesEveryIdWithItsText) {
  ASSERT_EQ(load_menu_resource(1, "viewer"), 1);
  QMenuBar* bar = main_menu();
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> titles;
  std::map<int32_t, std::string> items;
  for (QAction* a : bar->actions()) {
    titles.push_back(plain(a->text()));
    collect(a->menu(), "", items);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Image", "Settings", "Markup", "Measure", "QA",
                                               "Inquire", "Help"}));
  EXPECT_EQ(items.size(), 121u);  // 100-222 without 218 and 219
  const std::map<int32_t, std::string> expected = {
      {100, "Open"}, {102, "Save as PDF"}, {105, "Delete Markup Edits"}, {110, "Email PDF"}, {112, "Close All"},
      {123, "Exit"}, {124, "Find Text"}, {125, "Text Touch up, Edit Text"}, {129, "Text Touch up, Match Properties"},
      {130, "Copy to Clipboard"}, {131, "Paste New Image"}, {133, "Go to, First Page"}, {137, "Go to, Page"},
      {140, "Zoom In (Box)"}, {146, "Bitmap Normal View (1:1)"}, {147, "Rotate, 90 counterclockwise"},
      {149, "Rotate, 90 clockwise"}, {150, "Plan View (Top)"}, {153, "3D View (Arrow Keys)"}, {155, "Redraw"},
      {156, "Fast Draw (Toggle)"}, {160, "Invert"}, {162, "Layout / Page Selection"}, {165, "Black & White"},
      {169, "Explode Blocks"}, {174, "Draw Wipeout, Blot Out"}, {176, "Draw Wipeout, Show Wipeout Frames"},
      {177, "Move"}, {182, "Move Markup Text"}, {186, "Export"}, {192, "Polygon Area Tool"},
      {194, "Settings / Calibrate"}, {196, "Add/Edit QA Attributes"}, {200, "Block Move"}, {202, "QA Settings"},
      {204, "Point to Point"}, {211, "Image / PDF"}, {214, "Drawing Info"}, {215, "Vistrane Help"},
      {216, "User Defined Help"}, {221, "Previous Layout"}, {222, "About Vistrane"},
  };
  for (const auto& [id, text] : expected) EXPECT_EQ(items[id], text) << id;
  for (int32_t id = 100; id <= 222; ++id) {
    if (id != 218 && id != 219) {
      EXPECT_EQ(items.count(id), 1u) << id;
    }
  }
  EXPECT_EQ(load_menu_resource(1, "NOMENU"), 0);
}

TEST_F(MenuBarTest, MenuItemsAndAcceleratorsBecomeFrameCommands) {
  ASSERT_EQ(load_menu_resource(1, "VIEWER"), 1);
  QAction* zoom = nullptr;
  for (QAction* a : main_menu()->findChildren<QAction*>()) {
    if (a->data().toInt() == 138) zoom = a;
  }
  ASSERT_NE(zoom, nullptr);
  clear_frame_events();
  zoom->trigger();  // as a click on the item
  FrameEvent e;
  ASSERT_TRUE(take_command(e));
  EXPECT_EQ(e.kind, 138);
  EXPECT_EQ(command_path.codes[1], 105);
  EXPECT_EQ(command_path.codes[2], 10);
  // An item of a submenu reaches the frame the same way.
  for (QAction* a : main_menu()->findChildren<QAction*>()) {
    if (a->data().toInt() == 175) a->trigger();
  }
  ASSERT_TRUE(take_command(e));
  EXPECT_EQ(e.kind, 175);
  EXPECT_EQ(command_path.codes[3], 20);

  std::map<std::string, int32_t> keys;
  for (QShortcut* s : frame_window()->findChildren<QShortcut*>()) {
    clear_frame_events();
    emit s->activated();
    ASSERT_TRUE(take_frame_event(e));
    keys[s->key().toString().toStdString()] = e.kind;
  }
  EXPECT_EQ(keys["Ctrl+F"], 124);
  EXPECT_EQ(keys["Ctrl+C"], 130);
  EXPECT_EQ(keys["Ctrl+V"], 131);
  EXPECT_EQ(keys["Ctrl+O"], 100);
  EXPECT_EQ(keys["Alt+F1"], 216);
  EXPECT_EQ(keys["F8"], 163);  // points shown or hidden
}

TEST_F(MenuBarTest, TheClientAreaStartsBelowTheMenuAndTheFrameKeepsItsHeight) {
  QWidget* frame = frame_window();
  frame->resize(500, 400);
  ASSERT_EQ(load_menu_resource(1, "VIEWER"), 1);
  const int32_t menu = get_menu_bar_height();
  EXPECT_GT(menu, 0);
  // The menu bar shows the desktop's colours over the black canvas.
  const QImage shot = frame->grab().toImage();
  EXPECT_EQ(shot.pixelColor(490, menu / 2), QApplication::palette().color(QPalette::Window));
  int32_t w = 0, h = 0;
  get_frame_client_size(w, h);
  EXPECT_EQ(h, 400 - menu);
  const int32_t view = create_view_window(0, 0, w, h);
  EXPECT_EQ(window_widget(view)->geometry(), QRect(0, menu, w, h));
  move_window_entry(view, 0, 0, w, 100);
  EXPECT_EQ(window_widget(view)->y(), menu);
  frame->resize(500, 150);
  EXPECT_EQ(frame->height(), 200);
}

TEST_F(MenuBarTest, ACommandArrivingWhileOneRunsIsPostedAgainAfterIt) {
  QWidget* frame = frame_window();
  set_menu_path(190, 126, 109, 0, 0);  // the running command's path
  FrameEvent e;
  ASSERT_TRUE(take_command(e));
  set_command_running(1);
  on_frame_command(frame, 171);  // Markup > Draw Lines chosen meanwhile
  EXPECT_EQ(get_command_interrupt(), 1);
  EXPECT_EQ(get_pick_abort(), 1);
  EXPECT_FALSE(frame_event_pending());
  EXPECT_EQ(command_path.codes[0], 190);  // the running command's path stays
  {
    ScopedTraceCapture trace;
    set_command_running(0);
    EXPECT_NE(trace.take().find("Select an Option"), std::string::npos);
  }
  repost_interrupting_command();
  EXPECT_EQ(get_command_interrupt(), 0);
  int32_t off = 0;
  set_pick_abort(off);
  QCoreApplication::sendPostedEvents(frame);
  ASSERT_TRUE(take_command(e));
  EXPECT_EQ(e.kind, 171);
  EXPECT_FALSE(frame_event_pending());  // once
  EXPECT_EQ(command_path.codes[1], 125);
  EXPECT_EQ(command_path.codes[2], 20);
}

TEST_F(MenuBarTest, FrameKeys) {
  ASSERT_EQ(load_menu_resource(1, "VIEWER"), 1);
  QWidget* frame = frame_window();
  clear_frame_events();
  ScopedTraceCapture trace;
  HelpViewerHook old = set_help_viewer_hook(&trace_help);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(frame, &f1);
  EXPECT_EQ(trace.take(), "show_help_file 0 0\n");
  EXPECT_FALSE(frame_event_pending());

  QMenu* file = main_menu()->actions().first()->menu();
  // F1 in an open menu: the help at the frame's help context when one is set.
  file->popup(QPoint(0, 0));
  QCoreApplication::sendEvent(file, &f1);
  EXPECT_EQ(trace.take(), "show_help_file 0 0\n");
  set_frame_help_context(4711);
  QCoreApplication::sendEvent(file, &f1);
  EXPECT_EQ(trace.take(), "show_help_file 15 4711\n");
  set_frame_help_context(0);
  set_help_viewer_hook(old);
  EXPECT_TRUE(file->isVisible());
  file->hide();
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  QCoreApplication::sendEvent(frame, &tab);
  EXPECT_TRUE(file->isVisible());  // the last menu opens again
  file->hide();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(frame, &enter);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(frame, &a);
  std::vector<std::pair<int32_t, int32_t>> events;
  for (FrameEvent e; take_frame_event(e);) events.emplace_back(e.kind, e.x);
  EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{{-17, 9}, {-17, 272}, {-17, 'a'}}));
}

TEST_F(MenuBarTest, LeaveTrackingWipesTheBoxOnce) {
  ScopedTraceCapture trace;
  int32_t wipe_on_leave = 1;
  track_mouse_leave(wipe_on_leave);
  // A wipe shows the coordinate readout again; the flag tells when one ran.
  XJMODX.readout_suppressed = 1;
  set_command_running(1);  // a kept box is wiped when the next command starts
  EXPECT_EQ(trace.take(), "");
  EXPECT_EQ(XJMODX.readout_suppressed, 0);
  XJMODX.readout_suppressed = 1;
  set_command_running(0);  // tracking was requested: no prompt, no wipe
  EXPECT_EQ(trace.take(), "");
  set_command_running(0);
  EXPECT_NE(trace.take().find("Select an Option"), std::string::npos);
  wipe_rubber_box(-1);  // nothing drawn: nothing to wipe
  EXPECT_EQ(trace.take(), "");
  EXPECT_EQ(XJMODX.readout_suppressed, 1);
  XJMODX.readout_suppressed = 0;
}

}  // namespace
