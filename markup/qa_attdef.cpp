// The attribute definition file attdef.ini: named tables of tags with
// default values, the table in use, the values lists of tags; the tables of
// tag names and values the Symbol Attributes dialog works on; the pairs of
// entity numbers of the QA update; the time of the last QA activity.
#include "markup/qa_attdef.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "markup/attdef_ini.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "resources/string_table.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "markup/qa_texts.h"

QaAttribTables qa_attrib_tables;

namespace {

constexpr int32_t kTableRefused = 1051, kErrorCaption = 1041;
constexpr int32_t kMostTags = 120;

// Old entity number to present one; the first pair of an old number is kept.
std::unordered_map<int32_t, int32_t> id_pairs;
int32_t id_pairs_added = 0;

std::time_t system_clock() { return std::time(nullptr); }
QaClock qa_clock = &system_clock;
std::time_t last_qa_time = 0;

std::string read_string(const char* key, const std::string& def, int size = 256) {
  std::vector<char> buffer(size_t(size) + 1, '\0');
  ini_get_string(key, def.c_str(), buffer.data(), size);
  return buffer.data();
}

void open_file(const char* section) {
  ini_set_file(attdef_ini_path().c_str());
  ini_set_section(section);
}

// "Table" of section "QAAttribs"; an older file names it under "Default",
// which is moved to "Table".
std::string selected_table() {
  open_file("QAAttribs");
  std::string table = read_string("Table", "", 128);
  if (table.empty()) {
    table = read_string("Default", "", 128);
    if (!table.empty()) {
      ini_write_string("Default", nullptr);
      ini_write_string("Table", table.c_str());
    }
  }
  return table;
}

void read_role_names(QaAttribTables& t) {
  t.dimension_tag = read_string("Dimension", t.dimension_tag);
  t.plus_tag = read_string("PlusTol", t.plus_tag);
  t.minus_tag = read_string("MinusTol", t.minus_tag);
}

void to_slots(int32_t slot, const std::string& text) { put_cstring(slot, text.c_str()); }

}  // namespace

void clear_qa_attrib_tables() {
  QaAttribTables& t = qa_attrib_tables;
  for (int32_t k = 0; k < kQaAttribEntries; ++k) {
    t.current[k].clear();
    t.defaults[k].clear();
    t.names[k].clear();
  }
  t.count = 0;
  t.table.clear();
  select_attdef_table();
}

// Without an attdef.ini (no program folder known) there is no table.
void select_attdef_table() {
  if (attdef_ini_path().empty()) return;
  const std::string table = selected_table();
  ini_set_section("Tables");
  // A file naming no table is left as it is (a missing one is not made).
  if (!table.empty() && ini_get_int("num", -1) == -1) {
    ini_write_int("num", 1);
    ini_write_string("1", table.c_str());
  }
  qa_attrib_tables.table = table;
}

int32_t open_attdef_table() {
  QaAttribTables& t = qa_attrib_tables;
  if (attdef_ini_path().empty()) return 0;
  const std::string table = selected_table();
  read_role_names(t);
  if (table.empty()) return 0;
  t.count = 0;
  ini_set_section(table.c_str());
  const std::string type = read_string("Type", "");
  if (same_qa_text(type, "attdef")) ini_write_string("Type", "Table");
  if (same_qa_text(type, "valueslist")) {
    char text[512];
    std::snprintf(text, sizeof text, res_text(kTableRefused), table.c_str());
    msg_box(frame_window(), text, res_text(kErrorCaption), kMbOk);
    return 0;
  }
  read_role_names(t);
  t.count = std::clamp(ini_get_int("num", 0), 0, kMostTags);
  t.table = table;
  return t.count;
}

int32_t read_attdef_tag(int32_t& n) {
  QaAttribTables& t = qa_attrib_tables;
  const int32_t k = n - 1;
  if (k < 0 || k >= kQaAttribEntries) return 0;
  t.current[k].clear();
  t.defaults[k].clear();
  t.names[k].clear();
  open_file(t.table.c_str());
  t.names[k] = read_string(std::to_string(n).c_str(), "", 255);
  t.defaults[k] = read_string(("D" + std::to_string(n)).c_str(), "", 255);
  int32_t bits = 0;
  if (!t.names[k].empty()) {
    bits |= 1;
    to_slots(1, t.names[k]);
    if (same_qa_text(t.names[k], t.dimension_tag)) {
      bits |= 4;
      t.dimension = k;
    }
    if (same_qa_text(t.names[k], t.plus_tag)) {
      bits |= 8;
      t.plus_tol = k;
    }
    if (same_qa_text(t.names[k], t.minus_tag)) {
      bits |= 16;
      t.minus_tol = k;
    }
  }
  if (!t.defaults[k].empty()) {
    bits |= 2;
    t.current[k] = t.defaults[k];
    to_slots(2, t.defaults[k]);
  }
  return bits;
}

void get_qa_attrib_value(int32_t& k) {
  const std::string& value = k >= 0 && k < kQaAttribEntries ? qa_attrib_tables.current[k] : std::string();
  to_slots(1, value);
}

std::vector<std::string> attdef_table_names() {
  open_file("Tables");
  const int32_t num = std::clamp(ini_get_int("num", 0), 0, 10000);
  std::vector<std::string> names;
  for (int32_t i = 1; i <= num; ++i) {
    std::string name = read_string(std::to_string(i).c_str(), "", 128);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

bool read_values_list(const std::string& tag, std::vector<std::string>& values, bool& fixed) {
  values.clear();
  fixed = true;
  if (tag.empty()) return false;
  open_file(tag.c_str());
  if (!same_qa_text(read_string("type", ""), "valueslist")) return false;
  fixed = ini_get_int("static", 1) != 0;
  const int32_t num = std::clamp(ini_get_int("num", 0), 0, 10000);
  for (int32_t i = 1; i <= num; ++i) {
    std::string value = trim_qa_text(read_string(std::to_string(i).c_str(), "", 255), " \t");
    if (!value.empty()) values.push_back(std::move(value));
  }
  return true;
}

// ---- Pairs ----

// A pair added at count 0 starts a new table; count is the pairs added.
void add_id_pair(int32_t& count, int32_t& key, int32_t& value) {
  if (count <= 0) {
    id_pairs.clear();
    id_pairs_added = 0;
  }
  try {
    id_pairs.try_emplace(key, value);
  } catch (const std::bad_alloc&) {
    ctrace_printf("1840 ALLOC ERROR!!!\n");
    return;
  }
  count = ++id_pairs_added;
}

int32_t find_id_pair(int32_t& key) {
  const auto found = id_pairs.find(key);
  return found != id_pairs.end() ? found->second : 0;
}

void free_id_pairs() {
  std::unordered_map<int32_t, int32_t>().swap(id_pairs);
  id_pairs_added = 0;
}

// ---- QA activity time ----

void touch_qa_time() { last_qa_time = qa_clock(); }
void record_qa_time() { last_qa_time = qa_clock(); }
int32_t qa_time_expired() { return qa_clock() - last_qa_time > std::time_t(qa_settings.reask_timeout) ? 1 : 0; }
void reset_qa_state() { last_qa_time = 0; }

QaClock set_qa_clock(QaClock clock) {
  const QaClock old = qa_clock;
  qa_clock = clock != nullptr ? clock : &system_clock;
  return old;
}
