// Values of ASCII DXF files: numbers in every form a writer may use read to the
// correctly rounded double, and lines read alike wherever they fall against
// the file's page ends and whatever line ends they have.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "dwgkit/drawing.h"
#include "dwgkit/kit.h"
#include "dwgkit/paged_file.h"

namespace dwgkit {
namespace {

// A drawing of one circle whose centre x (group 10) and radius (group 40)
// are written as given, after a comment of `padding` characters.
std::string circle_dxf(const std::string& x, const std::string& radius, size_t padding = 0,
                       std::string_view line_end = "\n") {
  const std::vector<std::string> lines = {
      "0", "SECTION", "2", "ENTITIES", "999", std::string(padding, 'c'), "0", "CIRCLE", "8", "0",
      "10", x, "20", "2", "40", radius, "0", "ENDSEC", "0", "EOF"};
  std::string out;
  for (const std::string& l : lines) out += l + std::string(line_end);
  return out;
}

struct Circle {
  bool read = false;
  double x = 0, radius = 0;
};

Circle read_circle(const std::string& bytes) {
  LoadResult r = load_memory(bytes.data(), bytes.size(), "circle.dxf");
  Circle c;
  if (!r.drawing || r.drawing->model_space() == nullptr) return c;
  for (uint32_t i : r.drawing->model_space()->entities) {
    const Record& e = r.drawing->at(i);
    if (e.kind != Kind::Circle) continue;
    c.read = true;
    c.x = e.point(10).x;
    c.radius = e.real(40);
  }
  return c;
}

// The value the general parser gives for the text (blanks and a plus sign
// taken off first, as the reader does).
double general_value(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

TEST(DxfValues, NumbersReadToTheCorrectlyRoundedValueInEveryForm) {
  // 0.3, 4.35 and 2.675 are among the values that a product with a power
  // of ten's reciprocal rounds wrongly.
  const char* forms[] = {"0.1",   "0.3",     "0.30000000000000004", "4.35",  "-2.675", "  7.25  ",
                         "5.",    ".5",      "-.5",                 "-0",    "-0.0",   "123456789012345",
                         "1234567890.12345", "0.000000000000001",   "1234567890123456", "9007199254740993",
                         "+3.5",  "\t4.5",   "1e3",                 "2.5E-2", "1.7976931348623157e308",
                         "00012.500"};
  for (const char* form : forms) {
    const Circle c = read_circle(circle_dxf(form, form));
    ASSERT_TRUE(c.read) << form;
    const double want = general_value(form);
    EXPECT_EQ(c.x, want) << form;
    EXPECT_EQ(c.radius, want) << form;
    EXPECT_EQ(std::signbit(c.radius), std::signbit(want)) << form;
  }
}

TEST(DxfValues, LinesReadAlikeAcrossPageEndsWithEveryLineEnd) {
  // The comment's length moves the circle's lines over the first page end
  // one character at a time, so that a code line, a value line and a
  // two-character line end are each cut by it.
  for (std::string_view line_end : {"\n", "\r\n", "\r", "\n\r"}) {
    for (size_t padding = size_t(kPageSize) - 80; padding < size_t(kPageSize) - 10; ++padding) {
      const Circle c = read_circle(circle_dxf("-1234.0625", "17.5", padding, line_end));
      ASSERT_TRUE(c.read) << padding;
      EXPECT_EQ(c.x, -1234.0625) << padding;
      EXPECT_EQ(c.radius, 17.5) << padding;
    }
  }
}

}  // namespace
// A LINE's point groups in the orders writers have used: each point's x,
// y and z are its own however the two points' groups interleave. A y or z
// that belongs to no lone x stays a group of its own.
TEST(DxfValues, PointGroupsInterleavedByOldWritersKeepTheirCoordinates) {
  struct Case {
    const char* groups;
    Point3 start, end;
    bool has_z;
    const char* stray;  // a group left on its own, or ""
  };
  const Case cases[] = {
      {"10|1|11|2|20|3|21|4|30|5|31|6", {1, 3, 5}, {2, 4, 6}, true, ""},
      {"10|1|20|3|30|5|11|2|21|4|31|6", {1, 3, 5}, {2, 4, 6}, true, ""},
      {"10|1|11|2|20|3|21|4", {1, 3, 0}, {2, 4, 0}, false, ""},
      {"11|2|10|1|21|4|20|3|31|6|30|5", {1, 3, 5}, {2, 4, 6}, true, ""},
      {"10|1|11|2|39|7|20|3|21|4", {1, 3, 0}, {2, 4, 0}, false, ""},
      {"10|1|20|3|11|2|21|4|30|5", {1, 3, 0}, {2, 4, 0}, false, "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groups);
    std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n";
    for (char ch : std::string(c.groups)) text += ch == '|' ? '\n' : ch;
    text += "\n0\nENDSEC\n0\nEOF\n";
    LoadResult r = load_memory(text.data(), text.size(), "line.dxf");
    ASSERT_TRUE(r.drawing);
    const Record* line = nullptr;
    for (uint32_t i : r.drawing->model_space()->entities)
      if (r.drawing->at(i).kind == Kind::Line) line = &r.drawing->at(i);
    ASSERT_NE(line, nullptr);
    const Record& e = *line;
    for (const auto& [code, want] : {std::pair{10, c.start}, {11, c.end}}) {
      const Group* g = e.find(code);
      ASSERT_NE(g, nullptr) << code;
      EXPECT_EQ(g->point[0], want.x) << code;
      EXPECT_EQ(g->point[1], want.y) << code;
      EXPECT_EQ(g->point[2], want.z) << code;
      EXPECT_EQ(g->has_z, c.has_z) << code;
    }
    for (int code : {20, 21, 30, 31})
      EXPECT_EQ(e.find(code) != nullptr, std::to_string(code) == c.stray) << code;
  }
}

}  // namespace dwgkit
