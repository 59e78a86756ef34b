#pragma once
// QA symbol numbering: the next number and its prefix or the next
// alphanumeric number, the symbol size and the number text of each new
// symbol, and the list through which all QA numbers of a drawing are sorted
// and given new numbers.
#include <cstdint>
#include <string>
#include <vector>

// ---- Numbering state kept with a drawing (engine-callable) ----
void get_qa_next_number(int32_t& n);
// Sets the next number; a number set from a drawing ends the restart.
void set_qa_next_number(int32_t& n);
int32_t get_qa_number_increment();
void set_qa_number_increment_f(int32_t& n);
// Takes the increment only when it lies in 1..10000.
void set_qa_number_increment(int32_t& n);
// With alphanumeric numbering and a next alphanumeric number: that text to
// string slot 1 and 1, else 0.
int32_t get_qa_alpha_prefix();
// Alphanumeric numbering on (1, the next number from string slot 1) or off.
void set_qa_alpha_prefix(int32_t& flag);
// The number prefix to string slot 1 and 1 when there is one, else 0.
int32_t get_qa_last_text();
void set_qa_last_text(int32_t& flag);
// A new or cleared drawing: the numbering starts again from the settings.
void reset_qa_numbering();
// A given-up placement takes its number back.
void step_back_qa_number();
void reset_qa_attrib_count();
int32_t get_qa_attrib_version();

// ---- Number texts ----
// Steps the next alphanumeric number: A, B, ... Z, AA; AZ, BA; ZZ, AA;
// z, aa; a text of more than 15 characters starts again at A.
void next_alpha_text();
std::string next_alpha_text(const std::string& text);
// Height and width factor of a number text of n characters in a symbol of
// size s.
void fit_qa_number_text(int32_t& n, double& s, double& height, double& width_factor);
// A start field: its trailing digits are the number (returned, 0 when none)
// and what stands before them the prefix; a text that does not end with a
// digit starts alphanumeric numbering (alpha 1, prefix the whole text, which
// becomes the first and the next alphanumeric number, cut to 15 characters).
int32_t parse_start_text(const std::string& field, std::string& prefix, int32_t& alpha);
// What a numbering dialog shows in its start field.
std::string qa_start_field_text();
// Writes "QANumStart", "QANumIncr", "QAAlphaNum" and "QAAlphaNumStart" to
// section "QA" of the user ini as the numbering state asks.
void save_qa_numbering();
// The text of the next number, without stepping.
std::string next_qa_number_text();

// ---- Symbol size ----
double get_qa_symbol_size();
void get_last_qa_symbol_size(double& size);
// flag 1: keeps the last size and makes size the last one; 0: puts it back.
void override_qa_symbol_size(int32_t& flag, double& size);
// The automatic size cache follows a change of the Small/Medium/Large choice.
void rescale_qa_auto_size(int32_t old_choice, int32_t new_choice);
// Keeps string slot 1 as the moved symbol's number text; its length + 1.
int32_t keep_moved_qa_text();
// Makes the number text of a new QA symbol at (x, y, z); reuse: the moved
// symbol's text instead of the next number.
void add_qa_number_text(int32_t& entity, double& x, double& y, double& z, double& size, int32_t& reuse);
// The angle (degrees) that keeps a number text upright in the view.
double qa_number_text_angle();

// ---- The QA number list and renumbering ----
struct QaNumberEntry {
  int32_t entity = 0;     // the number text
  double size = 0.0;      // the symbol's size
  std::string prefix, suffix, text;
  int32_t integer_part = 0;
  double value = 0.0;
};
struct QaRenumbering {
  int32_t start = 1, increment = 1;
  int32_t subitems = 0;          // some number has a dot and a digit
  int32_t switched_to_plain = 0;  // alphanumeric numbering ended by a numeric start
};
extern QaRenumbering qa_renumbering;
const std::vector<QaNumberEntry>& qa_number_list();
// Splits a number text into prefix, trailing number and suffix.
QaNumberEntry split_qa_number(const std::string& text);
void clear_qa_number_list();
// Adds the number text entity with the text in string slot 1.
void add_qa_number(int32_t& entity, double& size);
void sort_qa_number_list();
void renumber_qa_list();
void free_qa_number_list();
// 1 when some text of the list has a dot followed by a digit.
int32_t qa_list_has_subitems();
