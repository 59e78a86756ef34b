/*
 * Rewrites the bytes of drawing text into single-byte text in passes that share global switches.
 * decode_dwg_text is the main path: it may fold double-byte characters, then normalises the
 * special codes, then walks the string once to build the result. The code-page conversions are a
 * separate step, in which escaping can switch on the Greek mode that the letter shift and the main
 * walk then consult. Modes, version, code page and styles are read from shared reader state, so
 * they must be set before a call. The escape parser is the common test for where a seven-character
 * sequence starts.
 */
#include "dwgread/text_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "dwgkit/codepage.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"
#include "runtime/string_slots.h"
#include "text/upcalls.h"

namespace {

// Counts the backslash, the letter, the plus sign and four hex digits, as in "\U+00B0".
constexpr int32_t kEscapeLength = 7;

// The 14 fonts of the SHX metrics table, in the order of their indexes.
constexpr std::array<std::string_view, 14> kShxFonts = {"SIMPLEX", "TXT",    "SCRIPTS", "SCRIPTC", "ROMANS",
                                                        "ROMANT",  "ROMANC", "MONOTXT", "ITALICT", "ITALIC",
                                                        "ISOCP",   "COMPLEX", "GDT",    "AS_SYM"};

constexpr int32_t kGreekCodePage = 32;
constexpr int32_t kCyrillicCodePage = 29;
constexpr size_t kGreekTextLimit = 511;
constexpr int32_t kGdtMark = 0x2316;
constexpr int32_t kDiameterEscape = 0x2205;
// These are above 127 and so negative where char is signed, which is why byte tests in this code
// go through uint8_t first.
constexpr char kTextDegree = char(176), kPlusMinus = char(177), kDiameter = char(216);

// Symbol-font pairs: "~" and the character give the byte.
constexpr std::array<std::pair<char, uint8_t>, 29> kSymbolPairs = {{
    {'1', 222}, {'Y', 223}, {'Z', 224}, {'A', 225}, {'2', 226}, {'F', 227}, {'K', 228}, {'R', 229},
    {'H', 230}, {'D', 231}, {'N', 232}, {'T', 233}, {'I', 234}, {'J', 235}, {'E', 236}, {'G', 237},
    {'3', 238}, {'Q', 239}, {'L', 240}, {'B', 241}, {'C', 242}, {'M', 243}, {'O', 244}, {'S', 245},
    {'V', 246}, {'W', 247}, {'X', 248}, {'U', 249}, {'P', 250},
}};
// Special-font pairs: a back quote and the character give the byte.
constexpr std::array<std::pair<char, uint8_t>, 29> kSpecialPairs = {{
    {'%', 165}, {'0', 176}, {'1', 177}, {'2', 178}, {'3', 179}, {'4', 180}, {'5', 181}, {'6', 182},
    {'7', 183}, {'8', 184}, {'9', 185}, {'D', 196}, {'E', 197}, {'F', 198}, {'J', 202}, {'K', 203},
    {'Q', 209}, {'R', 210}, {'S', 211}, {'T', 212}, {'W', 215}, {'[', 219}, {']', 221}, {'e', 229},
    {'q', 241}, {'r', 242}, {'t', 244}, {'w', 247}, {'{', 251},
}};

// Linear search; -1 cannot clash with a found byte, since those lie in 0..255.
template <size_t N>
int32_t pair_byte(const std::array<std::pair<char, uint8_t>, N>& pairs, char c) {
  for (const auto& [key, byte] : pairs)
    if (key == c) return byte;
  return -1;
}

// Full-width punctuation of code page 932 (lead byte 0x81) as ASCII; 0 for
// a trail byte that gives "?".
char full_width_punctuation(uint8_t trail) {
  // Trail bytes 0x7D, 0x8B and 0x4B do not get this far: fold_double_byte turns them into percent
  // codes first.
  switch (trail) {
    case 0x40: return ' ';
    case 0x41: case 0x43: return ',';
    case 0x42: case 0x44: case 0x45: return '.';
    case 0x46: return ':';
    case 0x47: return ';';
    case 0x49: return '!';
    case 0x4A: case 0x67: case 0xCC: return '"';
    case 0x4C: case 0x65: case 0x8C: return '\'';
    case 0x4D: case 0x66: return '`';
    case 0x4F: return '^';
    case 0x51: return '_';
    case 0x5B: case 0x5C: case 0x5D: case 0x7C: return '-';
    case 0x5E: return '/';
    case 0x5F: return '\\';
    case 0x60: return '~';
    case 0x62: return '|';
    case 0x69: case 0x6B: return '(';
    case 0x6A: case 0x6C: return ')';
    case 0x6D: return '[';
    case 0x6E: return ']';
    case 0x6F: return '{';
    case 0x70: return '}';
    case 0x7B: return '+';
    case 0x81: return '=';
    case 0x83: return '<';
    case 0x84: return '>';
    case 0x90: return '$';
    case 0x93: return '%';
    case 0x94: return '#';
    case 0x95: return '&';
    case 0x96: return '*';
    case 0x97: return '@';
    default: return 0;
  }
}

// Japanese full-width characters (code page 932) folded into single bytes.
std::string fold_double_byte(const std::string& text) {
  std::string out;
  // Output can outgrow the input, because a two-byte sign may become a three-character percent
  // code.
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    const bool has_trail = i + 1 < text.size();
    // A missing trail reads as 0, so the 0x83 branch below needs no bounds test of its own: 0 is
    // not 0xD3.
    const uint8_t t = has_trail ? uint8_t(text[i + 1]) : 0;
    if (c == 0x82 && has_trail) {
      if (t >= 0x4F && t <= 0x58) {
        // Trail 0x52 is three past 0x4F and gives '3'; the two letter ranges work the same way.
        out += char('0' + (t - 0x4F));
      } else if (t >= 0x60 && t <= 0x79) {
        out += char('A' + (t - 0x60));
      } else if (t >= 0x81 && t <= 0x9A) {
        out += char('a' + (t - 0x81));
      } else {
        // Without a known trail the lead byte goes out alone, and the continue skips the extra
        // step so that the next byte is examined as a character of its own.
        out += char(c);
        continue;
      }
      ++i;
    } else if (c == 0x83 && t == 0xD3) {
      // Written as a percent code, not as the final byte, because normalise_text_codes runs next
      // and converts it; folding must therefore stay the earlier pass.
      out += "%%c";
      ++i;
    } else if (c == 0x81 && has_trail) {
      if (t == 0x7D) {
        out += "%%p";
      } else if (t == 0x8B || t == 0x4B) {
        out += "%%d";
      } else {
        const char p = full_width_punctuation(t);
        out += p != 0 ? p : '?';
      }
      ++i;
    } else {
      out += char(c);
    }
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int32_t hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// The tilde itself is dropped. A character without a pair stands for itself, so "~~" gives "~" and
// "~a" gives "a".
std::string symbol_pair_text(char next) {
  const int32_t byte = pair_byte(kSymbolPairs, next);
  return std::string(1, byte >= 0 ? char(byte) : next);
}

// Four marks expand to whole phrases, so the result can be longer than the pair. The back quote
// has no table entry and falls through to itself, which makes a doubled one a literal back quote.
std::string special_pair_text(char next) {
  switch (next) {
    case '!': return "(CTR'D.)";
    case '(': return "(N.S.)";
    case ')': return "(F.S.)";
    case '*': return "(1-N.S.&1-F.S.)";
    default: {
      const int32_t byte = pair_byte(kSpecialPairs, next);
      return std::string(1, byte >= 0 ? char(byte) : next);
    }
  }
}

// Zero doubles as "no escape here", so "\U+0000" is treated as ordinary characters by the callers.
// Text after the seventh character is ignored, which lets callers pass the whole remainder of a
// string. For "\U+00B0" the code grows 0, 0, 11, 176.
int32_t parse_unicode_escape(std::string_view text) {
  if (text.size() < static_cast<size_t>(kEscapeLength) || text[0] != '\\' || (text[1] != 'U' && text[1] != 'u') ||
      text[2] != '+')
    return 0;
  int32_t code = 0;
  for (size_t i = 3; i < 7; ++i) {
    const int32_t d = hex_digit(text[i]);
    if (d < 0) return 0;
    code = 16 * code + d;
  }
  return code;
}

int32_t unicode_char_code(int32_t& n) {
  const std::string slot = get_cstring(1);
  // A negative n counts as 0 and a large one is capped at the slot's length; n = 6 cuts a full
  // escape short, so the result is 0.
  const size_t count = std::min(slot.size(), static_cast<size_t>(std::max(n, 0)));
  return parse_unicode_escape(std::string_view(slot).substr(0, count));
}

int32_t shx_metrics_index(std::string_view name) {
  // The folder goes before the extension, otherwise a dot in a folder name could be taken for the
  // start of the extension. The colon covers a drive prefix without a slash, as in "C:txt".
  const size_t slash = name.find_last_of("/\\:");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string title(name);
  std::transform(title.begin(), title.end(), title.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (size_t i = 0; i < kShxFonts.size(); ++i)
    if (title == kShxFonts[i]) return static_cast<int32_t>(i);
  return -1;
}

int32_t shx_font_index() { return shx_metrics_index(get_cstring(1)); }

// With a usable buffer the result is NUL-terminated in every case: one byte of size is held back,
// so a size of 8 keeps at most 7 characters. A null path gives an empty string.
void get_short_path(const char* path, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  const size_t room = static_cast<size_t>(size) - 1;
  const size_t n = path == nullptr ? 0 : std::min(std::strlen(path), room);
  if (n > 0) std::memcpy(buffer, path, n);
  buffer[n] = '\0';
}

void normalise_text_codes(std::string& text, int32_t truetype) {
  std::string out;
  out.reserve(text.size());
  // Byte 241 means plus-minus only when both conditions hold; otherwise it passes through
  // unchanged.
  const bool old_reader_bytes = drawing_marks.version_code == 5 && reader_read.read_method == 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (text_modes.special_font != 0 && c == '`' && i + 1 < text.size() &&
        (pair_byte(kSpecialPairs, text[i + 1]) >= 0 || std::strchr("!()*`", text[i + 1]) != nullptr) &&
        text[i + 1] != '\0') {
      // The pair is copied whole so that its second character cannot begin a percent code: in
      // "`%%d" the first percent sign belongs to the back quote and "%d" is left over. The NUL
      // test in the condition is needed because strchr also matches the terminator of its search
      // string.
      out += c;
      out += text[++i];
    } else if (truetype == 0 && uint8_t(c) == 0x80) {
      out += kTextDegree;
    } else if (truetype == 0 && uint8_t(c) == 0x81) {
      out += kPlusMinus;
    } else if (uint8_t(c) == 241 && old_reader_bytes) {
      out += kPlusMinus;
    } else if (c == '%' && i + 2 < text.size() && text[i + 1] == '%' &&
               std::strchr("dDpPcC", text[i + 2]) != nullptr && text[i + 2] != '\0') {
      const char code = char(std::tolower(static_cast<unsigned char>(text[i + 2])));
      out += code == 'd' ? kTextDegree : code == 'p' ? kPlusMinus : kDiameter;
      // Skips two characters here and the third through the loop's own increment.
      i += 2;
    } else {
      out += c;
    }
  }
  text = std::move(out);
}

int32_t decode_dwg_text(std::string& text, std::string& result, std::string_view style, int32_t truetype) {
  const int32_t style_index = style_index_by_name(style);
  // The index test comes first because an unknown style gives a negative index, which must not
  // reach the records.
  if (style_index >= 0 && style_table.records[size_t(style_index)].special_kind == kStyleExtendedFont &&
      text.size() >= 2)
    text = fold_double_byte(text);
  normalise_text_codes(text, truetype);

  int32_t gdt = 0;
  result.clear();
  result.reserve(text.size());
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    // At the end of the text next is NUL, so branches that compare it with a given character fail
    // by themselves. The tilde and back quote branches accept any next character and therefore
    // check the bound.
    const char next = i + 1 < n ? text[i + 1] : '\0';
    if (c == '\0') break;
    // Must precede the general caret branch: '[' lies between 'A' and '_', so "^[" would otherwise
    // become the control byte 27.
    if ((c == '^' && next == '[') || c == '\x1b') {
      result += '?';
      if (c == '^') ++i;
    } else if (c == '%' && next == '%') {
      if (i + 2 >= n) break;  // "%%" at the end is dropped
      const char third = text[i + 2];
      if (third == '%') {
        result += '%';
        i += 2;
      } else if (is_digit(third)) {
        // Takes up to three digits, and one is enough: "%%065" gives 65, an 'A', while "%%7x"
        // gives 7, which is below 32 and becomes '?'. j ends on the first unread character, hence
        // the step back by one for the loop.
        size_t j = i + 2;
        int32_t value = 0;
        while (j < n && j < i + 5 && is_digit(text[j])) value = value * 10 + (text[j++] - '0');
        result += value >= 32 && value <= 255 ? char(value) : '?';
        i = j - 1;
      } else {
        result += "%%";  // overline, underline and the rest stay for the drawer
        ++i;
      }
    } else if (c == '\\' && drawing_marks.version_code >= 1 &&
               parse_unicode_escape(std::string_view(text).substr(i)) != 0) {
      // The diameter escape collapses to its single byte; other escapes are copied whole,
      // including the one that sets the return flag. With a version code below 1 this branch is
      // skipped and the backslash is plain text.
      const int32_t code = parse_unicode_escape(std::string_view(text).substr(i));
      if (code == kGdtMark) gdt = 1;
      if (code == kDiameterEscape)
        result += kDiameter;
      else
        result.append(text, i, kEscapeLength);
      i += kEscapeLength - 1;
    } else if (text_modes.symbol_font != 0 && c == '~' && i + 1 < n) {
      result += symbol_pair_text(next);
      ++i;
    } else if (text_modes.special_font != 0 && c == '`' && i + 1 < n) {
      result += special_pair_text(next);
      ++i;
    } else if (text_modes.greek != 0 && uint8_t(c) == 0xB5) {
      result += 'm';
    } else if (text_modes.greek != 0 && uint8_t(c) == 0xDF) {
      result += 'b';
    } else if (c == '^' && next == ' ') {
      result += '^';
      ++i;
    } else if (c == '^' && next >= 'A' && next <= '_') {
      // A control character in its caret form ("^I" a tab).
      result += char(next - '@');
      ++i;
    } else {
      result += c;
    }
  }
  return gdt;
}

// Greek mode is switched on here but not off, so a mode left from an earlier text persists until
// it is cleared elsewhere.
void escape_code_page_text(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    std::string piece;
    if (text[i] == '\\' && parse_unicode_escape(std::string_view(text).substr(i)) != 0) {
      piece = text.substr(i, kEscapeLength);
      text_modes.greek = 1;
      i += kEscapeLength;
    } else {
      const uint8_t byte = uint8_t(text[i++]);
      uint32_t unicode = byte;
      // A failed lookup falls back to the byte's own value, which is below 256 and so keeps the
      // byte as it is.
      if (!dwgkit::codepage_to_unicode(kGreekCodePage, byte, unicode)) unicode = byte;
      if (unicode < 256) {
        piece = char(byte);
      } else {
        dwgkit::append_unicode_escape(piece, unicode);
        text_modes.greek = 1;
      }
    }
    // Tested per piece, before appending, so an escape goes in whole or not at all. 73 escapes of
    // seven characters fill the 511 exactly, and the first piece that does not fit ends the text.
    if (out.size() + piece.size() > kGreekTextLimit) break;
    out += piece;
  }
  text = std::move(out);
}

void greek_shift_letters(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && parse_unicode_escape(std::string_view(text).substr(i)) != 0) {
      // Escapes are stepped over because their "U" and hex digits A to F are letters too and would
      // be shifted, destroying the sequence.
      i += kEscapeLength - 1;
      continue;
    }
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) text[i] = char(uint8_t(c) + 128);
  }
}

// Escaping has to run before the mode is tested, since it may be what turns Greek mode on. Both
// outer tests compare the same code page with different numbers, so a text takes at most one of
// the conversions.
void convert_code_page_text(std::string& text, bool greek_style) {
  if (drawing_marks.codepage == kGreekCodePage) {
    escape_code_page_text(text);
    if (text_modes.greek != 0 && !greek_style) greek_shift_letters(text);
  }
  if (dxfin_settings.use_code_page != 0 && drawing_marks.codepage == kCyrillicCodePage) lower_code_page_29(text);
}

void decode_percent_specials(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // compare clips its range at the end of the string, so a short remainder is simply unequal and
    // needs no bounds test. Capitals are left alone, unlike in normalise_text_codes.
    if (text.compare(i, 3, "%%c") == 0 || text.compare(i, 3, "%%d") == 0 || text.compare(i, 3, "%%p") == 0) {
      const char code = text[i + 2];
      out += code == 'd' ? kTextDegree : code == 'p' ? kPlusMinus : kDiameter;
      i += 2;
    } else {
      out += text[i];
    }
  }
  text = std::move(out);
}

// Stricter than the number branch of decode_dwg_text: two digits are required, and a number
// outside 32..255 stays as written instead of becoming '?'.
void decode_percent_numbers(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 3 < text.size() && text[i + 1] == '%' && is_digit(text[i + 2]) &&
        is_digit(text[i + 3])) {
      size_t j = i + 2;
      int32_t value = 0;
      while (j < text.size() && j < i + 5 && is_digit(text[j])) value = value * 10 + (text[j++] - '0');
      if (value >= 32 && value <= 255) {
        out += char(value);
        // At most three digits are consumed, so "%%0655" gives "A5".
        i = j - 1;
        continue;
      }
    }
    out += text[i];
  }
  text = std::move(out);
}
