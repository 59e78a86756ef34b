#include "dwgread/text_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "runtime/string_slots.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kEscapeLength = 7;

// The 14 fonts of the SHX metrics table, in the order of their indexes.
constexpr std::array<std::string_view, 14> kShxFonts = {"SIMPLEX", "TXT",    "SCRIPTS", "SCRIPTC", "ROMANS",
                                                        "ROMANT",  "ROMANC", "MONOTXT", "ITALICT", "ITALIC",
                                                        "ISOCP",   "COMPLEX", "GDT",    "AS_SYM"};

int32_t hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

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
  const size_t count = std::min(slot.size(), static_cast<size_t>(std::max(n, 0)));
  return parse_unicode_escape(std::string_view(slot).substr(0, count));
}

int32_t shx_metrics_index(std::string_view name) {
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

void get_short_path(const char* path, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  const size_t room = static_cast<size_t>(size) - 1;
  const size_t n = path == nullptr ? 0 : std::min(std::strlen(path), room);
  if (n > 0) std::memcpy(buffer, path, n);
  buffer[n] = '\0';
}
