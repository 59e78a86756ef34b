#pragma once
// Test fixture of the mark-up tools: the locate fixture's 64 x 48 view at one
// pixel per unit, an empty database, one open drawing (position 1, slot 1),
// a work folder with its "~t" folder, and fresh mark-up state and fakes.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "database/attributes.h"
#include "database/entity_ids.h"
#include "database/fakes/clear_hooks_log.h"
#include "database/layer_table.h"
#include "database/testing/empty_database.h"
#include "database/testing/fresh_text_store.h"
#include "documents/session_list.h"
#include "dwgread/layouts.h"
#include "graphics/testing/locate_fixture.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "markup/fakes/app_fakes.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "text/line_state.h"

// Button codes of a scripted click: a plain click gives the position, the
// right button ends the tool.
inline constexpr int32_t kFree = 1, kRight = 4;

// Adds the mark-up layer; its index.
inline int32_t add_markup_layer() {
  int32_t idx = 0;
  ADD_MARKUP_LAYER(idx);
  return idx;
}

class MarkupTest : public LocateTest {
 protected:
  void SetUp() override {
    LocateTest::SetUp();
    start_empty_database();
    start_fresh_text_store();
    // Pens map to themselves, as the database clear leaves them: without it
    // every pen is drawn in the colour of pen 0.
    reset_pen_map();
    SKETCH = SketchBlock{};
    reset_clear_hooks_fake();
    markup_app_fake = MarkupAppFake{};
    import_upcall_fakes = ImportUpcallFakes{};
    session_list = SessionList{};
    session_list.hist_count = 1;
    session_list.hist_current = 1;
    session_list.hist_slot[1] = 1;
    session_list.slot_used[1] = 1;
    std::filesystem::create_directories(tmp_.file("~t"));
    // The reader's settings, which the mark-up layer's pens come from.
    tmp_.write("dxf6.ini", "[DefaultsIn]\nUseWeights2000=0\n");
    set_work_dir(tmp_.path());
    const std::string work = tmp_.path() + "/";
    XJPAWD.work_dir.assign(work);
    XJPAWD.work_dir_len = int32_t(work.size());
  }
  void TearDown() override {
    EXPECT_TRUE(ScopedBoxRecorder::requests().empty()) << ScopedBoxRecorder::requests().front().text;
    layout_table.clear();
    session_list = SessionList{};
    DXF.in_block = 0;
    SKETCH = SketchBlock{};
    set_work_dir("");
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
    free_text_store();
    end_empty_database();
    LocateTest::TearDown();
  }
  // Runs what opens a modal dialog; act gets the dialog and must end it. The
  // scripted locate input stands still while a modal dialog is up, so that
  // the dialog's own event loop takes none of it.
  void with_dialog(const std::function<void()>& open, const std::function<void(QDialog*)>& act) {
    QObject::disconnect(waiting_);
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  if (QApplication::activeModalWidget() == nullptr) step();
                                });
    auto ran = std::make_shared<bool>(false);
    when_modal_shown([act, ran](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      if (*ran) {  // the stand-in below: no dialog was opened
        d->reject();
        return;
      }
      *ran = true;
      act(d);
    });
    open();
    // No dialog opened: a stand-in takes the waiting answer, so that it
    // cannot reach a later test.
    if (!*ran) {
      *ran = true;
      QDialog stand_in;
      stand_in.exec();
    }
  }
  // An empty drawing with its mark-up layer, measured with the program's own
  // tags, no arrowheads and 4-unit texts: a fresh start for each case of a
  // measurement made in one test. The mark-up layer's index.
  static int32_t start_measuring_afresh() {
    free_text_store();
    end_empty_database();
    start_empty_database();
    start_fresh_text_store();
    XJNGNM = XjNgnmBlock{};
    MEASURE_COM = MeasureComBlock{};
    measure_settings = MeasureSettings{};
    measure_settings.own = 1;
    INIT_MEASURE_TAGS();
    const int32_t layer = add_markup_layer();
    set_arrow_head(3);
    markup_settings.text_size_auto = 0;
    markup_settings.text_size = 4.0;
    return layer;
  }
  // Gives slot 1 a drawing of n layouts showing layout `current`.
  static void layouts(int32_t n, int32_t current) {
    layout_table.clear();
    layout_table.emplace_back();
    layout_table.back().slot = 1;
    layout_table.back().layouts.resize(size_t(n));
    session_list.current_layout[1] = current;
  }
  static int32_t needs_save(int32_t slot, int32_t row) {
    return session_list.needs_markup_save[slot][layout_number_index(row)];
  }
  TempDir tmp_;
  ScopedBoxRecorder boxes_;
};
