// The field-expression interpreter: literal text is copied, "$(" starts a
// call whose first text names the function and whose further texts are its
// arguments; each function evaluates only the arguments it needs. Quotes
// protect "$(", commas and parentheses and are dropped ("" inside a quoted
// run gives one quote).
#include "dwgread/field_expressions.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "dwgkit/utilities.h"
#include "dwgread/item_stream.h"
#include "platform/user_folders.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

// A text may grow to this many characters before it is cut with the
// overflow marker, which then still fits its area.
constexpr int32_t kLimit = 236;
// Six characters: appended to a text that has just passed the limit, at 237, it ends at 243 of the
// 255 that fit.
constexpr const char* kOverflow = " $(++)";
constexpr int32_t kMaxTexts = 10;  // the name and at most 9 arguments
// Limits how deep EVAL may run inside EVAL; calls nested in arguments are not counted.
constexpr int32_t kMaxEvalDepth = 32;
constexpr int32_t kLoginNameMax = 127;

// A 256-byte text area; appending never writes beyond it.
struct Area {
  // Zero-terminated at all times, with len as its length; code that changes it directly, as
  // fn_upper does, must keep both true.
  char text[kFieldArea];
  int32_t len = 0;
  Area() { text[0] = '\0'; }
  void clear() {
    len = 0;
    text[0] = '\0';
  }
  void put(char c) {
    // The last byte is kept for the terminator, so an area holds 255 characters and further ones
    // are dropped without notice.
    if (len < kFieldArea - 1) text[len++] = c;
    text[len] = '\0';
  }
  // Ends at n characters or at a zero byte, whichever comes first, so SIZE_MAX means the whole
  // text.
  void append(const char* s, size_t n) {
    for (size_t i = 0; i < n && s[i] != '\0' && len < kFieldArea - 1; ++i) text[len++] = s[i];
    text[len] = '\0';
  }
  void append(const char* s) { append(s, SIZE_MAX); }
  // The source must not lie in this same area, because clearing comes first and would empty it.
  void set(const char* s) {
    clear();
    append(s);
  }
};

// The texts of one call, separated by zero bytes in one area.
struct Call {
  // The entries of texts point into this array, so a copied Call would still point at the
  // original's characters.
  char area[kFieldArea];
  int32_t len = 0;
  // Counts the function name too, so there are count - 1 arguments.
  int32_t count = 0;
  const char* texts[kMaxTexts] = {};
};

struct Entry {
  char name[32];
  char value[kFieldArea];
};

// The positions are a contract: the setters at the end write by index, some with plain numbers, so
// a new variable must not shift the existing ones.
Entry diesel_vars[kDieselVarCount] = {{"dwgprefix", ""}, {"dwgname", ""}, {"loginname", ""}, {"tdupdate", ""},
                                      {"tdcreate", ""},  {"title", ""},   {"date", ""}};
constexpr int32_t kDateVar = 6, kTitleVar = 5, kLoginVar = 2;

// The document properties: fixed texts.
const Entry diesel_props[16] = {
    {"Title", "(Title)"},   {"Subject", "(Subject)"},         {"Author", "(Author)"}, {"Comments", "(Comments)"},
    {"LastSavedBy", "(LastSavedBy)"}, {"Revno", "(Revno)"}, {"Cust1", ""},
    {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}};

// Shared by the whole program and raised only while fn_eval runs its second pass; it returns to
// its old value afterwards.
int32_t eval_depth = 0;

// A null source gives an empty text and a long one is cut; size must be at least 1, as the
// terminator is written in any case.
void copy_bounded(char* dest, const char* src, size_t size) {
  size_t n = 0;
  if (src != nullptr)
    while (n + 1 < size && src[n] != '\0') {
      dest[n] = src[n];
      ++n;
    }
  dest[n] = '\0';
}

// Declared early because arguments are kept as raw text and interpreted only when a function asks,
// so the helpers below call back into the interpreter.
int32_t eval_into(const char* input, Area& out);

// ---- Arguments ----

struct Args {
  const char* const* texts;
  int32_t count;
};

// Anything but 0 counts as failure, so an unclosed quote or a failed inner call makes the outer
// function fail as well.
bool text_arg(const char* src, Area& value) { return eval_into(src, value) == 0; }

// A leading number is enough: "12abc" gives 12. A text without one, or one that gives infinity or
// NaN, fails.
bool real_arg(const char* src, double& value) {
  Area a;
  if (eval_into(src, a) != 0) return false;
  char* end = nullptr;
  value = std::strtod(a.text, &end);
  return end != a.text && std::isfinite(value);
}

bool int_arg(const char* src, int32_t& value) {
  Area a;
  if (eval_into(src, a) != 0) return false;
  char* end = nullptr;
  errno = 0;
  // Base 0 accepts prefixes, so "0x10" is 16 and "010" is 8; reading stops at a decimal point,
  // which makes "3.7" a 3.
  const long v = std::strtol(a.text, &end, 0);
  if (end == a.text) return false;
  // Values beyond 32 bits are held at the nearest end of the range and do not fail.
  value = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
  return true;
}

// ---- Results ----

void write_int(Area& r, long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld", value);
  r.set(buf);
}

// "%.12f" without trailing zeros (keeping one after the point), then
// without a final ".0". Values that are no number fail.
bool write_real(Area& r, double value) {
  if (!std::isfinite(value)) return false;
  // Large enough for the largest double: 309 digits, a sign, the point and 12 decimals.
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.12f", value);
  if (n < 0 || n >= int(sizeof buf)) return false;
  // 2.5 is printed as 2.500000000000 and cut to "2.5"; 3 stops at "3.0" here, and the next step
  // makes it "3".
  if (std::strchr(buf, '.') != nullptr && std::strchr(buf, 'E') == nullptr)
    while (n > 1 && buf[n - 1] == '0' && buf[n - 2] != '.') buf[--n] = '\0';
  if (n > 2 && buf[n - 2] == '.' && buf[n - 1] == '0') buf[n -= 2] = '\0';
  // A number too long for an area, such as 1e300 with its 301 digits, becomes the overflow marker
  // but still counts as success.
  if (n > kLimit)
    r.set(kOverflow);
  else
    r.set(buf);
  return true;
}

// Works in place and keeps the length. The casts are needed because the character tests are
// undefined for negative char values.
void upper_case(char* s) {
  for (; *s != '\0'; ++s)
    if (std::islower(static_cast<unsigned char>(*s))) *s = char(std::toupper(static_cast<unsigned char>(*s)));
}

const char* skip_blanks(const char* s) {
  while (*s == ' ') ++s;
  return s;
}

// ---- Functions ----

bool fn_arith(const Args& a, Area& r, char op) {
  // These starting values are also the results without arguments: 1 for * and /, 0 for + and -.
  double acc = (op == '*' || op == '/') ? 1.0 : 0.0;
  for (int32_t i = 0; i < a.count; ++i) {
    double v = 0;
    if (!real_arg(a.texts[i], v)) return false;
    // The first operand replaces the starting value, so "$(-,10,3,2)" gives 5 and "$(-,5)" gives
    // 5, not -5.
    if (i == 0 && (op == '-' || op == '/')) {
      acc = v;
      continue;
    }
    switch (op) {
      case '+': acc += v; break;
      case '-': acc -= v; break;
      case '*': acc *= v; break;
      default:
        // Tested for divisors only; a zero as first operand is allowed and gives 0.
        if (v == 0.0) return false;
        acc /= v;
        break;
    }
  }
  return write_real(r, acc);
}

bool fn_add(const Args& a, Area& r) { return fn_arith(a, r, '+'); }
bool fn_sub(const Args& a, Area& r) { return fn_arith(a, r, '-'); }
bool fn_mul(const Args& a, Area& r) { return fn_arith(a, r, '*'); }
bool fn_div(const Args& a, Area& r) { return fn_arith(a, r, '/'); }

// Needs exactly two arguments; the second is not evaluated when the first fails. The outcome is
// written as the text 1 or 0.
template <typename Compare>
bool compare_reals(const Args& a, Area& r, Compare compare) {
  double x = 0, y = 0;
  if (a.count != 2 || !real_arg(a.texts[0], x) || !real_arg(a.texts[1], y)) return false;
  write_int(r, compare(x, y) ? 1 : 0);
  return true;
}

bool fn_eq_real(const Args& a, Area& r) {
  // The tolerance hides rounding, so 0.1 + 0.2 equals 0.3 here. The ordering comparisons below are
  // exact.
  return compare_reals(a, r, [](double x, double y) { return std::fabs(x - y) < 1e-10; });
}
bool fn_ne_real(const Args& a, Area& r) {
  return compare_reals(a, r, [](double x, double y) { return std::fabs(x - y) >= 1e-10; });
}
bool fn_lt(const Args& a, Area& r) { return compare_reals(a, r, [](double x, double y) { return x < y; }); }
bool fn_gt(const Args& a, Area& r) { return compare_reals(a, r, [](double x, double y) { return x > y; }); }
bool fn_le(const Args& a, Area& r) { return compare_reals(a, r, [](double x, double y) { return x <= y; }); }
bool fn_ge(const Args& a, Area& r) { return compare_reals(a, r, [](double x, double y) { return x >= y; }); }

bool fn_bits(const Args& a, Area& r, char op) {
  // All bits set is the neutral start for AND, as 0 is for OR and XOR: 6 and 3 give 2, 7 and 5.
  int32_t acc = op == '&' ? -1 : 0;
  for (int32_t i = 0; i < a.count; ++i) {
    int32_t v = 0;
    if (!int_arg(a.texts[i], v)) return false;
    acc = op == '&' ? (acc & v) : op == '|' ? (acc | v) : (acc ^ v);
  }
  // With no argument AND gives 1.
  write_int(r, a.count == 0 && op == '&' ? 1 : acc);
  return true;
}
bool fn_and(const Args& a, Area& r) { return fn_bits(a, r, '&'); }
bool fn_or(const Args& a, Area& r) { return fn_bits(a, r, '|'); }
bool fn_xor(const Args& a, Area& r) { return fn_bits(a, r, '^'); }

bool fn_eq(const Args& a, Area& r) {
  Area x, y;
  if (a.count != 2 || !text_arg(a.texts[0], x) || !text_arg(a.texts[1], y)) return false;
  // Compares characters and minds case, so "1" and "1.0" differ here although = finds them equal.
  write_int(r, std::strcmp(x.text, y.text) == 0 ? 1 : 0);
  return true;
}

bool fn_eval(const Args& a, Area& r) {
  Area text;
  if (a.count != 1 || !text_arg(a.texts[0], text)) return false;
  // The second pass can contain EVAL again, and this bound ends such a chain before the stack runs
  // out.
  if (eval_depth >= kMaxEvalDepth) return false;
  ++eval_depth;
  const int32_t rc = eval_into(text.text, r);
  --eval_depth;
  // Zero and -1, an unclosed quote, are accepted; a positive value means that the second pass
  // stopped at a call.
  return rc <= 0;
}

bool fn_fix(const Args& a, Area& r) {
  double v = 0;
  if (a.count != 1 || !real_arg(a.texts[0], v)) return false;
  v = std::trunc(v);
  // Tested before the cast, since converting a double that does not fit is undefined. As the
  // fraction is already gone, 2147483647.9 still passes.
  if (v > INT32_MAX || v < INT32_MIN) return false;
  write_int(r, long(v));
  return true;
}

bool fn_if(const Args& a, Area& r) {
  int32_t test = 0;
  if (a.count < 2 || a.count > 3 || !int_arg(a.texts[0], test)) return false;
  // Only the chosen branch is evaluated, so an error in the other has no effect.
  if (test != 0) return text_arg(a.texts[1], r);
  if (a.count == 3) return text_arg(a.texts[2], r);
  // A false test without a third argument gives an empty text, not an error.
  r.clear();
  return true;
}

bool fn_index(const Args& a, Area& r) {
  int32_t n = 0;
  Area text;
  if (a.count != 2 || !int_arg(a.texts[0], n) || n < 0 || !text_arg(a.texts[1], text)) return false;
  const char* item = text.text;
  // Steps past n commas, so item n counts from 0: with "a,b,c" 1 gives "b", and 5 runs out of
  // commas and gives an empty text. The list must be quoted in the call, or its commas would split
  // it into arguments.
  for (int32_t i = 0; i < n && item != nullptr; ++i) {
    item = std::strchr(item, ',');
    if (item != nullptr) ++item;
  }
  r.clear();
  if (item != nullptr) r.append(item, size_t(std::strcspn(item, ",")));
  return true;
}

bool fn_nth(const Args& a, Area& r) {
  int32_t n = 0;
  // The choices count from 0 and follow the number itself: "$(NTH,1,a,b,c)" has count 4 and takes
  // texts[2], "b". A number past the last choice fails.
  if (a.count < 2 || a.count > 10 || !int_arg(a.texts[0], n) || n < 0 || n + 1 >= a.count) return false;
  return text_arg(a.texts[n + 1], r);
}

bool fn_strfill(const Args& a, Area& r) {
  Area text;
  int32_t n = 0;
  if (a.count != 2 || !text_arg(a.texts[0], text) || !int_arg(a.texts[1], n)) return false;
  r.clear();
  if (n < 1) return true;
  // Multiplied in 64 bits so that a huge count cannot wrap. "ab" 117 times is 234 characters and
  // fits; 118 times gives 236 and the marker.
  if (int64_t(text.len) * n >= kLimit) {
    r.set(kOverflow);
    return true;
  }
  for (int32_t i = 0; i < n; ++i) r.append(text.text);
  return true;
}

bool fn_strlen(const Args& a, Area& r) {
  Area text;
  if (a.count != 1 || !text_arg(a.texts[0], text)) return false;
  write_int(r, text.len);
  return true;
}

bool fn_substr(const Args& a, Area& r) {
  Area text;
  int32_t start = 0, length = INT32_MAX;
  if (a.count < 2 || a.count > 3 || !text_arg(a.texts[0], text) || !int_arg(a.texts[1], start)) return false;
  if (a.count == 3 && !int_arg(a.texts[2], length)) return false;
  r.clear();
  // Positions count from 1, and a start outside the text gives an empty result, not an error.
  if (start < 1 || start > text.len || length < 1) return true;
  // Append stops at the end of the text, so the default length means the rest; "abcdef" from 3 for
  // 2 gives "cd".
  r.append(text.text + start - 1, size_t(length));
  return true;
}

bool fn_upper(const Args& a, Area& r) {
  if (a.count != 1 || !text_arg(a.texts[0], r)) return false;
  upper_case(r.text);
  return true;
}

bool fn_getenv(const Args& a, Area& r) {
  Area name;
  if (a.count != 1 || !text_arg(a.texts[0], name)) return false;
  // Blanks after the comma are skipped, so "$(GETENV, HOME)" looks up HOME.
  const char* value = std::getenv(skip_blanks(name.text));
  // An unset variable gives an empty text, and one longer than 235 characters is replaced whole by
  // the marker, not cut.
  if (value == nullptr)
    r.clear();
  else if (std::strlen(value) > 235)
    r.set(kOverflow);
  else
    r.set(value);
  return true;
}

bool fn_time(const Args& a, Area& r) {
  if (a.count != 0) return false;
  write_int(r, long(std::time(nullptr)));
  return true;
}

// Names match in either letter case and the first match wins. An unknown name fails and leads to
// an error marker, while a known one with no value gives an empty text.
bool lookup(const Entry* table, int32_t n, const Args& a, Area& r) {
  Area name;
  if (a.count != 1 || !text_arg(a.texts[0], name)) return false;
  const char* wanted = skip_blanks(name.text);
  for (int32_t i = 0; i < n; ++i)
    if (strcasecmp(table[i].name, wanted) == 0) {
      r.set(table[i].value);
      return true;
    }
  return false;
}
bool fn_getvar(const Args& a, Area& r) { return lookup(diesel_vars, kDieselVarCount, a, r); }
bool fn_getprop(const Args& a, Area& r) { return lookup(diesel_props, 16, a, r); }

// ---- Dates ----

struct DateParts {
  int32_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = 0;  // weekday 0 Sunday
};

DateParts date_parts(double date) {
  DateParts d;
  // A date of zero stands for the present moment in local time.
  if (std::fabs(date) < 1e-10) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    d.year = t.tm_year + 1900;
    d.month = t.tm_mon + 1;
    d.day = t.tm_mday;
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec;
    d.weekday = t.tm_wday;
    return d;
  }
  const double whole = std::floor(date);
  // The fraction counts from midnight: .75 is 64800000 ms, which gives hour 18. Parts of a
  // millisecond are cut off.
  const int64_t ms = int64_t((date - whole) * 86400000.0);
  const dwgkit::CalendarDate c = dwgkit::julian_to_calendar(whole);
  d.year = c.year;
  d.month = c.month;
  d.day = c.day;
  d.hour = int32_t(ms / 3600000);
  d.minute = int32_t(ms / 60000 % 60);
  d.second = int32_t(ms / 1000 % 60);
  // The julian day number of the calendar date gives its weekday (day 0
  // was a Monday).
  dwgkit::CalendarDate noon{c.year, c.month, c.day, 0, 0, 0, 0};
  const int64_t jdn = int64_t(dwgkit::calendar_to_julian(noon));
  // Day 0 gives 1, Monday, in a week that starts with Sunday as 0.
  d.weekday = int32_t((jdn + 1) % 7);
  return d;
}

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool starts(const char* s, const char* code) { return std::strncmp(s, code, std::strlen(code)) == 0; }
bool starts_nocase(const char* s, const char* code) { return strncasecmp(s, code, std::strlen(code)) == 0; }

void format_date(const char* format, const DateParts& d, Area& r) {
  // One such code anywhere switches every hour in the text, also those before it, so the whole
  // format is searched first.
  const bool twelve = std::strstr(format, "AM/PM") != nullptr || std::strstr(format, "A/P") != nullptr ||
                      std::strstr(format, "am/pm") != nullptr || std::strstr(format, "a/p") != nullptr;
  int32_t hour = d.hour;
  if (twelve) {
    // Hour 13 becomes 1, while 0 and 12 both become 12.
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  char buf[32];
  auto number = [&](const char* fmt, int32_t v) {
    std::snprintf(buf, sizeof buf, fmt, v);
    r.append(buf);
  };
  r.clear();
  const char* p = format;
  while (*p != '\0') {
    // Checked before each code, so a nine-letter name can lift the length from 236 to 245, which
    // still leaves room for the marker.
    if (r.len >= kLimit + 1) {
      r.append(kOverflow);
      return;
    }
    // The case of the code's first letter decides the case of the A or P that is written.
    const bool lower = std::islower(static_cast<unsigned char>(*p)) != 0;
    const char ampm = d.hour < 12 ? (lower ? 'a' : 'A') : (lower ? 'p' : 'P');
    // Longer codes must be tried before their own beginnings: with M first, MONTH would print a
    // number followed by "ONTH". MO is the month, MM the minute.
    if (starts(p, "MONTH")) {
      // Maps month 1 to 0 and 12 to 11, and keeps the index inside the table for month 0 too.
      r.append(kMonths[(d.month + 11) % 12]);
      p += 5;
    } else if (starts(p, "MON")) {
      r.append(kMonths[(d.month + 11) % 12], 3);
      p += 3;
    } else if (starts(p, "DDDD")) {
      r.append(kDays[d.weekday]);
      p += 4;
    } else if (starts(p, "DDD")) {
      r.append(kDays[d.weekday], 3);
      p += 3;
    } else if (starts_nocase(p, "AM/PM")) {
      r.put(ampm);
      // The M is copied as the format spells it, so at 15 hours "AM/PM" gives "PM" and "am/pm"
      // gives "pm".
      r.put(p[1]);
      p += 5;
    } else if (starts_nocase(p, "A/P")) {
      r.put(ampm);
      p += 3;
    } else if (starts(p, "YYYY")) {
      number("%02d", d.year);
      p += 4;
    } else if (starts(p, "DD")) {
      number("%02d", d.day);
      p += 2;
    } else if (starts(p, "HH")) {
      number("%02d", hour);
      p += 2;
    } else if (starts(p, "MM")) {
      number("%02d", d.minute);
      p += 2;
    } else if (starts(p, "MO")) {
      number("%02d", d.month);
      p += 2;
    } else if (starts(p, "SS")) {
      number("%02d", d.second);
      p += 2;
    } else if (starts(p, "YY")) {
      number("%02d", d.year % 100);
      p += 2;
    } else if (*p == 'D') {
      number("%d", d.day);
      ++p;
    } else if (*p == 'H') {
      number("%d", hour);
      ++p;
    } else if (*p == 'M') {
      number("%d", d.month);
      ++p;
    } else {
      // Other characters, lower-case letters among them, are copied as they are.
      r.put(*p++);
    }
  }
}

bool fn_edtime(const Args& a, Area& r) {
  double date = 0;
  if (a.count < 2 || !real_arg(a.texts[0], date)) return false;
  Area joined, format;
  // An unquoted comma in the format has split it into arguments, and joining does not bring it
  // back: "DDD, D" becomes "DDD D". A quoted format stays in one piece and keeps its commas.
  for (int32_t i = 1; i < a.count; ++i) joined.append(a.texts[i]);
  // Evaluated after joining, so a call inside the format is replaced before the date codes are
  // read.
  if (eval_into(joined.text, format) != 0) return false;
  format_date(format.text, date_parts(date), r);
  return true;
}

// ---- Dispatch ----

using Function = bool (*)(const Args&, Area&);
// A function gets its arguments unevaluated and returns false on failure; dispatch then writes the
// marker, so functions need not report errors themselves.
struct FunctionEntry {
  const char* name;
  Function fn;
};
const FunctionEntry kFunctions[] = {
    {"+", fn_add},        {"-", fn_sub},          {"*", fn_mul},         {"/", fn_div},
    {"=", fn_eq_real},    {"!=", fn_ne_real},     {"<", fn_lt},          {">", fn_gt},
    {"<=", fn_le},        {">=", fn_ge},          {"AND", fn_and},       {"OR", fn_or},
    {"XOR", fn_xor},      {"EQ", fn_eq},          {"EVAL", fn_eval},     {"FIX", fn_fix},
    {"IF", fn_if},        {"INDEX", fn_index},    {"NTH", fn_nth},       {"STRFILL", fn_strfill},
    {"STRLEN", fn_strlen}, {"SUBSTR", fn_substr}, {"UPPER", fn_upper},   {"EDTIME", fn_edtime},
    {"GETENV", fn_getenv}, {"TIME", fn_time},     {"GETVAR", fn_getvar}, {"GETPROP", fn_getprop},
};

// Collects the texts of the call that starts at pos (after "$("), up to its
// closing parenthesis; false when the input ends first (pos then at its
// end) or the call has too many texts or characters.
bool collect_call(const char* input, size_t& pos, Call& call) {
  call.len = 0;
  call.count = 1;
  call.texts[0] = call.area;
  // Keeps the commas of inner calls out of the split: "+,1,$(*,2,3))" gives the texts "+", "1" and
  // "$(*,2,3)".
  int32_t depth = 0;
  bool quoted = false;
  auto overflow = [&]() {
    call.len = 0;
    copy_bounded(call.area, kOverflow, sizeof call.area);
    return false;
  };
  for (;;) {
    const char c = input[pos];
    if (c == '\0') {
      call.area[call.len] = '\0';
      return false;
    }
    ++pos;
    if (c == '"') {
      // Quotes are removed here and the collected text is scanned again on evaluation, so each
      // level of nesting uses up one level of quoting.
      if (quoted && input[pos] == '"') {
        call.area[call.len++] = '"';
        ++pos;
      } else {
        quoted = !quoted;
      }
    } else if (quoted) {
      call.area[call.len++] = c;
    } else if (c == ')' && depth == 0) {
      call.area[call.len] = '\0';
      return true;
    } else if (c == ',' && depth == 0) {
      if (call.count == kMaxTexts) return overflow();
      // The zero byte ends the current text, and the next one starts right behind it.
      call.area[call.len++] = '\0';
      call.texts[call.count++] = call.area + call.len;
    } else {
      if (c == '(') ++depth;
      if (c == ')') --depth;
      call.area[call.len++] = c;
    }
    // One round adds at most one byte, so testing here keeps the length at 237 or less and the
    // unchecked writes above inside the area.
    if (call.len > kLimit) return overflow();
  }
}

// The call's result; false when its name cannot be evaluated. error: the
// result is an error marker.
bool dispatch(const Call& call, Area& result, bool& error) {
  Area name;
  // The name is evaluated like an argument, so a call may compute which function to run.
  if (eval_into(call.texts[0], name) != 0) return false;
  upper_case(name.text);
  error = false;
  for (const FunctionEntry& f : kFunctions) {
    if (strcasecmp(f.name, name.text) != 0) continue;
    const Args args{call.texts + 1, call.count - 1};
    if (!f.fn(args, result)) {
      result.set(" $(");
      result.append(name.text);
      // The question marks are escaped because two of them before a closing parenthesis form a
      // trigraph, which older language standards replace by a bracket.
      result.append(",\?\?) ");
      error = true;
    }
    return true;
  }
  result.set(" $(");
  result.append(name.text);
  result.append(")?? ");
  error = true;
  return true;
}

// Alternates between copying literal text and running calls: collect_call splits a call, dispatch
// runs its function, and that function comes back here for its arguments. Returns 0 when the input
// was read or its literal text was cut, -1 for an unclosed quote, and otherwise the position after
// the call at which it stopped.
int32_t eval_into(const char* input, Area& out) {
  out.clear();
  size_t pos = 0;
  bool quoted = false;
  for (;;) {
    while (input[pos] != '\0') {
      const char c = input[pos];
      if (c == '"') {
        if (quoted && input[pos + 1] == '"') {
          out.put('"');
          pos += 2;
        } else {
          quoted = !quoted;
          ++pos;
          continue;
        }
      } else if (!quoted && c == '$' && input[pos + 1] == '(') {
        break;
      } else {
        out.put(c);
        ++pos;
      }
      // The cut text still returns 0, so an enclosing function accepts it with the marker in it.
      if (out.len > kLimit) {
        out.append(kOverflow);
        return 0;
      }
    }
    if (input[pos] == '\0') return quoted ? -1 : 0;
    // Steps over "$(", as collect_call expects to start at the function name.
    pos += 2;
    const int32_t column_limit = INT32_MAX;
    auto column = [&]() { return pos > size_t(column_limit) ? column_limit : int32_t(pos); };
    Call call;
    if (!collect_call(input, pos, call)) {
      out.append("$?");
      return column();
    }
    Area result;
    bool error = false;
    if (!dispatch(call, result, error)) {
      out.append("$?");
      return column();
    }
    // A result that does not fit is left out whole and the marker takes its place.
    if (out.len + result.len > kLimit) {
      out.append(kOverflow);
      return column();
    }
    out.append(result.text);
    if (error) return column();
  }
}

}  // namespace

int32_t diesel_eval(const char* input, char* output) {
  // Refreshes the date variable on every evaluation, so a date set earlier through set_diesel_date
  // is overwritten.
  set_diesel_date_now();
  Area out;
  const int32_t rc = eval_into(input != nullptr ? input : "", out);
  // The output must have room for kFieldArea bytes, since the text can be 255 characters plus its
  // terminator.
  std::memcpy(output, out.text, size_t(out.len) + 1);
  return rc;
}

void set_diesel_var(int32_t index, const char* text) {
  // An index outside the table is ignored, and the reader function below answers one with an empty
  // text.
  if (index < 0 || index >= kDieselVarCount) return;
  copy_bounded(diesel_vars[index].value, text, sizeof diesel_vars[index].value);
}

// The pointer leads into the table itself, so its text changes with the next set of that variable.
const char* diesel_var(int32_t index) {
  return index >= 0 && index < kDieselVarCount ? diesel_vars[index].value : "";
}

void set_diesel_title(const char* text) { set_diesel_var(kTitleVar, text); }

void set_diesel_path_vars(const char* path) {
  // Without a path both variables are emptied, so those of the previous drawing do not remain.
  if (path == nullptr || path[0] == '\0') {
    set_diesel_var(0, "");
    set_diesel_var(1, "");
    return;
  }
  set_diesel_var(0, get_drive_dir(path).c_str());
  set_diesel_var(1, get_name_ext(path).c_str());
}

// The path has to be in string slot 1 before this is called.
void set_diesel_vars_for_open() { set_diesel_path_vars(get_cstring(1).c_str()); }

namespace {
std::string login_name() {
  std::string name = current_user_name();
  if (name.size() > size_t(kLoginNameMax)) name.resize(size_t(kLoginNameMax));
  return name;
}
}  // namespace

void set_diesel_header_vars(double tdupdate, double tdcreate) {
  set_diesel_var(kLoginVar, login_name().c_str());
  char buf[400];
  // Six decimals of a day are steps of about 0.09 seconds, which is as exact as these variables
  // get.
  std::snprintf(buf, sizeof buf, "%lf", tdupdate);
  set_diesel_var(3, buf);
  std::snprintf(buf, sizeof buf, "%lf", tdcreate);
  set_diesel_var(4, buf);
}

void set_diesel_date(double date) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%lf", date);
  set_diesel_var(kDateVar, buf);
}

void set_diesel_date_now() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // The C library counts years from 1900 and months from 0, hence the two corrections; the last
  // field stays 0 because the clock is read in whole seconds.
  const dwgkit::CalendarDate c{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
  set_diesel_date(dwgkit::calendar_to_julian(c));
}

void reset_diesel_vars() {
  // Empties the values and keeps the names, so lookups still succeed and give an empty text.
  for (Entry& e : diesel_vars) e.value[0] = '\0';
  eval_depth = 0;
}

// The user the program runs as, from the user database, cut at 127
// characters, into string slot 1 (continued in slot 2 past 128).
void get_login_name() { put_cstring(1, login_name().c_str()); }
