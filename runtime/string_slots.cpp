#include "runtime/string_slots.h"

#include <algorithm>
#include <cstring>

#include "runtime/ini.h"
#include "runtime/text_length.h"
#include "runtime/upcalls.h"

CstringsBlock CSTRINGS = [] {
  CstringsBlock b;
  std::memset(b.len, 0, sizeof b.len);
  std::memset(b.text, ' ', sizeof b.text);
  return b;
}();

namespace {

void normalise(int32_t& k) {
  if (k < 1 || k > kSlotCount) k = 1;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

// Puts the NUL behind the first n characters of slot k and sets its length.
void close_slot(int32_t k, int32_t n) {
  CSTRINGS.text[k - 1][n] = '\0';
  CSTRINGS.len[k - 1] = n;
}

// A work field of N characters holding a copy of an engine text with a NUL
// behind its trimmed length (STRIP over the first `over` characters).
template <int32_t N>
struct CField {
  char c[N];
  int32_t fill(TextRef text, int32_t over) {
    TextRef(c, N).assign(text.view());
    int32_t L = strip_length(TextRef(c, N), over);
    c[L] = '\0';
    return L;
  }
  void clear() { c[0] = '\0'; }
};

// The work fields of the profile readers (each reader has its own set).
struct ProfileFields {
  CField<65> section, key;
  CField<256> file;
  CField<257> def;
  char result[257];
};
ProfileFields g_profile_fields;
ProfileFields g_profile_fields_vt;
ProfileFields g_write_fields;

void get_profile(ProfileFields& f, TextRef section, TextRef key, TextRef def, TextRef result,
                 int32_t& size, TextRef file, int32_t& length) {
  std::memset(f.result, ' ', sizeof f.result);
  f.section.fill(section, 64);
  f.key.fill(key, 64);
  f.file.fill(file, 255);
  f.def.fill(def, 256);
  // The result field holds 257 characters: a larger size is held to it.
  int32_t room = clamp(size, 0, static_cast<int32_t>(sizeof f.result));
  length = 0;
  get_profile_string_c(f.section.c, f.key.c, f.def.c, f.result, room, f.file.c, length);
  if (length < 1) {
    result.fill_blank();
    length = 0;
    return;
  }
  length = std::min(length, room);
  result.assign(std::string_view(f.result, static_cast<size_t>(length)));
}

// Section or key for a write: the empty text when all blank.
void fill_name(CField<65>& field, TextRef name) {
  if (name.prefix(64).find_first_not_of(' ') == std::string_view::npos) {
    field.clear();
  } else {
    field.fill(name, 64);
  }
}

}  // namespace

TextRef cstring_slot(int32_t k) {
  normalise(k);
  return TextRef(CSTRINGS.text[k - 1], kSlotSize);
}

int32_t& cstring_len(int32_t k) {
  normalise(k);
  return CSTRINGS.len[k - 1];
}

void put_cstring(int32_t k, const char* text) {
  normalise(k);
  char* slot = CSTRINGS.text[k - 1];
  std::memset(slot, ' ', kSlotSize);
  size_t n = text ? strnlen(text, kSlotSize) : 0;
  std::memcpy(slot, text, n);
  if (n < static_cast<size_t>(kSlotSize)) slot[n] = '\0';
  CSTRINGS.len[k - 1] = static_cast<int32_t>(n);
  if (n > 128 && k < kSlotCount) {
    char* next = CSTRINGS.text[k];
    size_t rest = n - 128;  // at most 128 characters: the NUL always fits
    std::memcpy(next, text + 128, rest);
    next[rest] = '\0';
  }
}

std::string get_cstring(int32_t k) {
  normalise(k);
  const char* slot = CSTRINGS.text[k - 1];
  return std::string(slot, strnlen(slot, kSlotSize));
}

void ASSIGN_C_STRING(int32_t& k, TextRef text) {
  static char work[kSlotSize];
  TextRef w(work, kSlotSize);
  w.assign(text.view());
  int32_t L = strip_length(w, kSlotSize - 1);
  normalise(k);
  std::memcpy(CSTRINGS.text[k - 1], work, kSlotSize);
  close_slot(k, L);
}

void ASSIGN_C_STRING_RAW(int32_t& k, TextRef text, int32_t& n) {
  normalise(k);
  int32_t m = clamp(n, 0, kSlotSize - 1);
  TextRef(CSTRINGS.text[k - 1], kSlotSize).assign(text.view());
  close_slot(k, m);
}

void ASSIGN_C_STRING_RAWA(int32_t& k, TextRef text, int32_t& n) {
  normalise(k);
  int32_t m = clamp(n, 0, kSlotSize - 1);
  TextRef(CSTRINGS.text[k - 1], m).assign(text.prefix(m));
  close_slot(k, m);
}

void RETRIEVE_C_STRING(int32_t& k, TextRef var, int32_t& n) {
  int32_t len = 0;
  RETRIEVE_C_STRING_LEN(k, var, n, len);
}

void RETRIEVE_C_STRING_LEN(int32_t& k, TextRef var, int32_t& n, int32_t& len) {
  normalise(k);
  var.sub(1, clamp(n, 0, var.size())).fill_blank();
  len = 0;
  int32_t word = CSTRINGS.len[k - 1];
  if (word <= 0) return;
  len = std::min({word, kSlotSize, var.size()});
  var.assign(std::string_view(CSTRINGS.text[k - 1], static_cast<size_t>(len)));
}

void XJ_GET_INI_INT(TextRef section, TextRef key, int32_t& value, int32_t& def, int32_t& flag) {
  int32_t k5 = 5, k6 = 6;
  ASSIGN_C_STRING(k5, section);
  ASSIGN_C_STRING(k6, key);
  ini_get_int_f(value, def, flag);
}

void XJ_WRITE_INI_INT(TextRef section, TextRef key, int32_t& value, int32_t& flag) {
  int32_t k5 = 5, k6 = 6;
  ASSIGN_C_STRING(k5, section);
  ASSIGN_C_STRING(k6, key);
  ini_write_int_f(value, flag);
}

void GET_PROFILE_STRING(TextRef section, TextRef key, TextRef def, TextRef result,
                        int32_t& size, TextRef file, int32_t& length) {
  get_profile(g_profile_fields, section, key, def, result, size, file, length);
}

void GET_PROFILE_STRING_VT(TextRef section, TextRef key, TextRef def, TextRef result,
                           int32_t& size, TextRef file, int32_t& length) {
  get_profile(g_profile_fields_vt, section, key, def, result, size, file, length);
}

void WRITE_PROFILE_STRING(TextRef section, TextRef key, TextRef value, TextRef file) {
  ProfileFields& f = g_write_fields;
  fill_name(f.section, section);
  fill_name(f.key, key);
  f.file.fill(file, 255);
  f.def.fill(value, 256);
  write_profile_string_c(f.section.c, 65, f.key.c, 65, f.def.c, 257, f.file.c, 256);
}
