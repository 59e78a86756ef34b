// Values of ASCII DXF files: numbers in every form a writer may use read to the
// correctly rounded double, and lines read alike wherever they fall against
// the file's page ends and whatever line ends they have.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
// What a circle's number groups came to: the y and z of its centre (read as
// the coordinates of a point), its radius (a real), group 71 (a whole
// number) and group 290 (a flag), with the warnings of the load.
struct Numbers {
  bool read = false;
  double y = 0, z = 0, radius = 0;
  int64_t whole = 0, flag = 0;
  std::vector<std::string> warnings;
  // The same bits (a bad value may leave a NaN).
  bool operator==(const Numbers& o) const {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    return read == o.read && bits(y) == bits(o.y) && bits(z) == bits(o.z) && bits(radius) == bits(o.radius) &&
           whole == o.whole && flag == o.flag && warnings == o.warnings;
  }
};

Numbers read_numbers(const std::string& form, size_t padding, std::string_view line_end) {
  const std::vector<std::string> lines = {"0",  "SECTION", "2",  "ENTITIES", "999", std::string(padding, 'c'),
                                          "0",  "CIRCLE",  "8",  "0",        "10",  "1",
                                          "20", form,      "30", form,       "40",  form,
                                          "71", form,      "290", form,      "0",   "ENDSEC",
                                          "0",  "EOF"};
  std::string bytes;
  for (const std::string& l : lines) bytes += l + std::string(line_end);
  LoadResult r = load_memory(bytes.data(), bytes.size(), "numbers.dxf");
  Numbers n;
  if (!r.drawing) return n;
  for (const Warning& w : r.drawing->warnings) n.warnings.push_back(w.text);
  for (uint32_t i : r.drawing->model_space()->entities) {
    const Record& e = r.drawing->at(i);
    if (e.kind != Kind::Circle) continue;
    n.read = true;
    n.y = e.point(10).y;
    n.z = e.point(10).z;
    n.radius = e.real(40);
    n.whole = e.integer(71);
    n.flag = e.integer(290);
  }
  return n;
}

// The value strtod gives for the whole text (blanks around it allowed);
// false for a text that is no finite decimal number.
bool strtod_value(const std::string& text, double& out) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos || text.compare(b, 2, "0x") == 0 || text.compare(b, 3, "-0x") == 0 ||
      text.compare(b, 3, "+0x") == 0)
    return false;
  errno = 0;
  char* stop = nullptr;
  out = std::strtod(text.c_str(), &stop);
  if (stop == text.c_str() + b || errno == ERANGE || !std::isfinite(out)) return false;
  return std::string_view(stop).find_first_not_of(" \t") == std::string_view::npos;
}

// Every form of number a writer may use gives the same groups and warnings
// whether its lines lie inside a page of the file (read straight from the
// page) or across a page end (read line by line), with every line end, and
// the values strtod gives: reals as they are, whole numbers as written or
// cut from a real, anything else a bad value (0) with a warning.
TEST(DxfValues, EveryFormReadsAlikeInAPageAndAcrossItsEndAsStrtodReadsIt) {
  const char* forms[] = {
      "0", "7", "-7", "+7", "  12", "12  ", "\t3", "-0", "0.5", "-.25", ".5", "5.", "-5.", "1.", "007.500",
      "123456789012345", "-123456789012345", "1234567.89012345", "0.000000000000001", "1234567890123456",
      "12345678.9012345678", "9007199254740993", "1e3", "-2.5E-2", "1e300", "1e-300", "1.7976931348623157e308",
      "1e309", "", " ", ".", "-", "+", "1.2.3", "1e", "--1", "0x10", "12a", "nan", "inf", "4 5", "3.75",
      "99999", "-32769", "2147483648"};
  for (std::string_view line_end : {"\n", "\r\n", "\r", "\n\r"}) {
    for (const char* form : forms) {
      SCOPED_TRACE(testing::Message() << "'" << form << "' line end " << line_end.size());
      const Numbers inside = read_numbers(form, 100, line_end);
      ASSERT_TRUE(inside.read);
      double want = 0;
      const bool number = strtod_value(form, want);
      if (number) {
        EXPECT_EQ(inside.y, want);
        EXPECT_EQ(inside.z, want);
        EXPECT_EQ(inside.radius, want);
        EXPECT_EQ(std::signbit(inside.radius), std::signbit(want));
      }
      // A whole number as written, or a real within range cut to one.
      int64_t whole = 0;
      const std::string text = form;
      const size_t b = std::min(text.find_first_not_of(" \t"), text.size());
      const size_t digits = b + (text.compare(b, 1, "+") == 0 && text.compare(b, 2, "+-") != 0);
      const auto [stop, ec] = std::from_chars(text.data() + digits, text.data() + text.size(), whole);
      const bool integer = ec == std::errc() && text.find_first_not_of(" \t", size_t(stop - text.data())) == std::string::npos;
      const bool whole_read = integer || (number && std::fabs(want) <= 9.2e18);
      if (whole_read) {
        const int64_t want_whole = integer ? whole : int64_t(want);
        EXPECT_EQ(inside.whole, want_whole);
        EXPECT_EQ(inside.flag, want_whole != 0 ? 1 : 0);
      }
      // A warning for each bad value (three reals, two whole numbers).
      EXPECT_EQ(inside.warnings.size(), (number ? 0u : 3u) + (whole_read ? 0u : 2u));
      // The circle's number lines moved over the first page end a character
      // at a time (the page end cutting a two-byte line end too).
      if (line_end == "\r" || line_end == "\n\r") continue;
      // Before the comment 5 lines, 20 characters; after it 6 lines, 12
      // characters; then the number lines: 11 characters of codes.
      const size_t before = 32 + 12 * line_end.size();
      const size_t numbers = 11 + 5 * text.size() + 10 * line_end.size();
      for (size_t padding = size_t(kPageSize) - before - numbers - 2; padding < size_t(kPageSize) - before + 2; ++padding) {
        const Numbers across = read_numbers(form, padding, line_end);
        ASSERT_EQ(across, inside) << "padding " << padding;
      }
    }
  }
}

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

// Comments (999) among a record's groups are passed over wherever they
// stand: the record keeps the groups it has without them, whether its lines
// lie in a page of the file or across a page end.
TEST(DxfValues, CommentsAmongARecordsGroupsArePassedOver) {
  auto groups_of = [](const std::string& text) {
    LoadResult r = load_memory(text.data(), text.size(), "comments.dxf");
    std::vector<std::string> out;
    if (!r.drawing || r.drawing->model_space() == nullptr) return out;
    for (uint32_t i : r.drawing->model_space()->entities) {
      const Record& e = r.drawing->at(i);
      if (e.kind != Kind::Circle) continue;
      out.push_back("colour " + std::to_string(e.entity.colour));
      for (const Group& g : e.groups) {
        std::string value = g.type == ValueType::Text  ? std::string(e.text_of(g))
                            : g.type == ValueType::Point ? std::to_string(g.point[0]) + "," + std::to_string(g.point[1]) +
                                                              "," + std::to_string(g.point[2])
                                                        : std::to_string(group_real(g));
        out.push_back(std::to_string(g.code) + " " + value);
      }
    }
    return out;
  };
  const std::string plain = "8|0|62|3|10|1.5|20|2.5|30|3.5|40|17.25|71|4|1|label";
  const std::string commented =
      "999|a|8|0|999|b|62|3|999|c|10|1.5|999|d|20|2.5|999|e|30|3.5|999|f|40|17.25|999|g|71|4|999|h|1|label|999|i";
  auto file = [](const std::string& groups, size_t padding) {
    std::string text = "0\nSECTION\n2\nENTITIES\n999\n" + std::string(padding, 'c') + "\n0\nCIRCLE\n";
    for (char ch : groups) text += ch == '|' ? '\n' : ch;
    return text + "\n0\nENDSEC\n0\nEOF\n";
  };
  const std::vector<std::string> want = groups_of(file(plain, 10));
  ASSERT_EQ(want.size(), 5u);
  EXPECT_EQ(groups_of(file(commented, 10)), want);
  for (size_t padding = size_t(kPageSize) - 140; padding < size_t(kPageSize) - 10; ++padding)
    ASSERT_EQ(groups_of(file(commented, padding)), want) << "padding " << padding;
}

// Most tags are read in runs straight from the file's pages, the reader's
// place brought up to date only where a run ends. A long drawing of lines
// with a damaged tag now and then (a bad handle read in a run, a bad number
// read the general way, a y written in another form in the middle of a
// point) says where each damage lies by the line the file has it on, and
// the progress steps at every 4096th tag read (a record's closing 0 tag is
// read twice: it ends the record and is read again to start the next), at
// the file position behind that tag, as a count over the text gives them.
TEST(DxfValues, RunsOfPlainNumbersLeaveTheReaderWhereEachTagAloneWould) {
  std::vector<std::string> lines = {"0", "SECTION", "2", "ENTITIES"};
  std::vector<std::string> want_warnings;
  std::vector<std::string> xs;
  for (int i = 0; i < 3000; ++i) {
    const std::string x = std::to_string(i % 97) + "." + std::to_string(i % 10);
    xs.push_back(x);
    for (const char* l : {"0", "LINE", "8", "0"}) lines.push_back(l);
    if (i % 411 == 7) {
      want_warnings.push_back("Bad handle \"Z" + std::to_string(i) + "\" at line " + std::to_string(lines.size() + 1));
      lines.push_back("5");
      lines.push_back("Z" + std::to_string(i));
    }
    const bool exponent = i % 289 == 3;
    for (const std::string& l : {std::string("10"), x, std::string("20"), std::string(exponent ? "25e-1" : "2.5"),
                                 std::string("30"), std::string("0"), std::string("11"), std::string("7"),
                                 std::string("21"), std::string("0.25"), std::string("31"), std::string("1")})
      lines.push_back(l);
    if (i % 523 == 100) {
      want_warnings.push_back("Bad value \"4.5q\" for group 40 of a LINE at line " + std::to_string(lines.size() + 1));
      lines.push_back("40");
      lines.push_back("4.5q");
    }
  }
  for (const char* l : {"0", "ENDSEC", "0", "EOF"}) lines.push_back(l);
  std::string text;
  std::vector<int64_t> tag_ends;  // the file position behind each tag read, in the order read
  bool in_records = false;
  for (size_t k = 0; k < lines.size(); k += 2) {
    text += lines[k] + "\n" + lines[k + 1] + "\n";
    tag_ends.push_back(int64_t(text.size()));
    if (lines[k] != "0") continue;
    if (in_records) tag_ends.push_back(int64_t(text.size()));  // read again after its record
    in_records = lines[k + 1] == "LINE";
  }
  std::vector<int32_t> want_steps = {0};  // as the read begins
  for (size_t n = 4096; n <= tag_ends.size(); n += 4096) {
    const int32_t step = int32_t(tag_ends[n - 1] * 90 / int64_t(text.size()));
    if (want_steps.empty() || step > want_steps.back()) want_steps.push_back(step);
  }
  want_steps.push_back(100);
  ASSERT_GT(text.size(), size_t(16 * kPageSize));
  ASSERT_GE(want_steps.size(), 6u);

  std::vector<int32_t> steps;
  LoadResult r = load_memory(text.data(), text.size(), "runs.dxf", [&](int32_t p) { steps.push_back(p); });
  ASSERT_TRUE(r.drawing) << r.message;
  std::vector<std::string> warnings;
  for (const Warning& w : r.drawing->warnings)
    if (w.text.rfind("Bad", 0) == 0) warnings.push_back(w.text);
  EXPECT_EQ(warnings, want_warnings);
  EXPECT_EQ(steps, want_steps);
  size_t n = 0;
  for (uint32_t i : r.drawing->model_space()->entities) {
    const Record& e = r.drawing->at(i);
    if (e.kind != Kind::Line) continue;
    ASSERT_LT(n, xs.size());
    const Point3 start = e.point(10), end = e.point(11);
    EXPECT_EQ(start.x, general_value(xs[n])) << n;
    EXPECT_EQ(start.y, 2.5) << n;
    EXPECT_EQ(start.z, 0.0) << n;
    EXPECT_EQ(end.x, 7.0) << n;
    EXPECT_EQ(end.y, 0.25) << n;
    EXPECT_EQ(end.z, 1.0) << n;
    ++n;
  }
  EXPECT_EQ(n, xs.size());
}

// An entity's layer, line type and colour come in its first subclass (the
// only one of R12 files); the same codes in a later subclass, in a table
// record or after extended data are read as they always were: kept as
// groups, or (after extended data) ending it.
TEST(DxfValues, LayerLineTypeAndColourGoToTheEntityHeaderOnlyWhereTheyBelongToIt) {
  struct Case {
    const char* name;
    std::string groups;  // of the LINE, '|' for line ends
    const char* layer;
    const char* linetype;
    int colour;
    std::vector<std::string> kept;  // groups of codes 6, 8, 40 and 62 kept, in order
  };
  const std::vector<Case> cases = {
      {"R12", "8|A|6|DASHED|62|3|10|0|20|0|11|1|21|1|40|2.5", "A", "DASHED", 3, {"40 2.5"}},
      {"colour first", "62|250|8|B|10|0|20|0|11|1|21|1", "B", "ByLayer", 250, {}},
      {"second subclass",
       "100|AcDbEntity|8|A|62|5|100|AcDbLine|8|B|6|DOTTED|62|7|10|0|20|0|11|1|21|1",
       "A", "ByLayer", 5, {"8 B", "6 DOTTED", "62 7"}},
      {"after extended data", "8|A|10|0|20|0|11|1|21|1|1001|APP|1000|x|1070|4|8|C|62|2|40|1.5", "C", "ByLayer",
       2, {"40 1.5"}},
  };
  for (const Case& c : cases) {
    std::string text =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nL1\n70\n0\n62\n3\n6\nDASHED\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n";
    for (char ch : c.groups) text += ch == '|' ? '\n' : ch;
    text += "\n0\nENDSEC\n0\nEOF\n";
    LoadResult r = load_memory(text.data(), text.size(), "header.dxf");
    ASSERT_TRUE(r.drawing) << c.name << ": " << r.message;
    const Drawing& d = *r.drawing;
    const Record* table_layer = d.find_by_name(TableKind::Layer, "L1");
    ASSERT_NE(table_layer, nullptr) << c.name;
    EXPECT_EQ(table_layer->integer(62), 3) << c.name;
    EXPECT_EQ(table_layer->text(6), "DASHED") << c.name;
    const Record* line = nullptr;
    for (uint32_t i : d.model_space()->entities)
      if (d.at(i).kind == Kind::Line) line = &d.at(i);
    ASSERT_NE(line, nullptr) << c.name;
    EXPECT_EQ(d.seek(TableKind::Layer, line->entity.layer)->name(), c.layer) << c.name;
    EXPECT_EQ(d.seek(TableKind::LType, line->entity.linetype)->name(), c.linetype) << c.name;
    EXPECT_EQ(line->entity.colour, c.colour) << c.name;
    std::vector<std::string> kept;
    for (const Group& g : line->groups) {
      if (g.code == 6 || g.code == 8) kept.push_back(std::to_string(g.code) + " " + std::string(line->text_of(g)));
      if (g.code == 62) kept.push_back("62 " + std::to_string(g.integer));
      if (g.code == 40) kept.push_back("40 " + std::to_string(g.real).substr(0, 3));
    }
    EXPECT_EQ(kept, c.kept) << c.name;
    const Point3 end = line->point(11);
    EXPECT_EQ(end.x, 1.0) << c.name;
    EXPECT_EQ(end.y, 1.0) << c.name;
  }
}

}  // namespace dwgkit
