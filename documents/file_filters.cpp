// Filter lists of the file dialogs from the string table and TRANS.INI.
#include "documents/file_filters.h"

#include <strings.h>

#include <QString>
#include <cctype>

#include "documents/open_document.h"
#include "graphics/upcalls.h"
#include "resources/string_table.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"

namespace {

// Turns filter texts into the lists that file dialogs need. load_file_filters builds one string of
// descriptions and patterns in turn, each ended by a null character; filter_pairs takes it apart
// again and qt_name_filter makes a Qt filter of each pair. Loading the file-open list also
// rebuilds two shared tables, the mapped extensions that extend_pattern adds and the default
// extensions that filter_default_extension answers from. Those answers are therefore empty before
// that list is loaded and after free_file_filters.
constexpr int32_t kFileOpenList = 1009;
// The types whose extensions TRANS.INI's "Map" section can extend.
constexpr const char* kMapTypes[] = {"DWG", "DXF", "PLT", "XYZ", "BMP", "CAL", "GIF", "JPG", "TIF", "SHP", "PDF"};
constexpr size_t kMapTypeCount = sizeof kMapTypes / sizeof kMapTypes[0];

// Indexed like kMapTypes: each entry holds the further extensions that the ini maps to that type.
std::vector<std::string> g_mapped[kMapTypeCount];
// One entry for each pattern of the file-open list, in list order and counted from 0.
std::vector<std::string> g_default_extensions;

int map_type_index(const std::string& word) {
  for (size_t i = 0; i < kMapTypeCount; ++i)
    if (strcasecmp(word.c_str(), kMapTypes[i]) == 0) return static_cast<int>(i);
  return -1;
}

// The extension of a pattern's first "*." part (at most 5 characters; "dwg"
// when none).
std::string first_extension(const std::string& pattern) {
  const size_t star = pattern.find("*.");
  std::string ext;
  if (star != std::string::npos) {
    for (size_t i = star + 2; i < pattern.size() && ext.size() < 5; ++i) {
      const char c = pattern[i];
      // A wildcard or separator ends the extension, so "*.dwg;*.dxf" gives "dwg", while "*.*"
      // yields nothing and falls back to "dwg".
      if (c == '*' || c == ';' || c == '?' || c == '.' || c == '|') break;
      ext += c;
    }
  }
  return ext.empty() ? "dwg" : ext;
}

// Every extension of the pattern that names a mapped type gets ";*." and
// each mapped extension appended.
std::string extend_pattern(const std::string& pattern) {
  std::string out;
  size_t at = 0;
  while (at <= pattern.size()) {
    size_t end = pattern.find(';', at);
    if (end == std::string::npos) end = pattern.size();
    const std::string part = pattern.substr(at, end - at);
    out += part;
    if (part.size() > 2 && part.compare(0, 2, "*.") == 0) {
      const int type = map_type_index(part.substr(2));
      // With "D01" mapped to DWG, "*.DWG;*.DXF" becomes "*.DWG;*.D01;*.DXF".
      if (type >= 0)
        for (const std::string& ext : g_mapped[type]) out += ";*." + ext;
    }
    if (end < pattern.size()) out += ';';
    at = end + 1;
  }
  return out;
}

}  // namespace

int32_t load_file_filters(int32_t id, std::string& out) {
  out.clear();
  std::string text;
  if (id != kFileOpenList) {
    const char* t = res_text(id);
    if (t == nullptr || *t == '\0') return 0;
    text = t;
  } else {
    // The file-open list is joined from fifteen strings; if one is missing the load stops with 0,
    // before the mapped extensions are touched.
    for (int32_t i = 1010; i <= 1024; ++i) {
      const char* t = res_text(i);
      if (t == nullptr || *t == '\0') return 0;
      text += t;
    }
    for (auto& list : g_mapped) list.clear();
    const std::string path = trans_ini_path();
    for (const auto& [key, value] : profile_read_section(path, "Map")) {
      if (key.empty() || !std::isalnum(static_cast<unsigned char>(key[0]))) continue;
      // The key is the new extension and the value the type it belongs to, as in "D01=DWG"; values
      // outside kMapTypes are ignored.
      const int type = map_type_index(value);
      if (type >= 0) g_mapped[type].push_back(key.substr(0, 9));
    }
    ini_set_file(path.c_str());
    ini_set_section("ExtraFilters");
    const int32_t extra = ini_get_int("num", 0);
    for (int32_t n = 1; n <= extra; ++n) {
      char entry[128] = {};
      ini_get_string_n(n, "", entry, sizeof entry);
      text += entry;
    }
  }
  if (text.empty()) return 0;
  // The text names its own separator by its last character. For the file-open list that is the end
  // of the last extra filter, if there is one, so such an entry must end in the same separator as
  // the built-in strings.
  const char separator = text.back();
  // Split at the separator into descriptions and patterns.
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(separator, at);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (id == kFileOpenList) g_default_extensions.clear();
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    // Descriptions have even indexes and patterns odd ones; only patterns are extended.
    if (id == kFileOpenList && i % 2 == 1) {
      g_default_extensions.push_back(first_extension(part));
      part = extend_pattern(part);
    }
    out += part;
    out += '\0';
  }
  // The second null character in a row marks the end of the list and is counted in the result:
  // "Text|*.txt|" gives 5 + 6 + 1 = 12.
  out += '\0';
  return static_cast<int32_t>(out.size());
}

void free_file_filters() {
  g_default_extensions.clear();
  // clear alone keeps the capacity, so shrink_to_fit asks for the memory to be released too.
  g_default_extensions.shrink_to_fit();
  for (auto& list : g_mapped) {
    list.clear();
    list.shrink_to_fit();
  }
}

std::string filter_default_extension(int32_t n) {
  return n >= 0 && n < static_cast<int32_t>(g_default_extensions.size()) ? g_default_extensions[n] : "";
}

// Relies on each string being ended by a null character, as load_file_filters writes them; an
// empty description ends the list.
std::vector<std::pair<std::string, std::string>> filter_pairs(const std::string& list) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t at = 0;
  while (at < list.size() && list[at] != '\0') {
    const size_t end = list.find('\0', at);
    const std::string description = list.substr(at, end - at);
    at = end + 1;
    if (at >= list.size()) break;
    const size_t pattern_end = list.find('\0', at);
    pairs.emplace_back(description, list.substr(at, pattern_end - at));
    at = pattern_end + 1;
  }
  return pairs;
}

std::string qt_name_filter(const std::string& description, const std::string& pattern) {
  std::string name = description;
  const size_t open = name.rfind(" (");
  // A pattern already shown in the description is dropped, as the full one is appended below:
  // "Drawings (*.dwg)" becomes "Drawings (*.dwg *.DWG)".
  if (open != std::string::npos && !name.empty() && name.back() == ')') name.resize(open);
  std::string patterns;
  size_t at = 0;
  while (at <= pattern.size()) {
    size_t end = pattern.find(';', at);
    if (end == std::string::npos) end = pattern.size();
    std::string p = pattern.substr(at, end - at);
    // "*.*" means every file, those without an extension too.
    if (p == "*.*") p = "*";
    if (!p.empty()) {
      const std::string lower = QString::fromLatin1(p.c_str()).toLower().toStdString();
      const std::string upper = QString::fromLatin1(p.c_str()).toUpper().toStdString();
      patterns += (patterns.empty() ? "" : " ") + lower;
      // Both spellings are listed for matching where letter case counts; a pattern without
      // letters, such as "*", is added once.
      if (upper != lower) patterns += " " + upper;
    }
    at = end + 1;
  }
  return name + " (" + patterns + ")";
}
