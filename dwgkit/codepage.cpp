/*
 * Maps characters between the numbered DWG code pages and Unicode, and turns UTF-8 or UTF-16 text
 * into a page's bytes. Both directions rely on table_for, which builds a page's CodepageTable on
 * first use and keeps it. Bytes and single-byte pages are then answered from its arrays,
 * double-byte characters by iconv. The UTF-8 and UTF-16 readers only find code points;
 * TextEncoder::append chooses between a byte, the page's bytes and an escape.
 */
#include "dwgkit/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "dwgkit/text_utils.h"

namespace dwgkit {

namespace {

struct PageName {
  const char* dxf;    // as $DWGCODEPAGE names it
  const char* iconv;  // as the C library's converter names it
};

// By DWG number 0..44.
constexpr PageName kPages[] = {
    {"", ""},                  {"ASCII", "ASCII"},         {"ISO8859-1", "ISO-8859-1"},
    {"ISO8859-2", "ISO-8859-2"}, {"ISO8859-3", "ISO-8859-3"}, {"ISO8859-4", "ISO-8859-4"},
    {"ISO8859-5", "ISO-8859-5"}, {"ISO8859-6", "ISO-8859-6"}, {"ISO8859-7", "ISO-8859-7"},
    {"ISO8859-8", "ISO-8859-8"}, {"ISO8859-9", "ISO-8859-9"}, {"DOS437", "CP437"},
    {"DOS850", "CP850"},       {"DOS852", "CP852"},        {"DOS855", "CP855"},
    {"DOS857", "CP857"},       {"DOS860", "CP860"},        {"DOS861", "CP861"},
    {"DOS863", "CP863"},       {"DOS864", "CP864"},        {"DOS865", "CP865"},
    {"DOS869", "CP869"},       {"DOS932", "CP932"},        {"MACINTOSH", "MACINTOSH"},
    {"BIG5", "BIG5"},          {"KSC5601", "CP949"},       {"JOHAB", "JOHAB"},
    {"DOS866", "CP866"},       {"ANSI_1250", "CP1250"},    {"ANSI_1251", "CP1251"},
    {"ANSI_1252", "CP1252"},   {"GB2312", "GB2312"},       {"ANSI_1253", "CP1253"},
    {"ANSI_1254", "CP1254"},   {"ANSI_1255", "CP1255"},    {"ANSI_1256", "CP1256"},
    {"ANSI_1257", "CP1257"},   {"ANSI_874", "CP874"},      {"ANSI_932", "CP932"},
    {"ANSI_936", "CP936"},     {"ANSI_949", "CP949"},      {"ANSI_950", "CP950"},
    {"ANSI_1361", "JOHAB"},    {"ANSI_1200", "UTF-16LE"},  {"ANSI_1258", "CP1258"},
};
constexpr int32_t kPageCount = int32_t(sizeof kPages / sizeof kPages[0]);

// These numbers are places in kPages and must move with it. 23 and 27 lie among them but are
// single-byte.
bool is_double_byte(int32_t page) {
  return page == 22 || page == 24 || page == 25 || page == 26 || page == 31 || (page >= 38 && page <= 42);
}

// Held while table_for looks up or builds, so two threads cannot build the same page. A stored
// table is not replaced, so its pointer stays good after the lock is released.
std::mutex g_tables_mutex;

}  // namespace

// One code page: for single-byte pages both directions as tables; for
// double-byte pages converters of the C library.
struct CodepageTable {
  int32_t page = 0;
  bool double_byte = false;
  std::array<uint32_t, 256> to_unicode{};  // 0xFFFFFFFF: unmapped
  std::vector<std::pair<uint32_t, uint8_t>> from_unicode;  // sorted
  iconv_t encode = iconv_t(-1);  // UTF-32LE -> page
  iconv_t decode = iconv_t(-1);  // page -> UTF-32LE
  // An iconv descriptor carries conversion state and one table serves every encoder of its page,
  // so conversions take turns.
  std::mutex convert_mutex;

  // Also closes the one descriptor that did open when table_for gives up because the other failed.
  ~CodepageTable() {
    if (encode != iconv_t(-1)) iconv_close(encode);
    if (decode != iconv_t(-1)) iconv_close(decode);
  }

  // Converts in bytes to UTF-32 code points through the decoder.
  bool decode_bytes(const char* in, size_t n, uint32_t& out) {
    std::lock_guard<std::mutex> lock(convert_mutex);
    if (decode == iconv_t(-1)) return false;
    // Puts the converter back in its initial state, whatever the call before left behind.
    iconv(decode, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    uint32_t result[2] = {0, 0};
    char* dst = reinterpret_cast<char*>(result);
    size_t left = n, room = sizeof result;
    // Success means all input used and exactly one code point written, 4 of the 8 bytes. Two bytes
    // that decode as two separate characters fail the room test.
    if (iconv(decode, &src, &left, &dst, &room) == size_t(-1) || left != 0 || room != sizeof result - 4) return false;
    out = result[0];
    return true;
  }

  // The page's bytes for a code point; 0 bytes when it has none.
  size_t encode_point(uint32_t cp, char* bytes, size_t room_size) {
    std::lock_guard<std::mutex> lock(convert_mutex);
    if (encode == iconv_t(-1)) return 0;
    iconv(encode, nullptr, nullptr, nullptr, nullptr);
    char* src = reinterpret_cast<char*>(&cp);
    size_t left = 4, room = room_size;
    char* dst = bytes;
    if (iconv(encode, &src, &left, &dst, &room) == size_t(-1)) return 0;
    return room_size - room;
  }
};

namespace {

CodepageTable* table_for(int32_t page) {
  // 0 names no page, and 43 is UTF-16, whose units are not the byte characters these tables hold.
  if (page < 1 || page >= kPageCount || page == 43) return nullptr;
  static std::array<std::unique_ptr<CodepageTable>, kPageCount> tables;
  static std::array<bool, kPageCount> tried{};
  std::lock_guard<std::mutex> lock(g_tables_mutex);
  if (tried[page]) return tables[page].get();
  // Set before the converters are opened, so a page iconv lacks is tried once and gives null from
  // then on.
  tried[page] = true;
  auto t = std::make_unique<CodepageTable>();
  t->page = page;
  t->double_byte = is_double_byte(page);
  t->decode = iconv_open("UTF-32LE", kPages[page].iconv);
  t->encode = iconv_open(kPages[page].iconv, "UTF-32LE");
  if (t->decode == iconv_t(-1) || t->encode == iconv_t(-1)) return nullptr;
  for (uint32_t b = 0; b < 256; ++b) {
    char c = char(b);
    uint32_t u = 0;
    // In a double-byte page only bytes below 0x80 get an entry; a higher one may be a lead byte,
    // which means nothing without its trail.
    t->to_unicode[b] = (b < 0x80 || !t->double_byte) && t->decode_bytes(&c, 1, u) ? u : 0xFFFFFFFFu;
    if (b < 0x80 && t->to_unicode[b] == 0xFFFFFFFFu) t->to_unicode[b] = b;
  }
  for (uint32_t b = 0; b < 256; ++b)
    if (t->to_unicode[b] != 0xFFFFFFFFu) t->from_unicode.emplace_back(t->to_unicode[b], uint8_t(b));
  // Ordered by code point, then byte, as the binary search in TextEncoder::append needs; where two
  // bytes share a code point, the lower byte is found.
  std::sort(t->from_unicode.begin(), t->from_unicode.end());
  tables[page] = std::move(t);
  return tables[page].get();
}

void append_hex4(std::string& out, uint32_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
  out += "\\U+";
  out += buf;
}

}  // namespace

int32_t codepage_number(std::string_view dxf_name) {
  // Starts at 1 because entry 0 has an empty name: an empty argument gives -1, not 0.
  for (int32_t i = 1; i < kPageCount; ++i)
    if (equal_ignore_case(dxf_name, kPages[i].dxf)) return i;
  // Other spellings writers use.
  if (equal_ignore_case(dxf_name, "UTF8") || equal_ignore_case(dxf_name, "UTF-8")) return 0;
  if (equal_ignore_case(dxf_name, "ISO-8859-1") || equal_ignore_case(dxf_name, "LATIN1")) return 2;
  return -1;
}

std::string_view codepage_name(int32_t number) {
  return number >= 0 && number < kPageCount ? kPages[number].dxf : std::string_view{};
}

bool codepage_to_unicode(int32_t codepage, uint32_t character, uint32_t& unicode) {
  CodepageTable* t = table_for(codepage);
  if (!t) return false;
  if (character < 256) {
    // Written before the test, so the caller's variable holds 0xFFFFFFFF after an unmapped byte.
    unicode = t->to_unicode[character];
    return unicode != 0xFFFFFFFFu;
  }
  if (!t->double_byte || character > 0xFFFF) return false;
  char bytes[2] = {char(character >> 8), char(character & 0xFF)};
  return t->decode_bytes(bytes, 2, unicode);
}

void append_unicode_escape(std::string& out, uint32_t cp) {
  if (cp > 0xFFFF && cp <= 0x10FFFF) {
    // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
    // give DE00.
    cp -= 0x10000;
    append_hex4(out, 0xD800 + (cp >> 10));
    append_hex4(out, 0xDC00 + (cp & 0x3FF));
    return;
  }
  append_hex4(out, cp);
}

// A page without a table, such as 0 or 43, is encoded as ANSI 1252, though codepage() still
// reports the number asked for. If that table is missing too, append escapes everything beyond
// ASCII.
TextEncoder::TextEncoder(int32_t codepage)
    : codepage_(codepage), table_(table_for(codepage) ? table_for(codepage) : table_for(kAnsi1252)) {}

void TextEncoder::append(std::string& out, uint32_t cp) const {
  if (cp < 0x80) {
    out += char(cp);
    return;
  }
  auto* t = const_cast<CodepageTable*>(table_);
  if (t && !t->double_byte) {
    auto it = std::lower_bound(t->from_unicode.begin(), t->from_unicode.end(), std::make_pair(cp, uint8_t(0)));
    if (it != t->from_unicode.end() && it->first == cp) {
      out += char(it->second);
      return;
    }
  } else if (t) {
    char bytes[8];
    size_t n = t->encode_point(cp, bytes, sizeof bytes);
    if (n > 0) {
      out.append(bytes, n);
      return;
    }
  }
  append_unicode_escape(out, cp);
}

void TextEncoder::append_utf8(std::string& out, std::string_view s) const {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += char(c);
      ++i;
      continue;
    }
    // 80 to BF are continuation bytes, and C0 and C1 could only begin overlong forms, so these
    // give -1.
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
    bool ok = extra > 0 && i + size_t(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The lower bounds reject overlong forms: E0 80 AF would yield 0x2F, which takes one byte.
    if (!ok || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      // Not UTF-8: the byte read as ANSI 1252.
      uint32_t u = c;
      CodepageTable* t1252 = table_for(kAnsi1252);
      if (t1252 && t1252->to_unicode[c] != 0xFFFFFFFFu) u = t1252->to_unicode[c];
      append(out, u);
      // Only this byte is used up, so the ones after it are tried afresh.
      ++i;
      continue;
    }
    append(out, cp);
    i += size_t(extra) + 1;
  }
}

void TextEncoder::append_utf16(std::string& out, const uint16_t* units, size_t n) const {
  for (size_t i = 0; i < n; ++i) {
    uint32_t u = units[i];
    // A surrogate without its partner goes on as it is, and a single-byte page writes it as one
    // escape.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    append(out, u);
  }
}

}  // namespace dwgkit
