#include "database/attributes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "database/entity_ids.h"
#include "database/entity_state.h"
#include "database/link_cells.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/number_text.h"
#include "runtime/text_length.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

XjLptxBlock XJLPTX;
XjNgnmBlock XJNGNM;

XjNgnmBlock::XjNgnmBlock() { std::memset(names, ' ', sizeof names); }

namespace {

// Cells of the kind-7 store, from which fresh cells are handed out.
constexpr int32_t kLastAttributeCell = kNgaKinds * kKindSpan - 1;
// Report line width less the significant name length and 3.
constexpr int32_t kShownValue = 160 - 20 - 3;
constexpr int32_t kContinuationIndent = 22;
constexpr std::string_view kReservedName = "RESERVED NGA 1000=";

struct Cell {
  int32_t number = 0;
  int32_t key = 0;
  int32_t is_int = 0;
  int32_t value = 0;
  int32_t aux = 0;
  int32_t next = 0;
};

void read_cell(Cell& c) { LGTLNG(c.number, c.key, c.is_int, c.value, c.aux, c.next); }

void write_cell(int32_t cell, int32_t key_word, int32_t value, int32_t aux, int32_t next) {
  PUTLNG(cell, key_word, value, aux, next);
}

bool owner_valid(int32_t kind, int32_t n) { return kind >= 1 && kind <= kNgaKinds && n >= 0 && n < kKindSpan; }

// A chain cannot be longer than the cells handed out so far; the bound keeps
// a damaged (looping) chain from hanging a walk.
int32_t max_chain_steps() {
  int32_t handed = XJLPTX.next_free - XJLPTX.base[kNgaKinds - 1];
  return (handed > 0 ? handed : 0) + 2;
}

// Walks the chain of entity n up to the first cell with the key (true) or
// up to its empty end cell (false); c is that cell. The empty end is never
// compared. An invalid owner has no chain (false, cell number 0).
bool find_key(int32_t kind, int32_t n, int32_t key, Cell& c) {
  c = Cell{};
  if (!owner_valid(kind, n)) return false;
  c.number = XJLPTX.base[kind - 1] + n;
  for (int32_t steps = max_chain_steps(); steps > 0; --steps) {
    read_cell(c);
    if (c.next == 0) return false;
    if (c.key == key) return true;
    c.number = c.next;
  }
  ctrace_printf("NGA: chain of kind %d entity %d does not end\n", kind, n);
  c.number = 0;
  return false;
}

// Visits every attribute of the chain before its empty end.
template <class Visit>
void for_each_attribute(int32_t kind, int32_t n, Visit visit) {
  if (!owner_valid(kind, n)) return;
  Cell c;
  c.number = XJLPTX.base[kind - 1] + n;
  for (int32_t steps = max_chain_steps(); steps > 0; --steps) {
    read_cell(c);
    if (c.next == 0) return;
    if (!visit(c)) return;
    c.number = c.next;
  }
}

// Hands out the counter's cell; the cell the counter then names is zeroed so
// that it reads as an empty chain end. 0 when the cells are exhausted.
int32_t hand_out_cell() {
  int32_t cell = XJLPTX.next_free;
  if (cell < XJLPTX.base[kNgaKinds - 1] || cell >= kLastAttributeCell) {
    ctrace_printf("NGA: no attribute cell left (next free %d)\n", cell);
    return 0;
  }
  XJLPTX.next_free += 1;
  write_cell(XJLPTX.next_free, 0, 0, 0, 0);
  return cell;
}

// The value of an attribute as text in the string work area; its length, or
// -1 for a stored empty text (which readers skip).
int32_t value_into_work_area(const Cell& c) {
  if (c.is_int) {
    FixedText<20> digits;
    int32_t l = 0, v = c.value;
    INTSTR(v, digits, l);
    XJTMPC.stx.assign(digits.view().substr(0, static_cast<size_t>(l)));
    return l;
  }
  int32_t len = 0, off = 0, aux = c.aux, page = c.value;
  UPLPST(aux, len, off);
  if (len <= 0) return -1;
  GETTEX(len, page, off);
  return len;
}

// The report lines of one attribute whose value is in the work area.
void attribute_lines(int32_t key, int32_t len, int32_t mode, void (*emit)(std::string_view)) {
  if (mode == 1) emit(" ");
  if (len < 0) len = 0;
  if (len > 256) len = 256;
  int32_t first = len < kShownValue ? len : kShownValue;
  std::string_view value = XJTMPC.stx.view();
  std::string line = " ";
  if (key < kNgaFirstReservedKey) {
    std::string name(static_cast<size_t>(XJNGNM.significant), ' ');
    if (key >= 1 && key <= kNgaNameCount) name = std::string(XJNGNM.name(key).prefix(XJNGNM.significant));
    name.resize(static_cast<size_t>(XJNGNM.significant), ' ');
    line += name;
  } else {
    line += kReservedName;
  }
  line += ' ';
  line += value.substr(0, static_cast<size_t>(first));
  emit(line);
  if (len > first) {
    std::string more(kContinuationIndent, ' ');
    more += value.substr(static_cast<size_t>(first), static_cast<size_t>(len - first));
    emit(more);
  }
}

void print_line(std::string_view s) {
  FixedText<256> line(s);
  CPRINT256(line);
}

void trace_line(std::string_view s) {
  FixedText<256> line(s);
  int32_t size = 256, l = 0;
  STRIP(line, size, l);
  TRACE_STRING(line, l);
}

}  // namespace

void IPUTNGA(int32_t& kind, int32_t& n, int32_t& key, int32_t& ival) {
  Cell c;
  if (find_key(kind, n, key, c)) {
    write_cell(c.number, key + kNgaIntegerOffset, ival, 0, c.next);
    return;
  }
  if (c.number == 0) return;
  int32_t fresh = hand_out_cell();
  if (fresh == 0) return;
  write_cell(c.number, key + kNgaIntegerOffset, ival, 0, fresh);
}

void PUTNGA(int32_t& kind, int32_t& n, int32_t& key, TextRef text, int32_t& len) {
  // A reference holds 8 bits of length: longer texts are cut to 255.
  int32_t l = len < text.size() ? len : text.size();
  if (l > kTextMaxLength) l = kTextMaxLength;
  Cell c;
  bool found = find_key(kind, n, key, c);
  if (c.number == 0) return;
  if (!found) {
    if (l < 1) return;
    c.value = 0;
    c.next = hand_out_cell();
    if (c.next == 0) return;
  }
  int32_t value = c.value, aux = 0;
  if (key <= kNgaIntegerOffset) {
    if (l >= 1) {
      std::string copy(text.prefix(l));  // text may be the work area itself
      XJTMPC.stx.assign(copy);
      PUTTEX(l, value, aux);
    }
  } else {
    value = 0;
  }
  write_cell(c.number, key, value, aux, c.next);
}

void GETNGA(int32_t& kind, int32_t& n, int32_t& key, TextRef text, int32_t& len) {
  if (kind == 1 && G_PTINAC(n)) return;
  if (kind == 6 && G_PL_INACT(n)) return;
  Cell c;
  if (!find_key(kind, n, key, c)) return;
  text.fill_blank();
  if (c.is_int) {
    FixedText<20> digits;
    int32_t v = c.value;
    INTSTR(v, digits, len);
    text.assign(digits.view().substr(0, static_cast<size_t>(len)));
    return;
  }
  int32_t tl = 0, off = 0;
  UPLPST(c.aux, tl, off);
  if (tl <= 0) {
    len = 0;
    return;
  }
  FixedText<256> saved = XJTMPC.stx;
  GETTEX(tl, c.value, off);
  text.assign(XJTMPC.stx.view().substr(0, static_cast<size_t>(tl)));
  XJTMPC.stx = saved;
  len = tl < text.size() ? tl : text.size();
}

int32_t IGETNGA0(int32_t& kind, int32_t& n, int32_t& key) {
  FixedText<256> text;
  int32_t len = 0, value = 0, error = 0;
  GETNGA(kind, n, key, text, len);
  STRINT(text, value, error);
  return value;
}

int32_t IGETNGA(int32_t& kind, int32_t& n, int32_t& key, int32_t& mode, int32_t& notfound) {
  notfound = 1;
  if (mode == 1 && G_INACTIV(n, kind)) return 0;
  Cell c;
  if (!find_key(kind, n, key, c)) return 0;
  notfound = 0;
  return c.value;
}

int32_t IGET_NGAVAL(int32_t& kind, int32_t& n, int32_t& key) {
  Cell c;
  return find_key(kind, n, key, c) ? c.value : 0;
}

bool G_INACTIV(int32_t& n, int32_t& kind) {
  switch (kind) {
    case 1: return G_PTINAC(n);
    case 2: return G_LN_INACT(n);
    case 3: return G_CU_INACT(n);
    case 4: return G_CI_INACT(n);
    case 5: {
      int32_t mask = 15, mode = 0;
      return G_SY_INACT(mask, n, mode);
    }
    case 6: return G_PL_INACT(n);
    default: return false;
  }
}

void INQNGT(int32_t& kind, int32_t& n, int32_t* keys, int32_t& count) {
  count = 0;
  for_each_attribute(kind, n, [&](const Cell& c) {
    if (count >= kNgaMaxListedKeys) return false;
    keys[count++] = c.key;
    return true;
  });
}

void DELETE_NGA(int32_t& kind, int32_t& n, int32_t& key) {
  Cell c;
  if (!find_key(kind, n, key, c)) return;
  if (c.next == 0) {
    write_cell(c.number, 0, 0, 0, 0);
    return;
  }
  // The next cell moves into the found one, which unlinks the next cell.
  Cell after;
  after.number = c.next;
  read_cell(after);
  int32_t key_word = after.is_int ? after.key + kNgaIntegerOffset : after.key;
  write_cell(c.number, key_word, after.value, after.aux, after.next);
}

void DELETE_NGAS(int32_t& kind, int32_t& n) {
  if (!owner_valid(kind, n)) return;
  write_cell(XJLPTX.base[kind - 1] + n, 0, 0, 0, 0);
}

void COPY_NGAS(int32_t& kind, int32_t& from, int32_t& to) {
  if (from == to) return;
  for_each_attribute(kind, from, [&](const Cell& c) {
    int32_t key = c.key;
    if (c.is_int) {
      int32_t value = c.value;
      IPUTNGA(kind, to, key, value);
      return true;
    }
    int32_t len = value_into_work_area(c);
    if (len < 1) return true;
    FixedText<256> text = XJTMPC.stx;
    PUTNGA(kind, to, key, text, len);
    return true;
  });
}

void DISPLAY_NGAS(int32_t& kind, int32_t& n, int32_t& mode) {
  for_each_attribute(kind, n, [&](const Cell& c) {
    int32_t len = value_into_work_area(c);
    if (len < 0) return true;
    int32_t key = c.key;
    DISPLAY_NGA(key, len, mode);
    return true;
  });
}

void DISPLAY_NGA(int32_t& key, int32_t& len, int32_t& mode) { attribute_lines(key, len, mode, print_line); }

void TRACE_NGA(int32_t& key, int32_t& len, int32_t& mode) { attribute_lines(key, len, mode, trace_line); }

void TRACE_NGAS(int32_t& kind, int32_t& n, int32_t& mode) {
  FixedText<1> blank;
  WRT_S(blank);
  FixedText<23> title("TRACE_NGAS:IENTYP,IENT=");
  WRT_SII(title, kind, n);
  WRT_S(blank);
  if (owner_valid(kind, n)) {
    Cell c;
    c.number = XJLPTX.base[kind - 1] + n;
    for (int32_t steps = max_chain_steps(); steps > 0; --steps) {
      read_cell(c);
      FixedText<7> key_label("ITHNGA=");
      int32_t key = c.next == 0 ? 0 : c.key;
      WRT_SI(key_label, key);
      if (c.next == 0) break;
      FixedText<9> flag_label("LFLG_INT=");
      WRT_SI(flag_label, c.is_int);
      int32_t len = value_into_work_area(c);
      if (len >= 0) TRACE_NGA(key, len, mode);
      c.number = c.next;
    }
  }
  WRT_S(blank);
}

bool IS_INTEGER(TextRef text, int32_t& n, int32_t& ival) {
  if (n < 1 || n > 15 || n > text.size()) return false;
  int64_t value = 0;
  bool digit_seen = false;
  for (int32_t i = 1; i <= n; ++i) {
    char ch = text.at(i);
    if (ch == ' ') continue;  // blanks inside the field are ignored, as the I15 read does
    if (ch < '0' || ch > '9') return false;
    digit_seen = true;
    value = value * 10 + (ch - '0');
    if (value > INT32_MAX) return false;
  }
  if (!digit_seen) return false;
  ival = static_cast<int32_t>(value);
  return true;
}

int32_t attribute_name_index(std::string_view name) {
  FixedText<kNgaNameSize> field(name);
  const int32_t count = std::clamp(XJLPTX.name_count, 0, kNgaNameCount);
  for (int32_t k = 1; k <= count; ++k)
    if (XJNGNM.name(k).view() == field.view()) return k;
  return 0;
}

int32_t attribute_name_key(std::string_view name) {
  int32_t& count = XJLPTX.name_count;
  count = std::clamp(count, 0, kNgaNameCount);
  if (const int32_t k = attribute_name_index(name); k != 0) return k;
  if (count >= kNgaNameCount) return 0;
  count += 1;
  XJNGNM.name(count).assign(FixedText<kNgaNameSize>(name).view());
  return count;
}
