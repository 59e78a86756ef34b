#pragma once
// Test fixture: the measuring commands over the locate fixture's view (one
// pixel per drawing unit) and an empty drawing that is open, with the
// measurement keys created, the user's settings not read, arrow style 0, the
// label blocks made as texts by the mark-up fakes, a mark-up text height of
// 2.5, the fakes' call log empty, and no message box shown.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "database/attributes.h"
#include "database/testing/empty_database.h"
#include "documents/session_list.h"
#include "dwgread/fakes/reader_fakes.h"
#include "graphics/testing/locate_fixture.h"
#include "import/fakes/upcall_fakes.h"
#include "inquiry/fakes/markup_fakes.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/temp_dir.h"

class MeasureTest : public LocateTest {
 protected:
  static constexpr int32_t kPlain = 1, kShift = 2, kRight = 4;

  void SetUp() override {
    LocateTest::SetUp();
    start_empty_database();
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
    MEASURE_COM = MeasureComBlock{};
    measure_settings = MeasureSettings{};
    measure_settings.own = 1;
    inquiry_markup_fakes.reset();
    inquiry_markup_fakes.make_texts = true;
    reader_fakes.markup_text_height = 2.5;  // sizes texts, arrows and hatches
    import_upcall_fakes.log.clear();
    set_arrow_head(0);
    XJPAWD.program_dir.assign("/opt/vistrane/");
    XJPAWD.program_dir_len = 14;
    INIT_MEASURE_TAGS();
    // The reader's settings, which the mark-up layer's pens come from.
    set_work_dir(tmp_.path());
    tmp_.write("dxf6.ini", "[DefaultsIn]\nUseWeights2000=0\n");
    session_list.hist_count = 1;
  }
  void TearDown() override {
    EXPECT_TRUE(ScopedBoxRecorder::requests().empty()) << ScopedBoxRecorder::requests().front().text;
    set_work_dir("");
    session_list.hist_count = 0;
    end_empty_database();
    MEASURE_COM = MeasureComBlock{};
    measure_settings = MeasureSettings{};
    inquiry_markup_fakes.reset();
    set_arrow_head(1);
    XJPAWD.program_dir.assign("");
    XJPAWD.program_dir_len = 0;
    LocateTest::TearDown();
  }
  // Free positions: Shift-clicks at the pixels (one pixel per unit).
  void clicks(std::initializer_list<std::pair<int32_t, int32_t>> at) {
    for (const auto& [x, y] : at) click_at(kShift, x, y);
  }
  TempDir tmp_;
  ScopedBoxRecorder boxes_;
  static int32_t value(int32_t kind, int32_t n, int32_t key) { return IGET_NGAVAL(kind, n, key); }
};
