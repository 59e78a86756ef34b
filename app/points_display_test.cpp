// The points display across real opens: a drawing of points only shows them
// once read, and each drawing of the session gets its own switch back when
// the user moves between them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/document_open_environment.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "platform/message_box.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "views/toggle_settings.h"

namespace {

int32_t answer_ok(const MessageBoxRequest&) { return kIdOk; }

// A DXF of the entities section alone: points at the given x, and a circle
// when asked for.
std::string drawing_text(bool circle) {
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (int x : {0, 10, 20}) text += "0\nPOINT\n8\n0\n10\n" + std::to_string(x) + ".0\n20\n5.0\n30\n0.0\n";
  if (circle) text += "0\nCIRCLE\n8\n0\n10\n5.0\n20\n5.0\n30\n0.0\n40\n3.0\n";
  return text + "0\nENDSEC\n0\nEOF\n";
}

class PointsDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_.set_up();
    kept_hook_ = set_message_box_hook(answer_ok);
  }
  void TearDown() override {
    env_.tear_down();
    set_message_box_hook(kept_hook_);
  }
  std::string write(const std::string& name, bool circle) {
    const std::string path = tmp_.file("drawings/" + name);
    std::ofstream(path, std::ios::binary) << drawing_text(circle);
    return path;
  }

  TempDir tmp_;
  ScopedTraceCapture trace_;
  DocumentOpenEnvironment env_{tmp_};
  MessageBoxHook kept_hook_ = nullptr;
};

TEST_F(PointsDisplay, APointsOnlyDrawingShowsItsPointsAndEachDrawingKeepsItsSwitch) {
  ASSERT_EQ(open_document_file(write("survey.dxf", false)), 0);
  EXPECT_EQ(points_shown(), 1) << "points only: shown at once";
  EXPECT_EQ(session_list.entry_flags & kEntryPoints, kEntryPoints);
  ASSERT_EQ(open_document_file(write("plan.dxf", true)), 0);
  EXPECT_EQ(points_shown(), 0) << "points and a circle: hidden";
  int32_t back = 1;
  XJBCKFWD(back);
  EXPECT_EQ(session_list.hist_current, 1);
  EXPECT_EQ(points_shown(), 1) << "the first drawing's switch comes back";
  int32_t forward = 2;
  XJBCKFWD(forward);
  EXPECT_EQ(points_shown(), 0);
}

}  // namespace
