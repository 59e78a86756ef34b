#include "runtime/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/engine_messages.h"
#include "runtime/fortran_format.h"
#include "runtime/text_length.h"

XjCha0Block XJCHA0;

namespace {
// Fields of at most 20 characters are read; the rest of a text is ignored.
constexpr int32_t kNumberField = 20;

// The characters of text(1:l) with blanks left out, as the engine's
// formatted reads ignore them; tabs and other characters stay and fail.
std::string without_blanks(TextRef text, int32_t l) {
  std::string s;
  for (int32_t i = 1; i <= l && i <= text.size(); ++i)
    if (text.at(i) != ' ') s += text.at(i);
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads an optional sign and digits; an all-blank field is 0.
bool read_integer(const std::string& s, int32_t& value) {
  if (s.empty()) {
    value = 0;
    return true;
  }
  size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (s[0] == '-') v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// Reads a real with an optional sign, digits with an optional point and an
// optional exponent (E or D with optional sign, or a bare sign); digits
// without a point are the integer part. An all-blank field is 0.
bool read_real(const std::string& s, double& value) {
  if (s.empty()) {
    value = 0.0;
    return true;
  }
  std::string norm;
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') norm += s[i++];
  int mantissa_digits = 0;
  while (i < s.size() && is_digit(s[i])) norm += s[i++], ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    norm += s[i++];
    while (i < s.size() && is_digit(s[i])) norm += s[i++], ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < s.size()) {
    char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') ++i;
    else if (c != '+' && c != '-') return false;
    norm += 'e';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
    int exponent_digits = 0;
    while (i < s.size() && is_digit(s[i])) norm += s[i++], ++exponent_digits;
    if (exponent_digits == 0 || i != s.size()) return false;
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(norm.c_str(), &end);
  if (*end != '\0' || std::isinf(v)) return false;
  value = v;
  return true;
}

int32_t trimmed_number_length(TextRef text) {
  int32_t n = text.size() < kNumberField ? text.size() : kNumberField;
  int32_t l = 0;
  STRIP(text, n, l);
  return l;
}

bool read_real_or_integer(TextRef text, double& value) {
  std::string s = without_blanks(text, trimmed_number_length(text));
  if (read_real(s, value)) return true;
  int32_t i = 0;
  if (!read_integer(s, i)) return false;
  value = i;
  return true;
}
}  // namespace

void INTSTR(int32_t& i, TextRef text, int32_t& l) {
  std::string digits = std::to_string(i);
  text.assign(digits);
  l = static_cast<int32_t>(digits.size());
}

void REASTR(double& x, TextRef text, int32_t& l) {
  double ax = std::fabs(x);
  if (ax < 1e-20) {
    text.assign("0.0");
    l = 3;
    return;
  }
  int decimals = 0;  // 0: exponent form
  std::string field;
  if (ax > 10000000.0) {
    field = exp_field(x, kNumberField, 4);
  } else {
    decimals = ax >= 100.0 ? 3 : 6;
    field = fixed_field(x, kNumberField, decimals);
  }
  FixedText<kNumberField> w(field);
  int32_t size = kNumberField, p = 0;
  STRIPF(w.ref(), size, p);

  std::string s;
  if (ax < 1.0 && x > 0.0 && w.c[p - 1] == '.')
    s = "0" + field.substr(static_cast<size_t>(p - 1));
  else if (ax < 1.0 && field.compare(static_cast<size_t>(p - 1), 2, "-.") == 0)
    s = "-0" + field.substr(static_cast<size_t>(p));
  else
    s = field.substr(static_cast<size_t>(p - 1));
  if (s.size() > static_cast<size_t>(kNumberField)) s.resize(kNumberField);
  l = static_cast<int32_t>(s.size());

  if (decimals > 0) {
    int zeros = 0;
    while (zeros < decimals && field[field.size() - 1 - static_cast<size_t>(zeros)] == '0') ++zeros;
    l -= zeros;
    if (zeros == decimals) --l;  // the decimal point goes too
  }
  if (l < 0) l = 0;
  s.resize(static_cast<size_t>(l));
  std::string rest = (!s.empty() && s[0] == '-') ? s.substr(1) : s;
  if (rest.find_first_not_of(' ') == std::string::npos || rest == " .") {
    s = "0.0";
    l = 3;
  }
  text.assign(s);
}

void STRINT(TextRef text, int32_t& value, int32_t& error) {
  int32_t v = 0;
  if (read_integer(without_blanks(text, trimmed_number_length(text)), v)) {
    value = v;
    error = 0;
    return;
  }
  error = 1;
  POPTXS();
  int32_t id = 1287;
  CERRZ(id);
}

void STRREA(TextRef text, double& value, int32_t& error) {
  double v = 0.0;
  if (read_real_or_integer(text, v)) {
    value = v;
    error = 0;
    return;
  }
  error = 1;
  int32_t count = 1, id = 1269, bell = 1;
  C_MSG(count, id, bell);
}

void STRINX(TextRef text, int32_t& n, int32_t& value, int32_t& error) {
  int32_t sign = 1, first = 1;
  if (text.size() >= 1 && text.at(1) == '-') {
    sign = -1;
    first = 2;
  }
  // Wrapping arithmetic: an over-long run of digits gives a wrong value, never
  // undefined behaviour.
  uint32_t v = 0;
  int32_t last = n < text.size() ? n : text.size();
  for (int32_t i = first; i <= last; ++i) {
    v *= 10u;
    int32_t code = static_cast<unsigned char>(text.at(i));
    if (code < XJCHA0.code_0 || code > XJCHA0.code_9) {
      value = static_cast<int32_t>(v);
      error = 1;
      return;
    }
    v += static_cast<uint32_t>(code - 48);
  }
  value = static_cast<int32_t>(sign < 0 ? 0u - v : v);
  error = 0;
}

void STRREX(TextRef text, double& value, int32_t& error) {
  value = 0.0;
  int32_t l = trimmed_number_length(text);
  for (int32_t i = 1; i <= l; ++i) {
    int32_t code = static_cast<unsigned char>(text.at(i));
    char c = text.at(i);
    bool digit = code >= XJCHA0.code_0 && code <= XJCHA0.code_9;
    // A sign is allowed after the exponent letter and, for a negative or
    // explicitly positive value, in the first position.
    bool sign = (c == '+' || c == '-') && (i == 1 || text.at(i - 1) == 'E');
    if (!digit && c != 'E' && c != '.' && !sign) {
      error = 1;
      return;
    }
  }
  double v = 0.0;
  if (!read_real_or_integer(text, v)) {
    error = 1;
    return;
  }
  value = v;
  error = 0;
}
