// Test fake of the mark-up routine the native files call.
#include "files/fakes/files_upcall_fakes.h"
#include "database/attributes.h"
#include "files/upcalls.h"
#include "runtime/string_slots.h"

int32_t g_markup_text_extraction = 0;

int32_t markup_text_extraction() { return g_markup_text_extraction; }

MarkupFakesForFiles g_markup_fakes_for_files;

void set_text_edit_source(double& height, int32_t& code_half) {
  g_markup_fakes_for_files.edit_height = height;
  g_markup_fakes_for_files.edit_code_half = code_half;
  ++g_markup_fakes_for_files.edit_sources;
}

namespace {
// Returns the flag the callers expect: 1 with the text in string slot 1, or 0 for an empty text.
// With 0 the slot is not written and may still hold an earlier text, so the flag must be tested
// before the slot is read.
int32_t to_slot_1(const std::string& text) {
  if (text.empty()) return 0;
  int32_t slot = 1;
  FixedText<256> t(text);
  ASSIGN_C_STRING(slot, t);
  return 1;
}
std::string from_slot_1() {
  int32_t slot = 1, len = 0;
  FixedText<256> text;
  RETRIEVE_C_STRING(slot, text, len);
  return text.str();
}
}  // namespace

void get_qa_next_number(int32_t& n) { n = g_markup_fakes_for_files.qa_next; }
void set_qa_next_number(int32_t& n) { g_markup_fakes_for_files.qa_next = n; }
int32_t get_qa_number_increment() { return g_markup_fakes_for_files.qa_increment; }
void set_qa_number_increment_f(int32_t& n) { g_markup_fakes_for_files.qa_increment = n; }
int32_t get_qa_alpha_prefix() { return to_slot_1(g_markup_fakes_for_files.qa_prefix); }
// The caller must have put the text in slot 1 before passing a nonzero flag; 0 clears the prefix.
void set_qa_alpha_prefix(int32_t& flag) { g_markup_fakes_for_files.qa_prefix = flag != 0 ? from_slot_1() : ""; }
int32_t get_qa_last_text() { return to_slot_1(g_markup_fakes_for_files.qa_last_text); }
// Only a positive flag reads the slot here: -1 clears the last text, while the same -1 given to
// set_qa_alpha_prefix would read it.
void set_qa_last_text(int32_t& flag) { g_markup_fakes_for_files.qa_last_text = flag > 0 ? from_slot_1() : ""; }
int32_t INQ_HAS_QA_TAGS() {
  // The result is the number of tags, not the place of the match. With 2 user tags, keys 1 to 8
  // are searched, and 8 is returned once one of them lies in 1..name_count; otherwise 0.
  const int32_t q = 6 + g_markup_fakes_for_files.user_tags;
  for (int32_t i = 1; i <= q; ++i)
    if (g_markup_fakes_for_files.tag_keys[i - 1] >= 1 && g_markup_fakes_for_files.tag_keys[i - 1] <= XJLPTX.name_count)
      return q;
  return 0;
}
int32_t& qa_special_key(int32_t i) { return g_markup_fakes_for_files.special_keys[i - 1]; }
// i counts from 1. The reference leads into the fake, so a key written through it is seen by
// INQ_HAS_QA_TAGS.
int32_t& qa_tag_key(int32_t i) { return g_markup_fakes_for_files.tag_keys[i - 1]; }
TextRef qa_tag_name(int32_t i) { return TextRef(g_markup_fakes_for_files.tag_names[i - 1], 32); }
TextRef qa_tag_value(int32_t i) { return TextRef(g_markup_fakes_for_files.tag_values[i - 1], 256); }
void set_qa_user_tags(int32_t count) {
  g_markup_fakes_for_files.user_tags = count;
  ++g_markup_fakes_for_files.user_tag_calls;
}
