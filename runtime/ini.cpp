/*
 * Reads and writes ini values through one current file and section, shared by the whole process. A
 * caller sets both first; a name that is too long makes the target invalid, after which reads give
 * the default and writes are dropped with a trace until a valid name is set. The functions ending
 * in _f take section and key from string slots 5 and 6 and choose the user or main ini by a flag.
 * ini_find_value and ini_write_int_f leave the current file and section changed, while
 * ini_get_int_f does not touch them.
 */
#include "runtime/ini.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <set>

#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

constexpr size_t kFileSize = 260;     // current ini file path, NUL included
constexpr size_t kSectionSize = 64;   // current section name, NUL included
constexpr size_t kEngineNameSize = 120;  // engine section and key fields

// The two flags are separate so that setting a good section cannot make up for a refused file, or
// the other way round.
struct IniTarget {
  std::string file;
  std::string section;
  bool file_ok = true;     // false after an over-long path
  bool section_ok = true;  // false after an over-long section
};
IniTarget g_target;

// An empty section name is accepted; an empty file name is not.
bool target_ok() { return g_target.file_ok && g_target.section_ok && !g_target.file.empty(); }

std::string number_key(int number) { return std::to_string(number); }

// An invalid target looks the same as a missing key, so callers fall back to their default in both
// cases.
std::optional<std::string> read_current(const char* key) {
  if (!key || !target_ok()) return std::nullopt;
  return profile_read(g_target.file, g_target.section, key);
}

void write_current(const char* key, const char* value) {
  if (!target_ok()) {
    ctrace_printf("ini_write_string: no valid ini file or section, key %s not written\n",
                  key ? key : "(none)");
    return;
  }
  if (!profile_write(g_target.file, g_target.section, key, value)) {
    ctrace_printf("ini_write_string: cannot write [%s] %s in %s\n", g_target.section.c_str(),
                  key ? key : "(section)", g_target.file.c_str());
  }
}

// The text of slot k when it fits an engine name field.
std::optional<std::string> engine_name(int32_t k) {
  std::string name = get_cstring(k);
  // The limit counts the NUL, so 119 characters is the longest name that passes.
  if (name.size() >= kEngineNameSize) {
    ctrace_printf("ini_get_int_f: name in slot %d is too long\n", static_cast<int>(k));
    return std::nullopt;
  }
  return name;
}

// The list index that a key written "%d" names, when it lies in 0..num - 1;
// else -1.
int list_index(const std::string& key, int num) {
  // Only the form that "%d" writes counts: "07", "+7" or " 7" is not entry 7. Ten digits at most
  // keep the sum far inside long long.
  if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return -1;
  long long i = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return -1;
    i = i * 10 + (c - '0');
  }
  return i < num ? static_cast<int>(i) : -1;
}

const std::string& engine_file(int32_t user_flag) {
  return user_flag != 0 ? user_ini_path() : main_ini_path();
}

}  // namespace

// Returns the length plus 1 even when the path is refused. A refused path also empties the current
// file, so a later write cannot land in the previous one. A null path counts as empty and leaves
// no valid target.
int ini_set_file(const char* path) {
  size_t n = path ? std::strlen(path) : 0;
  g_target.file_ok = n < kFileSize;
  g_target.file = g_target.file_ok && path ? path : "";
  if (!g_target.file_ok) ctrace_printf("ini_set_file: path too long (%zu characters)\n", n);
  return static_cast<int>(n) + 1;
}

int ini_set_section(const char* section) {
  size_t n = section ? std::strlen(section) : 0;
  g_target.section_ok = n < kSectionSize;
  g_target.section = g_target.section_ok && section ? section : "";
  if (!g_target.section_ok) {
    ctrace_printf("ini_set_section: section name too long (%zu characters)\n", n);
  }
  return static_cast<int>(n) + 1;
}

const std::string& ini_current_file() { return g_target.file; }
const std::string& ini_current_section() { return g_target.section; }

// The default stands in for a missing key only; a key present with an empty value gives an empty
// text and 0.
int ini_get_string(const char* key, const char* def, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::optional<std::string> value = read_current(key);
  std::string_view text = value ? std::string_view(*value) : std::string_view(def ? def : "");
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

int ini_get_string_n(int number, const char* def, char* buffer, int size) {
  return ini_get_string(number_key(number).c_str(), def, buffer, size);
}

int ini_get_int(const char* key, int def) {
  if (!key || !target_ok()) return def;
  return profile_read_int(g_target.file, g_target.section, key, def);
}

int ini_get_int_n(int number, int def) { return ini_get_int(number_key(number).c_str(), def); }

double ini_get_double(const char* key, double def) {
  char text[256];
  // With an empty default, a missing key and an empty value both give length 0 and so end in def.
  if (ini_get_string(key, "", text, sizeof text) == 0) return def;
  // Read as "%lf" reads, but independent of the C locale: blanks, an optional
  // sign, then a number.
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // from_chars takes no leading "+", so the sign is handled here.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Without this a second sign would reach from_chars, which accepts "-", and "+-5" would read as
  // -5.
  if (*p == '+' || *p == '-') return def;
  double value = 0;
  auto [end, ec] = std::from_chars(p, text + std::strlen(text), value);
  // Text after the number is ignored: "2.5mm" gives 2.5.
  if (ec != std::errc() || end == p) return def;
  return negative ? -value : value;
}

double ini_get_double_n(int number, double def) {
  return ini_get_double(number_key(number).c_str(), def);
}

void ini_write_string(const char* key, const char* value) {
  bool key_empty = !key || !*key;
  bool value_empty = !value || !*value;
  if (key_empty && value_empty) {
    write_current(nullptr, nullptr);
  } else if (key_empty) {
    ctrace_printf("ini_write_string: value without a key ignored\n");
  } else {
    write_current(key, value);
  }
}

void ini_write_string_n(int number, const char* value) {
  ini_write_string(number_key(number).c_str(), value);
}

void ini_write_int(const char* key, int value) {
  ini_write_string(key, std::to_string(value).c_str());
}

void ini_write_double(const char* key, double value) {
  // Six decimals, as "%lf" writes them; the buffer holds the largest double.
  char text[400];
  // to_chars writes no NUL, so the last byte is held back for it.
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
  if (ec != std::errc()) return;
  *end = '\0';
  ini_write_string(key, text);
}

// Returns the lowest index whose entry equals value, or for an empty value the first free index;
// -1 when there is none.
int ini_find_value(const char* file, const char* section, const char* value) {
  ini_set_file(file);
  ini_set_section(section);
  int num = ini_get_int("num", 0);
  if (num <= 0) return -1;
  // Entries "0" .. num - 1 compared as ini_get_string reads them (at most 258
  // characters; a missing entry reads as empty). The section is read once and
  // only its entries are visited, so a corrupt "num" costs nothing.
  std::string_view wanted = value ? value : "";
  std::set<int> filled;  // entries present and not empty
  int best = -1;
  for (const auto& [key, text] : profile_read_section(g_target.file, g_target.section)) {
    // Keys that are no index below num, "num" itself among them, give -1 and are skipped.
    int i = list_index(key, num);
    if (i < 0) continue;
    std::string_view entry = std::string_view(text).substr(0, 258);
    if (!entry.empty()) filled.insert(i);
    // Entries come in the order of the section, not by number, so the smallest match is tracked:
    // if "2" and "0" both match, the result is 0.
    if (!wanted.empty() && profile_names_equal(entry, wanted) && (best < 0 || i < best)) best = i;
  }
  if (!wanted.empty()) return best;
  // With num 3 and entries 0 and 2 filled the result is 1; with all three filled the count reaches
  // 3 and the result is -1.
  int first_empty = 0;  // the first missing or empty entry
  while (filled.count(first_empty)) ++first_empty;
  return first_empty < num ? first_empty : -1;
}

void ini_get_int_f(int32_t& result, int32_t& def, int32_t& user_flag) {
  std::optional<std::string> section = engine_name(5);
  std::optional<std::string> key = engine_name(6);
  const std::string& file = engine_file(user_flag);
  // A name or path that is too long gives the default instead of a lookup under a shortened name.
  if (!section || !key || file.size() >= kFileSize) {
    result = def;
    return;
  }
  result = profile_read_int(file, *section, *key, def);
}

void ini_write_int_f(int32_t& value, int32_t& user_flag) {
  std::optional<std::string> section = engine_name(5);
  std::optional<std::string> key = engine_name(6);
  if (!section || !key) return;
  // From here on the current file and section are the ones of this call, also for later ini_
  // calls.
  ini_set_file(engine_file(user_flag).c_str());
  ini_set_section(section->c_str());
  ini_write_int(key->c_str(), value);
}
