/*
 * Turns UTF-16 text into the byte string a drawing holds, and maps a file's version tag to the
 * enum that version comparisons use. The two functions share no state.
 */
#include <cstdio>

#include "dwgkit/dwg_bits.h"

namespace dwgkit {

std::string utf16_to_drawing_text(const std::u16string& text, int32_t code_page) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired
      // surrogate skips this and is escaped as it stands.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    // ANSI_1252 (DWG code page 30) keeps Latin-1's upper half in place.
    const bool single_byte = c < 0x80 || (code_page == 30 && c >= 0xA0 && c <= 0xFF);
    if (single_byte) {
      out.push_back(char(c));
    } else {
      char code[16];
      // Four digits is a minimum: U+00E9 gives \U+00E9, U+1F600 gives five.
      std::snprintf(code, sizeof code, "\\U+%04X", unsigned(c));
      out += code;
    }
  }
  return out;
}

DwgVersion dwg_version_from_tag(const std::string& tag) {
  static const struct {
    const char* tag;
    DwgVersion version;
  } tags[] = {{"AC1012", DwgVersion::r13},   {"AC1014", DwgVersion::r14},
              {"AC1015", DwgVersion::r2000}, {"AC1018", DwgVersion::r2004},
              {"AC1021", DwgVersion::r2007}, {"AC1024", DwgVersion::r2010},
              {"AC1027", DwgVersion::r2013}, {"AC1032", DwgVersion::r2018}};
  for (const auto& t : tags)
    if (tag == t.tag) return t.version;
  return DwgVersion::unknown;
}

}  // namespace dwgkit
