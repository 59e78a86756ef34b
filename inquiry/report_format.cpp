// Report pieces: numbers under the units preference, labels, and report
// lines composed field by field.
#include "inquiry/report_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "documents/value_format.h"
#include "runtime/engine_messages.h"
#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/text_length.h"
#include "runtime/upcalls.h"

namespace {

// Turns numbers and string-table texts into fields and places them one after another on a report
// line. FORMAT_VAL and CSTR_NC deliver a blank-padded text with its used length, and ReportLine
// copies that much to its current column. The characters live in one shared work line while a
// ReportLine holds just the column, so a line must be printed before the next ReportLine is
// constructed.
constexpr int32_t kFormattedSlot = 4;
constexpr int32_t kOrientationAngles = 2789;
constexpr int32_t kLabelWidth = 40;
// A printed line holds at most this many characters.
constexpr int32_t kLineRoom = 255;
// Angles of 0, 0 and 0.00005 print nothing, but 30, 0 and 0.00005 print all three, since the third
// has its own smaller limit.
constexpr double kNoAngle = 0.0001, kNoThirdAngle = 1e-6;

TextRef work_line() { return XJCPST.line.ref(); }

}  // namespace

void FORMAT_VAL(double& value, TextRef text, int32_t& nlen, int32_t& mode, int32_t& strip) {
  // Has to run first: it leaves the formatted text in the string slot that is read below.
  format_coordinate(value, mode, strip);
  int32_t slot = kFormattedSlot, n = text.size();
  text.fill_blank();
  RETRIEVE_C_STRING(slot, text, n);
  STRIP(text, n, nlen);
}

void CSTR_NC(int32_t& id, TextRef text, int32_t& n, int32_t& nlen) {
  text.fill_blank();
  LOAD_CSTR(id, text);
  STRIP(text, n, nlen);
}

void CSTR2_NC(int32_t& id1, int32_t& id2, TextRef text, int32_t& n, int32_t& nlen) {
  int32_t a = 0, b = 0;
  CSTR_NC(id1, text, n, a);
  // The second text needs its own buffer because CSTR_NC blanks its whole target, which would
  // erase the first.
  FixedText<256> second;
  CSTR_NC(id2, second, n, b);
  // With a text of 40 and a first part of 30, at most 10 characters of the second are copied.
  const int32_t room = std::max(0, std::min(b, text.size() - a));
  text.sub(a + 1, room).assign(second.ref().prefix(room));
  nlen = a + b;
}

void PRT_PLANAR_ANGLES(double& a1, double& a2, double& a3) {
  if (std::fabs(a1) < kNoAngle && std::fabs(a2) < kNoAngle && std::fabs(a3) < kNoAngle) return;
  ReportLine line;
  // Mode 2 keeps angles decimal even under architectural units.
  line.blanks(1).label(kOrientationAngles).blanks(3).value(a1, 2, 0).text("   ").value(a2, 2, 0);
  if (std::fabs(a3) >= kNoThirdAngle) line.text("   ").value(a3, 2, 0);
  line.print();
}

void CPRINT_BLANK_LINE() {
  ReportLine line;
  line.print();
}

// Blanking here discards whatever an earlier line left in the shared buffer.
ReportLine::ReportLine() { work_line().fill_blank(); }

ReportLine& ReportLine::blanks(int32_t n) {
  // Moving the column is enough, as the constructor has already blanked the line. A negative n
  // counts as 0.
  column_ = std::min(kLineRoom, column_ + std::max(0, n));
  return *this;
}

ReportLine& ReportLine::text(std::string_view s) {
  const int32_t room = kLineRoom - column_;
  const int32_t n = std::min(room, static_cast<int32_t>(s.size()));
  if (n <= 0) return *this;
  // Columns count from 1. At column_ 250, ten characters are cut to five, in columns 251 to 255.
  work_line().sub(column_ + 1, n).assign(s.substr(0, static_cast<size_t>(n)));
  column_ += n;
  return *this;
}

ReportLine& ReportLine::label(int32_t id) {
  FixedText<256> t;
  int32_t n = t.size(), nlen = 0, key = id;
  CSTR_NC(key, t, n, nlen);
  return text(t.ref().prefix(nlen));
}

ReportLine& ReportLine::value(double v, int32_t mode, int32_t strip) {
  FixedText<256> t;
  int32_t nlen = 0, m = mode, s = strip;
  double x = v;
  FORMAT_VAL(x, t, nlen, m, s);
  return text(t.ref().prefix(nlen));
}

ReportLine& ReportLine::integer(int64_t v, int32_t width) {
  std::string s = std::to_string(v);
  // In width 6, 42 gets four leading blanks and 1234567 becomes six asterisks. The width must not
  // be negative.
  if (static_cast<int32_t>(s.size()) > width) return text(std::string(static_cast<size_t>(width), '*'));
  return text(std::string(static_cast<size_t>(width) - s.size(), ' ') + s);
}

ReportLine& ReportLine::real(double v, int32_t width, int32_t decimals) {
  char buf[400];
  // A non-finite value, or a text too long for the buffer, leaves s empty and ends as asterisks.
  const int n = std::isfinite(v) ? std::snprintf(buf, sizeof buf, "%.*f", decimals, v) : -1;
  std::string s = n < 0 || n >= static_cast<int>(sizeof buf) ? std::string() : std::string(buf, static_cast<size_t>(n));
  // As a fixed-point field does it: a zero before the point gives way first.
  if (static_cast<int32_t>(s.size()) > width) {
    // Skips the minus sign: -0.50 in width 4 becomes -.50 and fits, while 10.50 keeps its zero.
    const size_t zero = s[0] == '-' ? 1 : 0;
    if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
  }
  if (s.empty() || static_cast<int32_t>(s.size()) > width)
    return text(std::string(static_cast<size_t>(std::max(0, width)), '*'));
  return text(std::string(static_cast<size_t>(width) - s.size(), ' ') + s);
}

void ReportLine::print() { CPRINT256(work_line()); }

void ReportLine::print_keeping(int32_t n) {
  int32_t blanks = n;
  CPRINT_NS(work_line(), blanks);
}
