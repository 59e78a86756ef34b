// QA numbering: the next number of the sequence (a prefix and a number, or
// an alphanumeric text), the size of new QA symbols and their number texts,
// and the renumbering of every QA number of a drawing.
#include "markup/qa_numbering.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "database/layer_table.h"
#include "display/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/upcalls.h"
#include "dwgread/staged_entities.h"
#include "graphics/upcalls.h"
#include "markup/markup_blocks.h"
#include "markup/markup_texts.h"
#include "markup/qa_attributes.h"
#include "markup/qa_settings.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/pixel_size.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "markup/qa_texts.h"

// Produces the number texts of QA symbols from shared state: qa_numbering holds the running
// number, prefix, alphanumeric text and cached sizes, qa_settings the lasting choices. A new
// symbol takes the current text, has it fitted to the symbol size and then steps the sequence; a
// moved symbol uses its kept text and leaves the sequence alone. Renumbering works on number_list,
// which is filled entry by entry, sorted, and then rewritten in that order, after which the
// sequence goes on behind the last number given. Texts pass to and from callers mostly through
// string slot 1.
QaRenumbering qa_renumbering;

namespace {

constexpr size_t kAlphaLength = 15;
constexpr double kAutoFractions[3] = {0.01, 0.02, 0.04};

std::vector<QaNumberEntry> number_list;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits of a text read as a number, kept within the range of a word.
int32_t read_number(const std::string& digits) {
  if (digits.empty()) return 0;
  // strtoll stops at the largest long long for longer digit runs, so the clamp still sees a valid
  // value: 99999999999 gives 2147483647.
  const long long v = std::strtoll(digits.c_str(), nullptr, 10);
  return int32_t(std::clamp<long long>(v, 0, std::numeric_limits<int32_t>::max()));
}

int32_t to_slot_1(const std::string& text) {
  // An empty text leaves slot 1 as it was, so callers must look at the returned 0 before reading
  // the slot.
  if (text.empty()) return 0;
  put_cstring(1, text.c_str());
  return 1;
}

bool has_subitem(const std::string& text) {
  // Written as i + 1 < size because size - 1 would wrap around for an empty text. "3.2" counts as
  // a subitem, "3." does not.
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '.' && is_digit(text[i + 1])) return true;
  return false;
}

std::string numbered(const std::string& prefix, int32_t n) { return prefix + std::to_string(n); }

// Rewrites the number text of an entry with text and a size to fit it.
void rewrite(QaNumberEntry& e, const std::string& text) {
  int32_t length = int32_t(text.size());
  double height = 0, width = 0;
  // The fit uses the length of the new text, since going from 9 to 10 already changes the width
  // factor and the height limit.
  fit_qa_number_text(length, e.size, height, width);
  put_cstring(1, text.c_str());
  REPLACE_QANUM(e.entity, height, width);
  e.text = text;
}

}  // namespace

// ---- Numbering state ----

void get_qa_next_number(int32_t& n) { n = qa_numbering.next; }
void set_qa_next_number(int32_t& n) {
  qa_numbering.next = n;
  // With the restart ended, save_qa_numbering writes the start number only while next is not above
  // the increment.
  qa_numbering.restart = 0;
}
int32_t get_qa_number_increment() { return qa_settings.increment; }
void set_qa_number_increment_f(int32_t& n) { qa_settings.increment = n; }
void set_qa_number_increment(int32_t& n) {
  if (n >= 1 && n <= 10000) qa_settings.increment = n;
}

int32_t get_qa_alpha_prefix() { return qa_settings.alpha == 1 ? to_slot_1(qa_numbering.alpha_text) : 0; }
void set_qa_alpha_prefix(int32_t& flag) {
  qa_settings.alpha = flag;
  // A flag other than 1 empties the text, so get_qa_alpha_prefix has nothing to hand out
  // afterwards.
  qa_numbering.alpha_text = flag == 1 ? get_cstring(1).substr(0, kAlphaLength) : std::string();
}
int32_t get_qa_last_text() { return to_slot_1(qa_numbering.prefix); }
void set_qa_last_text(int32_t& flag) { qa_numbering.prefix = flag != 0 ? get_cstring(1) : std::string(); }

void reset_qa_numbering() {
  QaNumbering& q = qa_numbering;
  q.next = qa_settings.num_start;
  q.alpha_text = qa_settings.alpha_start;
  q.restart = 1;
  q.prefix.clear();
  // Zero marks the automatic size as not yet worked out; the next get_qa_symbol_size derives it
  // afresh from the drawing.
  q.auto_size = 0.0;
  q.last_size = 0.0;
}

void step_back_qa_number() {
  if (qa_numbering.next > 0) qa_numbering.next -= qa_settings.increment;
}

void reset_qa_attrib_count() { qa_numbering.attrib_version = 0; }
int32_t get_qa_attrib_version() { return qa_numbering.attrib_version; }
void set_qa_attrib_version(int32_t version) { qa_numbering.attrib_version = version; }

// ---- Number texts ----

std::string next_alpha_text(const std::string& text) {
  if (text.empty() || text.size() > kAlphaLength) return "A";
  std::string t = text;
  const size_t n = t.size();
  const int last = (unsigned char)t[n - 1] + 1;
  // One past Z is 91, and the range also takes in the signs between Z and a. The carry goes one
  // place to the left and no further: AZ gives BA, ZZ gives AA, and only a single letter makes the
  // text longer.
  if (last >= 91 && last <= 97) {
    if (n == 1) return "AA";
    const int c = (unsigned char)t[n - 2] + 1;
    t[n - 2] = char(c == 'Z' + 1 ? 'A' : c);
    t[n - 1] = 'A';
  } else if (last > 122) {
    if (n == 1) return "aa";
    const int c = (unsigned char)t[n - 2] + 1;
    t[n - 2] = char(c == 'z' + 1 ? 'a' : c);
    t[n - 1] = 'a';
  } else {
    t[n - 1] = char(last);
  }
  return t;
}

void next_alpha_text() { qa_numbering.alpha_text = next_alpha_text(qa_numbering.alpha_text); }

void fit_qa_number_text(int32_t& n, double& s, double& height, double& width_factor) {
  static constexpr double kWidths[] = {1.0, 1.0, 0.9, 0.8, 0.7, 0.65, 0.54, 0.48, 0.425, 0.36, 0.36, 0.36};
  // The table covers lengths 0 to 11; a negative length reads entry 0 and 12 or more takes 0.32,
  // so the index stays inside it.
  width_factor = n >= 12 ? 0.32 : kWidths[std::max(n, 0)];
  double r = qa_settings.text_ratio;
  // Short texts are raised to at least a quarter of the symbol size, then the limit for the length
  // applies. With size 10 and a ratio of 0.5, three characters are capped at 0.36 and get height
  // 3.6; with a ratio of 0.2, four characters get 2.5 but five get 2.0.
  if (n <= 4 && r < 0.25) r = 0.25;
  const double cap = n <= 1 ? 0.65 : n == 2 ? 0.44 : n == 3 ? 0.36 : 0.33;
  if (r > cap) r = cap;
  height = s * r;
}

// An alphanumeric start longer than 15 characters is cut to 15.
int32_t parse_start_text(const std::string& field, std::string& prefix, int32_t& alpha) {
  const std::string text = trim_qa_text(field.substr(0, 255));
  alpha = 0;
  // A text ending in anything but a digit, such as 12B, is alphanumeric as a whole. This branch
  // changes the stored start and next texts at once, while switching qa_settings.alpha is left to
  // the caller.
  if (!text.empty() && !is_digit(text.back())) {
    alpha = 1;
    prefix = text;
    qa_settings.alpha_start = text.substr(0, kAlphaLength);
    qa_numbering.alpha_text = qa_settings.alpha_start;
    return 0;
  }
  size_t digits = text.size();
  while (digits > 0 && is_digit(text[digits - 1])) --digits;
  // A-12 gives prefix A- and 12; a text of digits alone gives an empty prefix, and an empty field
  // an empty prefix and 0.
  prefix = text.substr(0, digits);
  return read_number(text.substr(digits));
}

std::string qa_start_field_text() {
  return qa_settings.alpha == 1 ? qa_numbering.alpha_text : numbered(qa_numbering.prefix, qa_numbering.next);
}

void save_qa_numbering() {
  QaSettings& s = qa_settings;
  QaNumbering& q = qa_numbering;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("QA");
  // The start number is saved only at the beginning of a sequence. With increment 5, a next number
  // of 5 is written, but 6 is not unless the restart is still set, so a running sequence does not
  // overwrite the stored start.
  if (q.next <= s.increment || q.restart != 0) {
    s.num_start = q.next;
    ini_write_int("QANumStart", s.num_start);
  }
  ini_write_int("QANumIncr", s.increment);
  ini_write_int("QAAlphaNum", s.alpha);
  if (s.alpha != 0 && q.restart != 0) ini_write_string("QAAlphaNumStart", s.alpha_start.c_str());
}

std::string next_qa_number_text() {
  return qa_settings.alpha == 1 ? qa_numbering.alpha_text : numbered(qa_numbering.prefix, qa_numbering.next);
}

// ---- Symbol size ----

double get_qa_symbol_size() {
  QaNumbering& q = qa_numbering;
  double size = qa_settings.size;
  if (qa_settings.size_auto != 0) {
    // Worked out once and then kept, so that zooming between two placements does not change the
    // symbol size; a reset clears it.
    if (q.auto_size == 0.0) {
      const int32_t choice = qa_size_choice();
      double height = 0.0;
      GET_DRAWING_HEIGHT(height);
      double s = height * kAutoFractions[choice];
      double dx = 0.0, dy = 0.0;
      GET_PIXEL_SIZE(dx, dy);
      // A size under 2 or over 500 pixels in the current view is replaced by a fixed pixel count.
      // Height 1000 with choice 1 gives 20: kept at 0.5 units per pixel, where the limits are 1
      // and 250, but replaced at 15, where 2 pixels are already 30.
      if (2.0 * dy > s || s > 500.0 * dy) s = dy * qa_settings.auto_pixels[choice];
      q.auto_size = s;
    }
    size = q.auto_size;
  }
  q.last_size = size;
  return size;
}

void get_last_qa_symbol_size(double& size) { size = qa_numbering.last_size; }

void override_qa_symbol_size(int32_t& flag, double& size) {
  QaNumbering& q = qa_numbering;
  if (flag != 0) {
    // There is one saved size, so a second override before the put-back would lose the first one.
    q.saved_size = q.last_size;
    q.last_size = size;
  } else {
    q.last_size = q.saved_size;
  }
}

void rescale_qa_auto_size(int32_t old_choice, int32_t new_choice) {
  QaNumbering& q = qa_numbering;
  // A choice outside 0 to 2 counts as the middle one. With pixel counts of 10 and 20, a cached
  // size of 4 becomes 8.
  const auto factor = [](int32_t c) { return qa_settings.auto_pixels[c >= 0 && c <= 2 ? c : 1]; };
  if (old_choice == new_choice || q.auto_size == 0.0 || factor(old_choice) == 0.0) return;
  q.auto_size = q.auto_size * factor(new_choice) / factor(old_choice);
}

int32_t keep_moved_qa_text() {
  qa_numbering.moved_text = get_cstring(1);
  return int32_t(qa_numbering.moved_text.size()) + 1;
}

double qa_number_text_angle() {
  int32_t rotation = 0;
  GET_VIEW_ROT(rotation);
  switch (rotation) {
    case 90: return -90.0;
    case 180: return 180.0;
    case 270: return 90.0;
    default: return 0.0;
  }
}

void add_qa_number_text(int32_t& entity, double& x, double& y, double& z, double& size, int32_t& reuse) {
  entity = 0;
  clear_staged_text();
  // A negative index means the markup layer does not exist yet; it is added before
  // use_markup_layer needs it.
  if (IDX_MU_LAYER() < 0) {
    int32_t layer = 0;
    ADD_MARKUP_LAYER(layer);
  }
  select_qa_pen();
  int32_t weight = 3;
  set_entity_lineweight(weight);
  use_markup_layer();
  LOAD_MARKUP_FONT();

  const std::string text = reuse != 0 ? qa_numbering.moved_text : next_qa_number_text();
  int32_t length = int32_t(text.size());
  double height = 0, width = 0;
  fit_qa_number_text(length, size, height, width);
  set_staged_text_size(height, width);
  set_staged_text_points(x, y, z, x, y, z);
  set_staged_text_justify(1, 2);
  set_staged_text_string(text.c_str());
  staged_entity.ocs_angles[0] = qa_number_text_angle();
  int32_t status = 0;
  ADD_MARKUP_TEXT(status, entity);
  // The staged entity is shared, so the angle is put back to 0 or it would carry over to the next
  // entity staged.
  staged_entity.ocs_angles[0] = 0;
  if (entity > 0) {
    int32_t spare = -1;
    INSERT_SYM(entity, x, y, z, spare);
  }

  // A moved symbol keeps its number: the sequence is not stepped for it, or
  // every move would leave a gap before the next new symbol.
  if (reuse == 0) {
    if (qa_settings.alpha == 1)
      next_alpha_text();
    else
      qa_numbering.next += qa_settings.increment;
  }
  qa_numbering.restart = 0;
}

// ---- The number list ----

const std::vector<QaNumberEntry>& qa_number_list() { return number_list; }

QaNumberEntry split_qa_number(const std::string& text) {
  QaNumberEntry e;
  std::string t = trim_qa_text(text);
  e.text = text;
  // Works from the end: first the suffix is cut off, then the run of digits and dots before it.
  // A-12.3b gives prefix A-, suffix b, value 12.3 and integer part 12.
  size_t end = t.size();
  while (end > 0 && !is_digit(t[end - 1]) && t[end - 1] != '.') --end;
  if (end == 0) {  // no number part: all of it the prefix
    e.prefix = t;
    return e;
  }
  e.suffix = t.substr(end);
  t.resize(end);
  size_t begin = end;
  while (begin > 0 && (is_digit(t[begin - 1]) || t[begin - 1] == '.')) --begin;
  const std::string number = t.substr(begin);
  e.prefix = t.substr(0, begin);
  // A run of dots without digits cannot be read, and its value is set to 0.
  if (std::sscanf(number.c_str(), "%lf", &e.value) != 1) e.value = 0.0;
  const std::string whole = number.substr(0, number.find('.'));
  e.integer_part = read_number(whole);
  return e;
}

void clear_qa_number_list() { number_list.clear(); }
// Swapping with an empty vector also releases the memory, which clear() would keep.
void free_qa_number_list() { std::vector<QaNumberEntry>().swap(number_list); }

void add_qa_number(int32_t& entity, double& size) {
  try {
    QaNumberEntry e = split_qa_number(get_cstring(1));
    e.entity = entity;
    e.size = size;
    number_list.push_back(std::move(e));
  } catch (const std::bad_alloc&) {
    ctrace_printf("277 ALLOC ERROR!!!\n");
  }
}

// Equal entries keep the order the drawing gave them.
void sort_qa_number_list() {
  if (number_list.size() < 2) return;
  // After a switch to plain numbers the list still holds the old alphanumeric texts, so it is
  // sorted by whole text. This must happen before renumber_qa_list, which clears the flag.
  if (qa_settings.alpha == 1 || qa_renumbering.switched_to_plain != 0) {
    std::stable_sort(number_list.begin(), number_list.end(), [](const QaNumberEntry& a, const QaNumberEntry& b) {
      return strcasecmp(a.text.c_str(), b.text.c_str()) < 0;
    });
    return;
  }
  std::stable_sort(number_list.begin(), number_list.end(), [](const QaNumberEntry& a, const QaNumberEntry& b) {
    const int c = strcasecmp(a.prefix.c_str(), b.prefix.c_str());
    // Comparing by value puts A2 before A10, which a comparison of the texts would not.
    return c != 0 ? c < 0 : a.value < b.value;
  });
}

int32_t qa_list_has_subitems() {
  for (const QaNumberEntry& e : number_list)
    if (has_subitem(e.text)) return 1;
  return 0;
}

void renumber_qa_list() {
  QaRenumbering& r = qa_renumbering;
  QaNumbering& q = qa_numbering;
  if (qa_settings.alpha == 1) {
    q.alpha_text = qa_settings.alpha_start;
    for (QaNumberEntry& e : number_list) {
      rewrite(e, q.alpha_text);
      next_alpha_text();
    }
  } else if (r.switched_to_plain != 0) {
    int32_t n = r.start;
    for (QaNumberEntry& e : number_list) {
      rewrite(e, std::to_string(n));
      n += r.increment;
    }
    q.next = n;
  } else {
    int32_t n = r.start, sub = 1, previous = 0;
    // With subitems kept, n moves on when the old integer part changes. From start 10 and
    // increment 5, the texts 1.1, 1.2, 2, 3.1 become 10.1, 10.2, 15, 20.1.
    const bool keep_subitems = qa_settings.renum_method == 1 && r.subitems != 0;
    bool first = true;
    for (QaNumberEntry& e : number_list) {
      std::string text;
      if (keep_subitems) {
        if (has_subitem(e.text)) {
          if (!first) {
            if (e.integer_part != previous) {
              n += r.increment;
              sub = 1;
            } else {
              ++sub;
            }
          }
          text = numbered(q.prefix, n) + "." + std::to_string(sub);
        } else {
          if (!first) n += r.increment;
          text = numbered(q.prefix, n);
        }
        previous = e.integer_part;
      } else {
        text = numbered(q.prefix, n);
        n += r.increment;
      }
      rewrite(e, text + e.suffix);
      first = false;
    }
    // Here n still stands on the last number given, 20 in that example, so one more step makes 25
    // the next; the other way has already stepped past it.
    if (keep_subitems) n += r.increment;
    q.next = n;
  }
  r.switched_to_plain = 0;
}
