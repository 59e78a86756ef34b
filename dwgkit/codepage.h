#pragma once
// Code pages of drawings, numbered as DWG files number them ($DWGCODEPAGE):
// 0 none, 1 ASCII, 2..10 ISO 8859-1..9, 11..21 DOS 437, 850, 852, 855, 857,
// 860, 861, 863, 864, 865, 869, 22 DOS 932, 23 Macintosh, 24 Big5, 25 KSC 5601,
// 26 Johab, 27 DOS 866, 28 ANSI 1250, 29 ANSI 1251, 30 ANSI 1252, 31 GB 2312,
// 32 ANSI 1253, 33 ANSI 1254, 34 ANSI 1255, 35 ANSI 1256, 36 ANSI 1257,
// 37 ANSI 874, 38 ANSI 932, 39 ANSI 936, 40 ANSI 949, 41 ANSI 950,
// 42 ANSI 1361, 43 UTF-16 (ANSI 1200), 44 ANSI 1258.
//
// Text in the model is single-byte text in the drawing's code page; a
// character the code page lacks is written as "\U+hhhh" (four upper-case hex
// digits; characters beyond U+FFFF as their two UTF-16 halves).
#include <cstdint>
#include <string>
#include <string_view>

namespace dwgkit {

inline constexpr int32_t kAnsi1252 = 30;

// "ANSI_1252" (case ignored; also "ISO8859-1", "DOS437", "MACINTOSH", ...) -> 30;
// -1 for a name not known.
int32_t codepage_number(std::string_view dxf_name);
// The DXF name of a number ("ANSI_1252"); "" for numbers not known.
std::string_view codepage_name(int32_t number);

// The code page's character map: the Unicode value of the character (a byte,
// or a lead and trail byte as lead * 256 + trail in double-byte pages).
// False when the page or the character is not mapped.
bool codepage_to_unicode(int32_t codepage, uint32_t character, uint32_t& unicode);

// Turns Unicode text into the drawing's single-byte form.
class TextEncoder {
 public:
  explicit TextEncoder(int32_t codepage = kAnsi1252);
  int32_t codepage() const { return codepage_; }
  // Appends one character.
  void append(std::string& out, uint32_t code_point) const;
  // Appends UTF-8 text (an invalid byte is taken as ANSI 1252, as old
  // writers mixed them).
  void append_utf8(std::string& out, std::string_view utf8) const;
  // Appends UTF-16 text (little-endian code units).
  void append_utf16(std::string& out, const uint16_t* units, size_t n) const;

 private:
  int32_t codepage_;
  const struct CodepageTable* table_;
};

// "\U+hhhh" for the character (two escapes for characters beyond U+FFFF).
void append_unicode_escape(std::string& out, uint32_t code_point);

}  // namespace dwgkit
