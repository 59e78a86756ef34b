/*
 * Converts between Windows-1252 and Qt's UTF-16 unit by unit; both directions share one table for
 * 0x80..0x9F, where the two differ.
 */
#include "platform/qt_text.h"

namespace {
// Windows-1252 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString from_cp1252(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and miss the table.
    auto c = static_cast<unsigned char>(ch);
    // A byte without a character keeps its value: 0x81 becomes U+0081.
    char16_t u = (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80]) ? kHigh[c - 0x80] : char16_t(c);
    out.append(QChar(u));
  }
  return out;
}

std::string to_cp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar qc : text) {
    char16_t u = qc.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += static_cast<char>(u);
      continue;
    }
    char c = '?';
    // The table searched backwards: U+2019 is entry 18, so byte 0x92. A surrogate pair gives two
    // '?'.
    for (int i = 0; i < 32; ++i)
      if (kHigh[i] && kHigh[i] == u) c = static_cast<char>(0x80 + i);
    out += c;
  }
  return out;
}
