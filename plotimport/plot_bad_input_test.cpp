// Damaged and hostile plot and point files: each opens to a drawing or is
// refused with one of the reader's messages; none crashes, hangs or reads or
// writes a table past its end (the sanitizers of the test build watch that).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "documents/open_document.h"
#include "documents/session_list.h"
#include "plotimport/testing/plot_read_fixture.h"

namespace {


// Binary mode keeps the bytes as they are on disk, so a cut place counts real file bytes. A file
// that cannot be opened gives an empty string rather than an error.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ten places to cut a file: seven spread over it and three just inside the
// first encoded polyline, label and escape sequence (or spread further where
// the file has none).
std::vector<size_t> cut_places(const std::string& bytes) {
  std::vector<size_t> places;
  // Eighths of the size, the whole file left out: 800 bytes give cuts at 100, 200 and so on up to
  // 700.
  for (size_t i = 1; i <= 7; ++i) places.push_back(bytes.size() * i / 8);
  size_t spread = 0;
  for (const std::string& mark : {std::string("PE"), std::string("LB"), kEsc}) {
    const size_t at = bytes.find(mark);
    // The cut falls three bytes after the mark's start, and only where that is still short of the
    // file's end. Otherwise a ninth of the size is used, and spread moves on only then: a 900-byte
    // file with none of the marks is cut at 100, 200 and 300.
    places.push_back(at != std::string::npos && at + 3 < bytes.size() ? at + 3 : bytes.size() * (++spread) / 9);
  }
  return places;
}

// Holds the check that the hostile-file tests share, so that a case passes whether the reader
// draws or refuses it, but not when it refuses silently or leaves a drawing behind.
class PlotBadInputTest : public PlotReadTest {
 protected:
  // Opens the bytes; the open either gives a drawing or shows a message.
  void expect_drawing_or_message(const std::string& name, const std::string& bytes) {
    // Starts from an empty session list; a drawing left by the case before would be counted as
    // this one's.
    session_list = SessionList{};
    reset_fake_dialogs();
    // Taken after the reset and before the open, so that growth in the count can only come from
    // this file.
    const size_t shown_before = ScopedBoxRecorder::requests().size();
    const int32_t status = open(name, bytes);
    if (status == 0) {
      // At least one, not exactly one: a plot with several pages puts a drawing in the list for
      // each sheet kept.
      EXPECT_GE(session_list.hist_count, 1) << name;
    } else {
      EXPECT_EQ(session_list.hist_count, 0) << name;
      // Either channel will do: the reader may refuse through the message window or through a
      // message box.
      EXPECT_TRUE(!message_window_texts().empty() || ScopedBoxRecorder::requests().size() > shown_before)
          << name << ": refused without a message";
    }
  }
};

TEST_F(PlotBadInputTest, CutPlotsOpenOrAreRefusedWithAMessage) {
  std::vector<std::filesystem::path> plots;
  for (const char* folder : {"/corpus/hpgl", "/plot"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VT_TESTDATA) + folder))
      plots.push_back(entry.path());
  // Directory order is unspecified; sorting gives the same sequence of cases in each run.
  std::sort(plots.begin(), plots.end());
  // Without this floor, missing or emptied test folders would let the loop below pass with little
  // or nothing checked.
  ASSERT_GE(plots.size(), 9u);
  for (const auto& plot : plots) {
    const std::string bytes = file_bytes(plot);
    for (size_t cut : cut_places(bytes)) {
      SCOPED_TRACE(plot.filename().string() + " cut at " + std::to_string(cut));
      expect_drawing_or_message("cut.plt", bytes.substr(0, cut));
    }
  }
}

TEST_F(PlotBadInputTest, HostilePlotsOpenOrAreRefusedWithAMessage) {
  // A fixed seed makes the noise the same in each run, so a failing case can be repeated.
  std::mt19937 random(116);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = char(random() & 0xff);
  // A valid start of 32 bytes, so that the damage after it meets a reader already drawing. With
  // the noise appended, the file is also longer than the reader's 65,536-byte buffer and needs a
  // refill.
  const std::string stroke = "IN;SP1;PU0,0;PD400,0,400,400;PU;";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"64 KB of random bytes", noise},
      {"random bytes after a stroke", stroke + noise},
      {"a 600-digit number", stroke + "PD" + std::string(600, '7') + ",1;"},
      {"PE numbers of 20 digits", stroke + "PE" + std::string(40, '\x7e') + std::string(19, '\x7e') + "\xbf;"},
      {"pens, colours and widths out of range", stroke + "SP100000;PC99999,1,2,3;PW1,-5;NP0;PD0,0;"},
      {"fill and line settings out of range", stroke + "RF1,100000,100000;FT11,999;LT50;UL20,1;RA100,100;"},
      {"a label without terminator at the end", stroke + "DT;LB" + std::string(5000, 'x')},
      {"an endless raster block", stroke + kEsc + "%0A" + kEsc + "*b999999999W" + std::string(1000, 'r')},
      {"a PJL line of 10,000 characters",
       kEsc + "%-12345X@PJL SET " + std::string(10000, 'J') + "\r\n@PJL ENTER LANGUAGE=HPGL2\r\n" + stroke},
      {"huge scaling points and a huge hatch spacing",
       "IN;IP0,0,1000000000,1000000000;SC0,0.002,0,0.002;FT3,1000000000;RA0.001,0.001;" + stroke},
      {"escape sequences cut short", stroke + kEsc + "%0A" + kEsc + "&l1o2"},
      {"a combined sequence of endless parameters", stroke + kEsc + "%0A" + kEsc + "*p" + [] {
         std::string s;
         // 5,000 rounds of two characters make 10,000 bytes of parameters with no closing capital
         // letter.
         for (int i = 0; i < 5000; ++i) s += "1x";
         return s;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_drawing_or_message("bad.plt", c.bytes);
  }
}

TEST_F(PlotBadInputTest, ACutPlotIsDrawnUpToTheCutAndTellsWhereItStopped) {
  // The length matters: the expected places below count from it. A command appended to it begins
  // at byte 35, and the encoded polyline gives 37 because no step is complete after its two
  // letters.
  const std::string stroke = "IN;SP1;PU0,0;PD4000,0,4000,4000;PU;";  // 35 bytes
  struct Case {
    const char* what;
    std::string bytes;
    int64_t at;  // where the cut command began (in an encoded polyline: its last whole step ended); -1: whole
  } cases[] = {
      {"a label without its end", stroke + "LBHello", 35},
      {"half a coordinate pair", stroke + "PD100,100,200", 35},
      {"a number cut at the end of the file", stroke + "PA100,12", 35},
      {"a separator with nothing after it", stroke + "PA100,", 35},
      {"one letter of a mnemonic", stroke + "P", 35},
      {"an encoded polyline cut in a number", stroke + "PE<=?@", 37},
      {"an escape sequence cut short", stroke + kEsc + ".", 35},
      {"whole", stroke + "SP0;", -1},
      {"whole, with a line break after the last number", stroke + "PA100,12\n", -1},
      {"whole, a last command without terminator", stroke + "SP0", -1},
      {"whole, a closed label", stroke + "LBHello\x03", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session_list = SessionList{};
    // The recorder is not emptied between cases, so the checks below compare with this count.
    const size_t boxes = ScopedBoxRecorder::requests().size();
    ASSERT_EQ(open("cut.plt", c.bytes), 0) << "what came before the cut is drawn";
    // Lines and curves are added up because a run of two points is stored as a line and a longer
    // one as a curve.
    EXPECT_GE(lines() + curves(), 1);
    EXPECT_EQ(plot_input_cut_at(), c.at);
    EXPECT_EQ(last_open_incomplete(), c.at >= 0 ? 1 : 0);
    // A whole plot must open without any new box, and there is no message text to compare.
    if (c.at < 0) {
      EXPECT_EQ(ScopedBoxRecorder::requests().size(), boxes);
      continue;
    }
    // An assertion, not an expectation: back() below needs a recorded box, and it must be the one
    // from this open.
    ASSERT_EQ(ScopedBoxRecorder::requests().size(), boxes + 1);
    EXPECT_EQ(ScopedBoxRecorder::requests().back().text,
              tmp_.file("plots/cut.plt") + " ends in the middle of a command at byte " + std::to_string(c.at) +
                  "; the plot is drawn up to there.");
  }
}

TEST_F(PlotBadInputTest, HostilePointFilesOpenOrAreRefusedWithAMessage) {
  std::string wide_header;
  // Builds c0,c1 and so on up to c999, with no comma before the first; the data row under it has
  // just three fields.
  for (int i = 0; i < 1000; ++i) wide_header += (i == 0 ? "" : ",") + std::string("c") + std::to_string(i);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"nan.csv", "x,y,z\nnan,1,2\n1,2,3\n"},
      {"inf.xyz", "inf,1\n1,2\n"},
      {"huge.xyz", "1e999,2,3\n1,2,3\n"},
      {"count.bln", "2000000000,0\n1,2\n3,4\n"},
      {"identifier.csv", "id,x,y\n123456789012345678901234567890,1,2\n2,3,4\n"},
      {"long_line.xyz", std::string(100000, '1') + "\n1,2,3\n"},
      {"wide_header.csv", wide_header + "\n" + std::string("1,2,3\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case keeps its own file name, since the formats differ by extension, unlike the plot
    // tests, which reuse one name.
    expect_drawing_or_message(c.name, c.bytes);
  }
}

}  // namespace
