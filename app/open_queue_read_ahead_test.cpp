// The first queued drawing, read by the drawing kit while a shown start waits
// out its start-up delay, opens at its tick as it opens when read on the spot:
// the same messages in the same order, at the open and not before, the same
// trace and the same picture, whatever happened to the file or the queue in
// between.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document_open_environment.h"
#include "app/open_queue.h"
#include "app/view_test_fixture.h"
#include "display/image_files.h"
#include "display/image_saving.h"
#include "documents/raster_search_paths.h"
#include "dwgread/read_ahead.h"
#include "import/blocks.h"
#include "platform/message_box.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "testing/test_paths.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_boxes;
int32_t note_and_cancel(const MessageBoxRequest& r) {
  g_boxes.push_back(r.caption + ": " + r.text);
  return kIdCancel;
}

std::string whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The trace without the lines that time the reads.
std::string untimed(const std::string& trace) {
  std::string kept;
  for (size_t at = 0, end; at < trace.size(); at = end + 1) {
    end = trace.find('\n', at);
    if (end == std::string::npos) end = trace.size();
    if (trace.compare(at, 12, "Time taken (") != 0) kept.append(trace, at, end + 1 - at);
  }
  return kept;
}

// What the user sees of the queue's opens: the boxes and the trace before
// the first tick and after each, the picture after each open.
struct Opens {
  std::vector<std::vector<std::string>> boxes;
  std::vector<std::string> traces;
  std::vector<QImage> pictures;
  int32_t taken = 0;  // reads ahead the opens took
};

class OpenQueueReadAhead : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The frame's view window settled at the view's size first: a resize
    // settle still running would end with a repaint inside whichever open
    // the machine's pace put it in, one redraw more in that open's trace.
    settle_view_window_at_view_size();
    kept_hook_ = set_message_box_hook(note_and_cancel);
    kept_black_white_ = graphics_device.black_white;
    graphics_device.black_white = 0;
    clear_open_queue();
  }
  void TearDown() override {
    clear_open_queue();
    graphics_device.black_white = kept_black_white_;
    save_bitmap = SaveBitmap{};
    set_message_box_hook(kept_hook_);
    ViewTest::TearDown();
  }

  static QImage picture() {
    int32_t bpp = 0;
    if (render_view_to_image(240, 180, 0, 0, 0, 0, bpp) != 1) return {};
    QImage image = save_bitmap.image.convertToFormat(QImage::Format_RGB32);
    save_bitmap = SaveBitmap{};
    return image;
  }

  // Queues the files as a start does, reads the first ahead (or not), lets
  // the delay's event happen, then ticks the queue empty. Each run has work
  // folders, database and session list of its own, as each start has.
  Opens run(const std::vector<std::string>& files, bool read_ahead, const std::function<void()>& during_the_delay) {
    TempDir run_folders;
    DocumentOpenEnvironment env(run_folders);
    env.set_up();
    // What the runs before left in this process (a start begins without):
    // the numbers of the drawings' block folders, the raster images already
    // reported missing.
    DXFDEFS = DxfDefsBlock{};
    free_missing_images();
    Opens o;
    ScopedTraceCapture trace;
    g_boxes.clear();
    const int32_t taken = read_aheads_taken();
    for (const std::string& f : files) EXPECT_EQ(add_to_open_queue(f, 0), 0);
    if (read_ahead) {
      read_first_queued_drawing_ahead();
      EXPECT_TRUE(read_ahead_held());
    }
    // The delay: the read (mostly) ends before what happens in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    during_the_delay();
    o.boxes.push_back(g_boxes);
    o.traces.push_back(untimed(trace.take()));
    for (int tick = 0; tick < 8 && open_queue.count > 0; ++tick) {
      g_boxes.clear();
      open_next_queued_file();
      o.boxes.push_back(g_boxes);
      o.traces.push_back(untimed(trace.take()));
      o.pictures.push_back(picture());
    }
    EXPECT_EQ(open_queue.count, 0);
    EXPECT_FALSE(read_ahead_held());
    o.taken = read_aheads_taken() - taken;
    env.tear_down();
    return o;
  }

  // A copy of a corpus drawing (its first BYTES bytes when not 0).
  std::string copy(const std::string& from, const std::string& name, size_t bytes = 0) {
    std::string data = whole_file(std::string(VT_TESTDATA) + "/corpus/" + from);
    if (bytes != 0) data.resize(bytes);
    return tmp_.write("drawings/" + name, data);
  }

  TempDir tmp_;
  MessageBoxHook kept_hook_ = nullptr;
  int32_t kept_black_white_ = 0;
};

TEST_F(OpenQueueReadAhead, EachOpenShowsWhatItShowsWhenTheFileIsReadOnTheSpot) {
  const std::string text = copy("dxf/ezdxf__text.dxf", "text.dxf");
  const std::string colors = copy("dxf/ezdxf__colors.dxf", "colors.dxf");
  const std::string dwg = copy("dwg/acadsharp__sample_AC1014.dwg", "sample.dwg");
  const std::string recover = copy("dxf/ezdxf__recover01.dxf", "recover01.dxf");
  const std::string cut = copy("dwg/acadsharp__sample_AC1014.dwg", "cut.dwg", 500000);
  // Another drawing of the same size, written over the queued one.
  std::string other = whole_file(colors);
  other.resize(fs::file_size(text), '\n');

  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::function<void()> during_the_delay;
    int32_t taken;
  };
  const auto nothing = [] {};
  const std::vector<Case> cases = {
      {"DXF", {text}, nothing, 1},
      {"DWG", {dwg}, nothing, 1},
      {"DXF with parts skipped", {recover}, nothing, 1},
      {"DWG cut short", {cut}, nothing, 1},
      {"several drawings, the first read ahead", {colors, dwg, text}, nothing, 1},
      // A later start hands its drawing over: it joins the queue behind.
      {"a later start's drawing queued behind", {text}, [&] { add_to_open_queue(dwg, 0); }, 1},
      {"deleted", {text}, [&] { fs::remove(text); }, 0},
      {"rewritten in place",
       {text},
       [&] {
         std::fstream f(text, std::ios::in | std::ios::out | std::ios::binary);
         f.write(other.data(), std::streamsize(other.size()));
       },
       0},
  };
  // The first open of a process sets up what later opens find made.
  run({colors}, false, nothing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string first = c.files.front(), before = whole_file(first);
    auto as_queued = [&] {
      std::ofstream(first, std::ios::binary) << before;
      // Its change time behind the clock's tick, as for a file not just written.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    as_queued();
    const Opens ahead = run(c.files, true, c.during_the_delay);
    as_queued();
    const Opens on_the_spot = run(c.files, false, c.during_the_delay);
    EXPECT_EQ(ahead.taken, c.taken);
    EXPECT_EQ(on_the_spot.taken, 0);
    EXPECT_EQ(ahead.boxes, on_the_spot.boxes);
    EXPECT_EQ(ahead.traces, on_the_spot.traces);
    ASSERT_GE(ahead.pictures.size(), c.files.size());
    ASSERT_EQ(ahead.pictures.size(), on_the_spot.pictures.size());
    for (size_t i = 0; i < ahead.pictures.size(); ++i) {
      EXPECT_FALSE(ahead.pictures[i].isNull());
      EXPECT_TRUE(ahead.pictures[i] == on_the_spot.pictures[i]) << "the picture after open " << i + 1;
    }
  }
}

}  // namespace
