/*
 * Strips line codes from a text and keeps the stretches they mark as lists of boundaries in the
 * shared record XJPRTW. HANDLE_OVER_UNDER_ESCS prepares a text for drawing and rewrites all three
 * lists; the state and locate functions only read them, so they answer for the text prepared last.
 * Boundaries alternate, the first opening a section and the next closing it. REMOVE_LINE_CODES
 * strips the same codes but leaves the lists alone.
 */
#include "text/over_under_codes.h"

#include <algorithm>

#include "database/entity_records.h"
#include "text/text_layout.h"

XjPrtwBlock XJPRTW;

namespace {

// The characters of a text that a routine may read: n held to the buffer and
// to the engine's text length.
int32_t usable(TextRef text, int32_t n) { return std::clamp(n, 0, std::min(text.size(), kMaxTextLength)); }

bool is_letter(char c, char letter) {
  if (letter == 'O') return c == 'O' || c == 'o';
  if (letter == 'K') return c == 'K' || c == 'k';
  return c == 'U' || c == 'u';
}

// A code of the letter's kind starts at position i (1-based) of text(1:n).
bool code_at(TextRef text, int32_t n, int32_t i, char letter) {
  // The length test comes first so that all three characters of a code lie inside the text: with n
  // = 5 the last possible start is 3.
  return i <= n - 2 && text.at(i) == '%' && text.at(i + 1) == '%' && is_letter(text.at(i + 2), letter);
}

// Appends to the output, never past its buffer.
struct Output {
  TextRef out;
  // This refers to the caller's own length, which must be 0 before the first append. It counts
  // only characters that fitted.
  int32_t& length;
  void append(char c) {
    if (length < out.size()) out.at(++length) = c;
  }
  // Blanks the rest of the buffer so that nothing of an earlier text stays behind the new one.
  void finish() const {
    for (int32_t i = length + 1; i <= out.size(); ++i) out.at(i) = ' ';
  }
};

void copy_unchanged(TextRef text, int32_t n, Output& o) {
  for (int32_t i = 1; i <= n; ++i) o.append(text.at(i));
}

void add_bound(LineSections& list, int32_t bound) {
  if (list.count < kLayoutEntries) list.bounds[list.count++] = bound;
}

// Copies the text without one kind of code and turns each code into a boundary counted in output
// positions. In "A %%U B %%U C" the output holds 2 characters at the first code and one blank
// follows, so the section starts at 2 + 1 + 1 = 4. At the second code the output is 5 long and
// ends in a blank, so the end moves back from 6 to 5.
void index_sections(TextRef text, int32_t n, TextRef out, int32_t& length, char letter, LineSections& list) {
  n = usable(text, n);
  list.count = 0;
  length = 0;
  Output o{out, length};
  if (n < 3) {
    copy_unchanged(text, n, o);
    o.finish();
    return;
  }
  bool on = false;
  bool ended = false;
  int32_t skip = 0;
  for (int32_t i = 1; i <= n - 2; ++i) {
    if (skip > 0) {
      --skip;
      continue;
    }
    if (!code_at(text, n, i, letter)) {
      o.append(text.at(i));
      continue;
    }
    // A code in the last three characters adds no boundary, so an open section runs on to the end
    // of the text, and no tail is left to copy.
    if (i == n - 2) {
      ended = true;
    } else if (!on) {
      // The section begins at the first non-blank character after the code.
      int32_t blanks = 0;
      // These blanks are only counted here; the main loop still copies them to the output.
      for (int32_t j = i + 3; j <= n && text.at(j) == ' '; ++j) ++blanks;
      add_bound(list, length + 1 + blanks);
    } else {
      // It ends after the last non-blank character before the code.
      int32_t bound = length + 1;
      while (bound > 1 && out.at(bound - 1) == ' ') --bound;
      add_bound(list, bound);
    }
    skip = 2;
    on = !on;
  }
  // The loop stops at the last place where a code can start, so the last two characters are copied
  // here unless a code reaches into them. In "%%UA" the remaining skip drops the U and only the A
  // is appended.
  if (!ended) {
    for (int32_t i = n - 1; i <= n; ++i) {
      if (skip > 0) {
        --skip;
        continue;
      }
      o.append(text.at(i));
    }
  }
  o.finish();
}

// Each boundary at or before the position flips the state. With boundaries 4 and 5, position 3
// gives 0, position 4 gives 1 and position 5 gives 0 again.
int32_t section_state(const LineSections& list, int32_t position, int32_t& index) {
  int32_t state = 0;
  index = 0;
  for (int32_t i = 1; i <= list.count; ++i) {
    if (list.bound(i) <= position) {
      state = 1 - state;
      index = i;
    }
  }
  return state;
}

// Inside a section the result starts at the position itself, otherwise at the next opening
// boundary. For boundaries 4 and 5, position 1 and length 7 it gives start 4 and end 5. A section
// that is never closed ends at length + 1; when none is found, end keeps its old value.
int32_t locate_section(const LineSections& list, int32_t position, int32_t& start, int32_t& end, int32_t length) {
  start = 0;
  int32_t j = 0;
  if (section_state(list, position, j) == 1) {
    start = position;
  } else if (j < list.count && list.bound(j + 1) <= length) {
    ++j;
    start = list.bound(j);
  }
  if (start <= 0) return 0;
  if (j < list.count) {
    ++j;
    end = std::min(list.bound(j), length + 1);
  } else {
    end = length + 1;
  }
  return 1;
}

}  // namespace

void PREP_OVER_UNDER_INDEXING(TextRef text, int32_t& n, TextRef out, int32_t& length, char letter) {
  const int32_t m = usable(text, n);
  length = 0;
  Output o{out, length};
  if (m < 3) {
    copy_unchanged(text, m, o);
    o.finish();
    return;
  }
  int32_t skip = 0;
  // No separate tail is needed here, because code_at refuses a start in the last two characters.
  for (int32_t i = 1; i <= m; ++i) {
    if (skip > 0) {
      --skip;
    } else if (code_at(text, m, i, letter)) {
      skip = 2;
    } else {
      o.append(text.at(i));
    }
  }
  o.finish();
}

void INDEX_SYM_UNDER(TextRef text, int32_t& n, TextRef out, int32_t& length) {
  index_sections(text, n, out, length, 'U', XJPRTW.under);
}

void INDEX_SYM_OVER(TextRef text, int32_t& n, TextRef out, int32_t& length) {
  index_sections(text, n, out, length, 'O', XJPRTW.over);
}

void INDEX_SYM_STRIKE(TextRef text, int32_t& n, TextRef out, int32_t& length) {
  index_sections(text, n, out, length, 'K', XJPRTW.strike);
}

void REMOVE_LINE_CODES(TextRef text, int32_t& n, TextRef out, int32_t& length) {
  // Each pass reads its input while it writes its output, so the steps in between need buffers of
  // their own.
  FixedText<kMaxTextLength> a, b;
  int32_t a_length = 0, b_length = 0;
  PREP_OVER_UNDER_INDEXING(text, n, a, a_length, 'O');
  PREP_OVER_UNDER_INDEXING(a, a_length, b, b_length, 'U');
  PREP_OVER_UNDER_INDEXING(b, b_length, out, length, 'K');
}

void HANDLE_OVER_UNDER_ESCS(TextRef text, int32_t& n, TextRef out, int32_t& length) {
  const int32_t m = usable(text, n);
  // With bit 0 clear the codes stay in the text as plain characters. The lists must still be
  // emptied, or the queries would report sections of the text before.
  if ((XJTEXT.rec.word(symbol_word::kTextCodes) & 1) == 0) {
    XJPRTW.under.count = 0;
    XJPRTW.over.count = 0;
    XJPRTW.strike.count = 0;
    length = 0;
    Output o{out, length};
    copy_unchanged(text, m, o);
    o.finish();
    return;
  }
  // The three lists count positions of the same code-free text: each kind
  // is indexed in the text without the codes of the other two kinds.
  FixedText<kMaxTextLength> first, without, work;
  int32_t first_length = 0, without_length = 0, work_length = 0;
  PREP_OVER_UNDER_INDEXING(text, n, first, first_length, 'K');
  PREP_OVER_UNDER_INDEXING(first, first_length, without, without_length, 'O');
  // The text written to work is not used further; this call and the overline one are made for
  // their lists.
  INDEX_SYM_UNDER(without, without_length, work, work_length);
  PREP_OVER_UNDER_INDEXING(first, first_length, without, without_length, 'U');
  INDEX_SYM_OVER(without, without_length, work, work_length);
  // The earlier content of first still holds overline codes, so the strike-through pass starts
  // again from the original text.
  PREP_OVER_UNDER_INDEXING(text, n, first, first_length, 'O');
  PREP_OVER_UNDER_INDEXING(first, first_length, without, without_length, 'U');
  // The last pass also delivers the text that is handed back to the caller.
  INDEX_SYM_STRIKE(without, without_length, out, length);
}

int32_t IUND_STATE(int32_t& position, int32_t& index) { return section_state(XJPRTW.under, position, index); }

int32_t IOVER_STATE(int32_t& position, int32_t& index) { return section_state(XJPRTW.over, position, index); }

int32_t LOCATE_UND_SECTION(int32_t& position, int32_t& start, int32_t& end, int32_t& length) {
  return locate_section(XJPRTW.under, position, start, end, length);
}

int32_t LOCATE_OVER_SECTION(int32_t& position, int32_t& start, int32_t& end, int32_t& length) {
  return locate_section(XJPRTW.over, position, start, end, length);
}

int32_t ISTRIKE_STATE(int32_t& position, int32_t& index) { return section_state(XJPRTW.strike, position, index); }

int32_t LOCATE_STRIKE_SECTION(int32_t& position, int32_t& start, int32_t& end, int32_t& length) {
  return locate_section(XJPRTW.strike, position, start, end, length);
}
