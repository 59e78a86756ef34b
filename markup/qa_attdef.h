#pragma once
// The QA attribute tables of the Windows layer: the tags of the table of
// attdef.ini in use with their default, current and opening values, the
// values lists of tags, the pairs of entity numbers the QA update keeps,
// and the time of the last QA activity.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

inline constexpr int32_t kQaAttribEntries = 94;

struct QaAttribTables {
  std::string current[kQaAttribEntries];  // the values of the symbol in hand
  std::string opening[kQaAttribEntries];  // what the symbol had when its dialog opened
  std::string defaults[kQaAttribEntries];
  std::string names[kQaAttribEntries];
  int32_t count = 0;
  std::string table;  // the table in use
  // Positions of the dimension, plus- and minus-tolerance tags (-1: none);
  // reading another table keeps them.
  int32_t dimension = -1, plus_tol = -1, minus_tol = -1;
  std::string dimension_tag = "Dimension", plus_tag = "PlusTol", minus_tag = "MinusTol";
};
extern QaAttribTables qa_attrib_tables;

// Empties the tables and selects the table named in attdef.ini.
void clear_qa_attrib_tables();
void select_attdef_table();
// The tag count of the selected table (0 when none is selected or the
// table is refused).
int32_t open_attdef_table();
// Reads tag n (from 1) of the table: bit 1 a name (in string slot 1), 2 a
// default (string slot 2), 4, 8, 16 the dimension, plus- and minus-tolerance
// tag.
int32_t read_attdef_tag(int32_t& n);
// Current value k to string slot 1.
void get_qa_attrib_value(int32_t& k);
// The tables listed in section "Tables" of attdef.ini, empty entries left out.
std::vector<std::string> attdef_table_names();
// The values list of a tag: true when its section has "type" "valueslist";
// the listed values (empty ones left out) and whether only they may be chosen.
bool read_values_list(const std::string& tag, std::vector<std::string>& values, bool& fixed);

// ---- Pairs of entity numbers ----
void add_id_pair(int32_t& count, int32_t& key, int32_t& value);
int32_t find_id_pair(int32_t& key);
void free_id_pairs();

// ---- QA activity time ----
void touch_qa_time();
void record_qa_time();
// 1 when more than "ReAskTimeout" seconds passed since the last QA activity.
int32_t qa_time_expired();
// A cleared drawing: no QA activity yet.
void reset_qa_state();
// The clock the QA activity time reads (tests set it).
using QaClock = std::time_t (*)();
QaClock set_qa_clock(QaClock clock);
