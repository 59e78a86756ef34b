// A drawing read ahead on a thread of its own and taken by the open of its
// file gives what a read on the spot gives: the same drawing record for
// record, the same load progress, the same messages and status; a file that
// changed after the read began, another file, or a read dropped while it runs
// leaves the open reading as it always did.
#include "dwgread/read_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "dwgkit/testing/compare.h"
#include "dwgread/testing/reader_fixture.h"

namespace {

namespace fs = std::filesystem;

// What an open of the reader drawing gives, as the user and the import see it.
struct Opened {
  int32_t status = 0;
  std::vector<std::string> calls;  // progress shown, in order
  std::string trace;               // messages (boxes are trace lines here)
  std::unique_ptr<dwgkit::Drawing> drawing;
  std::vector<std::string> warnings;
};

class ReadAhead : public ReaderTest {
 protected:
  void TearDown() override {
    drop_read_ahead();
    ReaderTest::TearDown();
  }

  Opened open_reader(const std::string& path) {
    reader_fakes = ReaderFakes{};
    trace_.take();
    Opened o;
    o.status = open(path);
    o.calls = reader_fakes.log;
    o.trace = trace_.take();
    o.drawing = std::move(kit_session.drawing);
    if (o.drawing)
      for (const dwgkit::Warning& w : o.drawing->warnings) o.warnings.push_back(w.text);
    end_kit_session();
    return o;
  }

  // The two opens agree in everything the user and the import see.
  static void expect_same(const Opened& on_the_spot, const Opened& ahead) {
    EXPECT_EQ(ahead.status, on_the_spot.status);
    EXPECT_EQ(ahead.calls, on_the_spot.calls);
    EXPECT_EQ(ahead.trace, on_the_spot.trace);
    EXPECT_EQ(ahead.warnings, on_the_spot.warnings);
    ASSERT_EQ(ahead.drawing == nullptr, on_the_spot.drawing == nullptr);
    if (!ahead.drawing) return;
    for (const dwgkit::Difference& d : dwgkit::DrawingComparer(*on_the_spot.drawing, *ahead.drawing).run())
      ADD_FAILURE() << d.category << ": " << d.detail;
  }

  // A copy of FROM's first BYTES bytes (all when 0) under NAME, left long
  // enough that its change time lies behind the clock's current tick.
  std::string copy(const std::string& from, const std::string& name, size_t bytes = 0) {
    std::ifstream in(from, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes != 0) data.resize(bytes);
    const std::string path = tmp_.write(name, data);
    settle();
    return path;
  }
  static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
};

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A DXF of N lines, each a few hundred bytes: long enough to read that a
// change or a drop lands in the middle of the read.
std::string lines_dxf(int n, int shift) {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < n; ++i) {
    const std::string x = std::to_string(1000 + (i + shift) % 9000);
    s += "0\nLINE\n8\n0\n10\n" + x + ".5\n20\n2000.25\n30\n0.0\n11\n" + x + ".75\n21\n3000.5\n31\n0.0\n";
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

TEST_F(ReadAhead, TheOpenTakesTheReadAndGivesWhatAReadOnTheSpotGives) {
  const std::string dwg = corpus_file("dwg/acadsharp__sample_AC1014.dwg");
  const size_t dwg_size = fs::file_size(dwg);
  struct Case {
    const char* what;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"DXF", copy(corpus_file("dxf/ezdxf__text.dxf"), "text.dxf")},
      {"DXF with parts skipped", copy(corpus_file("dxf/ezdxf__recover01.dxf"), "recover01.dxf")},
      {"binary DXF", copy(corpus_file("dxf/ezdxf__bin_dxf_r2000.dxf"), "bin.dxf")},
      {"DWG R14", copy(dwg, "r14.dwg")},
      {"DWG 2004", copy(corpus_file("dwg/acadsharp__sample_AC1018.dwg"), "r2004.dwg")},
      {"DWG cut short", copy(dwg, "cut.dwg", dwg_size * 2 / 5)},
      {"DWG cut after its header", copy(dwg, "cut_header.dwg", 1500)},
      {"DXF cut in an entity", copy(corpus_file("dxf/acadsharp__sample_AC1015_ascii.dxf"), "cut.dxf", 300000)},
      {"not a drawing", (tmp_.write("words.dxf", "nothing but words\n"), settle(), tmp_.file("words.dxf"))},
      {"empty", (tmp_.write("empty.dwg", ""), settle(), tmp_.file("empty.dwg"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Opened on_the_spot = open_reader(c.path);
    const int32_t taken = read_aheads_taken();
    read_reader_drawing_ahead(c.path);
    ASSERT_TRUE(read_ahead_held());
    const Opened ahead = open_reader(c.path);
    EXPECT_EQ(read_aheads_taken(), taken + 1);
    EXPECT_FALSE(read_ahead_held());
    expect_same(on_the_spot, ahead);
  }
}

TEST_F(ReadAhead, AFileChangedAfterTheReadBeganIsReadAgainAsItIsNow) {
  const int n = 20000;
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
  };
  const std::vector<Case> cases = {
      {"rewritten in place, same size",
       [&](const std::string& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         const std::string other = lines_dxf(n, 1);
         f.write(other.data(), std::streamsize(other.size()));
       }},
      {"replaced by a renamed file of the same bytes",
       [&](const std::string& p) {
         const std::string next = p + ".new";
         std::ofstream(next, std::ios::binary) << file_bytes(p);
         fs::rename(next, p);
       }},
      {"modification time put back by its writer",
       [&](const std::string& p) {
         struct stat st {};
         ::stat(p.c_str(), &st);
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         const std::string other = lines_dxf(n, 2);
         f.write(other.data(), std::streamsize(other.size()));
         f.close();
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ::utimensat(AT_FDCWD, p.c_str(), times, 0);
       }},
      {"grown", [&](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "999\n"; }},
      {"deleted", [&](const std::string& p) { fs::remove(p); }},
  };
  for (const bool wait_for_the_read : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (wait_for_the_read ? ", after the read" : ", during the read"));
      const std::string path = tmp_.write("lines.dxf", lines_dxf(n, 0));
      settle();
      const int32_t taken = read_aheads_taken();
      read_reader_drawing_ahead(path);
      ASSERT_TRUE(read_ahead_held());
      if (wait_for_the_read) std::this_thread::sleep_for(std::chrono::milliseconds(300));
      c.change(path);
      const Opened ahead = open_reader(path);
      EXPECT_EQ(read_aheads_taken(), taken);
      EXPECT_FALSE(read_ahead_held());
      const Opened now = open_reader(path);
      expect_same(now, ahead);
    }
  }
}

// Stamps of one clock tick: where the file system stamps changes with the
// clock's coarse tick, a file written and rewritten within one tick keeps
// its change time, so a file changed in the tick its read would begin in is
// not read ahead. Tried many times, the rewrite soon falls within the tick of
// the first write.
TEST_F(ReadAhead, AFileRewrittenWithinTheClockTickOfItsLastChangeIsNeverServedStale) {
  const std::string first = lines_dxf(50, 0), second = lines_dxf(50, 7);
  ASSERT_EQ(first.size(), second.size());
  for (int i = 0; i < 200; ++i) {
    const std::string path = tmp_.write("quick.dxf", first);
    read_reader_drawing_ahead(path);
    std::this_thread::sleep_for(std::chrono::microseconds(1500));  // the read has mostly ended
    {
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      f.write(second.data(), std::streamsize(second.size()));
    }
    const Opened ahead = open_reader(path);
    ASSERT_NE(ahead.drawing, nullptr);
    const dwgkit::Record* line = nullptr;
    dwgkit::EntityWalk walk(*ahead.drawing, *ahead.drawing->model_space());
    for (const dwgkit::Record* r = walk.next(); r != nullptr; r = walk.next())
      if (r->type == "LINE") {
        line = r;
        break;
      }
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->point(10).x, 1007.5) << "the read of the file as first written was taken, round " << i;
  }
}

TEST_F(ReadAhead, AReadOfAnotherFileWaitsForItsOwnOpen) {
  const std::string a = copy(corpus_file("dxf/ezdxf__colors.dxf"), "a.dxf");
  const std::string b = copy(corpus_file("dxf/ezdxf__text.dxf"), "b.dxf");
  const Opened b_on_the_spot = open_reader(b);
  const Opened a_on_the_spot = open_reader(a);
  const int32_t taken = read_aheads_taken();
  read_reader_drawing_ahead(a);
  expect_same(b_on_the_spot, open_reader(b));
  EXPECT_EQ(read_aheads_taken(), taken);
  EXPECT_TRUE(read_ahead_held());
  expect_same(a_on_the_spot, open_reader(a));
  EXPECT_EQ(read_aheads_taken(), taken + 1);
}

TEST_F(ReadAhead, ADroppedReadEndsItsThreadAndTheOpenReadsTheFileItself) {
  const std::string path = tmp_.write("lines.dxf", lines_dxf(30000, 0));
  settle();
  const Opened on_the_spot = open_reader(path);
  const int32_t taken = read_aheads_taken();
  // Dropped at once, after a while and after its end; a new read in place of
  // a running one.
  for (const int ms : {0, 1, 5, 20, 80, 400}) {
    read_reader_drawing_ahead(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (ms == 5) read_reader_drawing_ahead(path);
    drop_read_ahead();
    EXPECT_FALSE(read_ahead_held()) << ms;
  }
  expect_same(on_the_spot, open_reader(path));
  EXPECT_EQ(read_aheads_taken(), taken);
}

TEST_F(ReadAhead, NothingIsReadAheadOfAFolderOrAMissingFile) {
  read_reader_drawing_ahead(tmp_.file("missing.dxf"));
  EXPECT_FALSE(read_ahead_held());
  fs::create_directories(tmp_.file("folder.dxf"));
  read_reader_drawing_ahead(tmp_.file("folder.dxf"));
  EXPECT_FALSE(read_ahead_held());
}

}  // namespace
