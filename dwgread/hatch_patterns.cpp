// The hatch pattern map: a drawing's pattern names looked up in dxf6.ini
// ([MapHatSym] for symbol hatches when MapHatSym is on, else [MapHatchAlways],
// else [MapHatchIn]) and kept in a table of at most 100 names for the rest of
// the reads.
#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "dwgread/hatch.h"
#include "dwgread/reader_settings.h"
#include "runtime/ini.h"
#include "runtime/trace.h"

namespace {

constexpr int32_t kDefaultPattern = 2;
constexpr double kDefaultScale = 0.125;

std::vector<HatchMapEntry> entries;
int32_t last_found = -1;

// A missing ini file and a missing key both come back as an empty string, which map_hatch_pattern
// takes as "not mapped here" and moves on to the next section.
std::string ini_value(const char* section, const std::string& key) {
  if (!find_dxf_ini()) return "";
  ini_set_file(dxf_ini_path().c_str());
  ini_set_section(section);
  char value[512];
  ini_get_string(key.c_str(), "", value, sizeof value);
  return value;
}

// A [MapHatSym] value: "font,character,size,ratio".
void parse_symbol(HatchMapEntry& e, const std::string& value) {
  // -2 marks a symbol hatch, which read_hatch then draws as ANSI31. All three numbers after the
  // font must parse: "txt,65,0.5" yields only two, so the entry falls back to pattern 2 at scale
  // 0.125.
  e.index = -2;
  const size_t comma = value.find(',');
  e.symbol_font = value.substr(0, comma);
  int character = 0;
  double size = 0, ratio = 0;
  if (comma == std::string::npos ||
      std::sscanf(value.c_str() + comma + 1, "%d,%lf,%lf", &character, &size, &ratio) < 3) {
    ctrace_printf("ERROR : bad definition Hatch sym:\n");
    e.index = kDefaultPattern;
    e.scale = kDefaultScale;
    return;
  }
  e.symbol_char = character;
  e.symbol_size = size;
  e.symbol_ratio = ratio;
}

// A [MapHatchIn] value: "-1" solid, else "index,second value,scale".
void parse_pattern(HatchMapEntry& e, const std::string& value) {
  int index = 0, second = 0;
  double scale = kDefaultScale;
  // Trailing fields may be left out: "5,1" gives n = 2, so index 5, second value 1 and the default
  // scale 0.125.
  const int n = std::sscanf(value.c_str(), "%d,%d,%lf", &index, &second, &scale);
  if (n < 1) {
    e.index = kDefaultPattern;
    e.scale = kDefaultScale;
    return;
  }
  if (index < 0) {
    // Negative indexes other than -1 become 0, so a pattern value of "-2" can't be mistaken for
    // the symbol mark.
    e.index = index == -1 ? -1 : 0;
    return;
  }
  e.index = index;
  e.second_value = n >= 2 ? second : 0;
  e.scale = n >= 3 ? scale : kDefaultScale;
}

void hand_out(int32_t i, int32_t& index, double& scale, int32_t& second_value) {
  const HatchMapEntry& e = entries[size_t(i)];
  index = e.index;
  scale = e.scale;
  second_value = e.second_value;
}

int32_t find_entry(const std::string& name) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (strcasecmp(entries[i].name.c_str(), name.c_str()) == 0) return int32_t(i);
  return -1;
}

}  // namespace

int32_t map_hatch_pattern(const std::string& name, int32_t& index, double& scale, int32_t& second_value) {
  // Consecutive hatches with the same pattern skip the table search; the size test keeps a stale
  // index from reading past the table.
  if (last_found >= 0 && size_t(last_found) < entries.size() &&
      strcasecmp(entries[size_t(last_found)].name.c_str(), name.c_str()) == 0) {
    hand_out(last_found, index, scale, second_value);
    return 0;
  }
  if (const int32_t i = find_entry(name); i >= 0) {
    last_found = i;
    hand_out(i, index, scale, second_value);
    return 0;
  }
  // With the table full, a new name is neither looked up nor stored. It borrows the ANSI31 entry,
  // or else the first one, and still reports success.
  if (entries.size() >= kHatchMapEntries) {
    const int32_t ansi = find_entry("ANSI31");
    hand_out(ansi >= 0 ? ansi : 0, index, scale, second_value);
    return 0;
  }
  HatchMapEntry e;
  e.name = name.substr(0, 255);
  std::string value = dxfin_settings.map_hat_sym != 0 ? ini_value("MapHatSym", e.name) : "";
  if (!value.empty()) {
    parse_symbol(e, value);
  } else if (value = ini_value("MapHatchAlways", e.name); !value.empty()) {
    parse_pattern(e, value);
    e.overrides_stored_lines = true;
  } else {
    value = ini_value("MapHatchIn", e.name);
    // The outputs stay untouched and nothing is stored, so the caller supplies its own fallback
    // and the same name searches the ini again next time.
    if (value.empty()) return -1;
    parse_pattern(e, value);
  }
  entries.push_back(std::move(e));
  last_found = int32_t(entries.size()) - 1;
  hand_out(last_found, index, scale, second_value);
  return 0;
}

// Answers only from names already in the table, so map_hatch_pattern has to run first for the
// name; an unknown name gives false.
bool hatch_map_overrides_stored_lines(const std::string& name) {
  const int32_t i = find_entry(name);
  return i >= 0 && entries[size_t(i)].overrides_stored_lines;
}

const std::vector<HatchMapEntry>& hatch_map() { return entries; }

void alloc_hatch_map() {
  // Swapping with an empty vector gives the old storage back, which clear() would not do.
  std::vector<HatchMapEntry>().swap(entries);
  entries.reserve(kHatchMapEntries);
  last_found = -1;
}

void free_hatch_map() {
  std::vector<HatchMapEntry>().swap(entries);
  last_found = -1;
}
