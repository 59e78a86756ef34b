#pragma once
// QA: the QA symbols' attribute tags and values, with their flags and counters.
// Tags 1-6 are reserved for the attributes every QA symbol carries.
#include <cstdint>

#include "runtime/fixed_text.h"

struct QaBlock {
  FixedText<32> tag[100];      // attribute tag names
  FixedText<256> value[100];   // default values
  int32_t tag_flag[100] = {};  // per-tag flags
  int32_t counter[7] = {};     // QA counters and keys
  int32_t tag_count = 0;       // tags in use
  int32_t user_tag_count = 0;  // tags the user defined
  int32_t key[100] = {};       // the attribute key of each tag
  int32_t special_key[4] = {}; // three QA attribute keys and that of "EX DIM"
  int32_t user_tags = 0;       // the drawing defines user tags
  int32_t pen = 1;             // the pen of new QA symbols
  int32_t last_symbol = 0;     // the QA symbol placed last
  int32_t last_picked = 0;     // the QA symbol whose attributes are edited
  int32_t placing = 0;         // 1 while QA symbols are being placed
  int32_t reset_mark = 0;      // the user's QA attribute settings are to be restored
  int32_t attribute_mode = 0;  // QA attribute mode: swapping drawings clears more
  int32_t shift_at_locate = 0; // Shift was held when the point a symbol refers to was located
};
extern QaBlock QA;

// Re-creates the reserved QA attribute tags: the attached-attribute count, the
// flags, counters and every key go to 0, tags 1-6 become "QA_PT1", "QA_NUM", "QA_LEADER",
// "QA_OWNER", "ID_ENT", "ID_OWNER", tags and values 7-100 blank, the Windows
// layer's QA attribute tables are emptied, and both tag counts go to 0.
void INIT_QA_NGAS();

// The Windows layer's QA attribute tables: the count of attached attributes,
// and the tables of current values, default values and tag names.
void reset_qa_attrib_count();
void clear_qa_attrib_tables();
