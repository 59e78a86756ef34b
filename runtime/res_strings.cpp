#include "runtime/res_strings.h"

#include <cstring>

#include "resources/string_table.h"
#include "runtime/string_slots.h"

namespace {
constexpr size_t kResBuffer = 512;
constexpr size_t kWideBuffer = 1024;

// Copies the text of id into buf (size bytes with its NUL), cut to fit.
const char* load_into(char* buf, size_t size, int32_t id) {
  const char* text = find_res_string(id);
  if (!text) text = "";
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(buf, text, n);
  buf[n] = '\0';
  return buf;
}

// Unicode of the bytes 0x80..0x9F in Windows-1252; 0 where the code page has
// no character (those bytes map to the same code point, as the system does).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t widen(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) return kCp1252High[c - 0x80];
  return c;
}

char narrow(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i)) return static_cast<char>(0x80 + i);
  return '?';
}
}  // namespace

const char* get_res_string(int32_t id) {
  static char buf[kResBuffer];
  return load_into(buf, sizeof buf, id);
}

const char* get_res_string2(int32_t id) {
  static char buf[kResBuffer];
  return load_into(buf, sizeof buf, id);
}

const char* get_res_string3(int32_t id) {
  static char buf[kResBuffer];
  return load_into(buf, sizeof buf, id);
}

const char* get_res_string_nl(int32_t id) {
  static char buf[1 + kResBuffer - 1];
  buf[0] = '\n';
  load_into(buf + 1, sizeof buf - 1, id);
  return buf;
}

void res_string_to_cstr(int32_t& id) { put_cstring(8, get_res_string2(id)); }

void LOAD_CSTR(int32_t& id, TextRef text) {
  text.fill_blank();
  res_string_to_cstr(id);
  int32_t slot = 8, n = text.size() < kSlotSize ? text.size() : kSlotSize;
  RETRIEVE_C_STRING(slot, text, n);
}

const char16_t* to_wide(const char* text) {
  static char16_t buf[kWideBuffer];
  size_t n = 0;
  for (; text && text[n] != '\0' && n < kWideBuffer - 1; ++n)
    buf[n] = widen(static_cast<unsigned char>(text[n]));
  buf[n] = u'\0';
  return buf;
}

const char* to_narrow(const char16_t* text) {
  static char buf[kWideBuffer];
  size_t out = 0;
  for (size_t i = 0; text && text[i] != u'\0' && out < kWideBuffer - 1; ++i) {
    char16_t u = text[i];
    // A surrogate pair is one character outside the code page.
    if (u >= 0xD800 && u <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    buf[out++] = narrow(u);
  }
  buf[out] = '\0';
  return buf;
}
