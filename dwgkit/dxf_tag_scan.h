#pragma once
// Scanners of the lines of an ASCII DXF file straight from a page of the file
// (paged_file.h). A page's valid bytes end in a line feed with room to read a
// word from there on, so the scanners stop at a line end without checking the
// page's end at every byte: the caller compares where they stopped with the
// page's end. A line counts as in the page when its line end and the byte
// after it (which may pair with it: CR LF, LF CR) lie in the page.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dwgkit/group.h"

namespace dwgkit::dxf_scan {

// The value types of the group codes DXF lists, by code.
inline constexpr uint32_t kListedCodes = 1072;
struct CodeTypes {
  ValueType type[kListedCodes];
  constexpr CodeTypes() : type{} {
    for (uint32_t code = 0; code < kListedCodes; ++code) type[code] = value_type_of_code(int32_t(code));
  }
};
inline constexpr CodeTypes kCodeTypes;

// The first line end (LF or CR) at or after p, a word at a time.
[[gnu::always_inline]] inline const unsigned char* line_end(const unsigned char* p) {
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  for (;; p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    const uint64_t lf = word ^ (kOnes * '\n'), cr = word ^ (kOnes * '\r');
    // A byte of lf or cr is zero where the word has a line end; the lowest
    // byte so marked is exact (a borrow only marks bytes above a zero one).
    const uint64_t hits = (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs;
    if (hits != 0) return p + (std::countr_zero(hits) >> 3);
  }
}

// Past the line end at q (CR LF and LF CR are one line end).
[[gnu::always_inline]] inline const unsigned char* past_line_end(const unsigned char* q) {
  const unsigned char other = *q == '\r' ? '\n' : '\r';
  return q[1] == other ? q + 2 : q + 1;
}

// The plain form of a number, read without the general parsers: blanks, an
// optional minus, up to 15 digits with an optional point among them, blanks.
// A real so written is m / 10^k with m and 10^k exact doubles, so the one
// division gives the correctly rounded value, the same as the general parser
// gives.
struct PlainNumber {
  bool negative = false;
  bool has_point = false;
  int fraction_digits = 0;
  int64_t mantissa = 0;
};

inline constexpr double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

[[gnu::always_inline]] inline double plain_real(const PlainNumber& n) {
  const double value = double(n.mantissa) / kPowersOfTen[n.fraction_digits];
  return n.negative ? -value : value;
}

// A whole number as the general path reads one: the number, or a real cut
// towards zero.
[[gnu::always_inline]] inline int64_t plain_integer(const PlainNumber& n) {
  return !n.has_point ? (n.negative ? -n.mantissa : n.mantissa) : int64_t(plain_real(n));
}

// The line at q (end: the page's end) in the plain form: the position past
// its line end, or null for any other line or one not in the page. n is as
// a new PlainNumber before. (A byte at a time: a word at a time, as the line
// end is found, costs more on the short numbers most lines hold.) Always
// inlined: most tags hold a number, and a call costs a third of the parse.
[[gnu::always_inline]] inline const unsigned char* plain_number(const unsigned char* q, const unsigned char* end, PlainNumber& n) {
  // The shortest forms, a digit or a digit, a point and a digit ("0", "0.5").
  const unsigned d0 = unsigned(q[0]) - '0';
  if (d0 < 10) {
    if ((q[1] == '\n' || q[1] == '\r') && end - q >= 3) {
      n.mantissa = d0;
      return past_line_end(q + 1);
    }
    const unsigned d2 = unsigned(q[2]) - '0';
    if (q[1] == '.' && d2 < 10 && (q[3] == '\n' || q[3] == '\r') && end - q >= 5) {
      n.has_point = true;
      n.fraction_digits = 1;
      n.mantissa = d0 * 10 + d2;
      return past_line_end(q + 3);
    }
  }
  while (*q == ' ') ++q;
  n.negative = *q == '-';
  q += n.negative;
  // The digits before and after the point in two tight loops (a mantissa of
  // more than 15 digits may wrap, but is then refused).
  uint64_t mantissa = 0;
  unsigned digit;
  const unsigned char* first = q;
  while ((digit = unsigned(*q) - '0') < 10) {
    mantissa = mantissa * 10 + digit;
    ++q;
  }
  std::ptrdiff_t digits = q - first;
  if (*q == '.') {
    n.has_point = true;
    first = ++q;
    while ((digit = unsigned(*q) - '0') < 10) {
      mantissa = mantissa * 10 + digit;
      ++q;
    }
    n.fraction_digits = int(q - first);
    digits += q - first;
  }
  if (digits == 0 || digits > 15) return nullptr;
  n.mantissa = int64_t(mantissa);
  while (*q == ' ') ++q;
  if ((*q != '\n' && *q != '\r') || end - q < 2) return nullptr;
  return past_line_end(q);
}

// The code line at q in its common form (blanks, digits, blanks) with a code
// below `limit`: the position past its line end, or null.
[[gnu::always_inline]] inline const unsigned char* plain_code(const unsigned char* q, const unsigned char* end, uint32_t limit,
                                       uint32_t& code) {
  // One or two digits and the line end: most code lines.
  const unsigned d0 = unsigned(q[0]) - '0', d1 = unsigned(q[1]) - '0';
  if (d0 < 10 && limit > 99) {
    if (d1 >= 10 && (q[1] == '\n' || q[1] == '\r') && end - q >= 3) {
      code = d0;
      return past_line_end(q + 1);
    }
    if (d1 < 10 && (q[2] == '\n' || q[2] == '\r') && end - q >= 4) {
      code = d0 * 10 + d1;
      return past_line_end(q + 2);
    }
  }
  while (*q == ' ') ++q;
  unsigned digit = unsigned(*q) - '0';
  if (digit >= 10) return nullptr;
  uint32_t value = digit;
  while ((digit = unsigned(*++q) - '0') < 10) {
    value = value * 10 + digit;
    if (value >= limit) return nullptr;
  }
  while (*q == ' ') ++q;
  if ((*q != '\n' && *q != '\r') || end - q < 2) return nullptr;
  code = value;
  return past_line_end(q);
}

}  // namespace dwgkit::dxf_scan
