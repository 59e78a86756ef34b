// QAMARKUP, the command behind the QA menu: it shows a hidden mark-up layer,
// runs the QA operation of the option, marks the mark-ups changed unless the
// operation changed nothing (an export never changes them) and refreshes the
// menus. Also the start of a run of numbered symbols and the renumbering of
// all QA numbers of the drawing.
#include "markup/qa_command.h"

#include "database/entity_records.h"
#include "database/layer_table.h"
#include "documents/session_list.h"
#include "import/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attributes.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_numbering_dialogs.h"
#include "runtime/trace.h"
#include "text/text_entities.h"
#include "views/upcalls.h"
#include "views/zoom.h"

namespace {

constexpr int32_t kRenumberCancelled = 2;
constexpr int32_t kRedrawFromBackground = 9;

}  // namespace

void QAMARKUP(int32_t& option) {
  ctrace_printf("QAMARKUP: %d\n", option);
  if (session_list.hist_count < 1) return;
  if (option == 9) {
    int32_t remove = 5;
    MARKUP(remove);
    return;
  }
  if (INQ_MARKUP_LAYER_STATE() == 0) TOGGLE_MARKUP_LAYER();
  int32_t result = 0;
  switch (option) {
    case 3: {
      int32_t force = 0;
      ADD_NUMBERED_QA_SYM(force, result);
      break;
    }
    case 5: EDIT_QA_SYM_ATTRIBS(result); break;
    case 8: QA_RENUMBER(result); break;
    case 2: MOVE_QA_SYM(result); break;
    case 7: BLOCK_MOVE(result); break;
    case 6: export_qa_attribs(); break;
    default: break;
  }
  if (option != 6 && result != kQaNothingChanged) {
    set_subdrawing_stale(1);
    FLAG_MARKUPS_NEED_SAVE();
  }
  update_menu_states();
}

void ADD_NUMBERED_QA_SYM(int32_t& force, int32_t& result) {
  int32_t ok = 0;
  ask_qa_start_number(force, ok);
  if (ok != 1) {
    result = kQaNothingChanged;
    return;
  }
  int32_t mode = 0;
  double size = 0.0;
  ADD_QA_SYM(mode, size, result);
  touch_qa_time();
}

void GET_QA_NUMS_LIST() {
  clear_qa_number_list();
  for (int32_t n = 1; n <= XJTEXT.highest; ++n) {
    int32_t symbol = n;
    GSTSTR(symbol);
    if (XJTEXT.rec.word(symbol_word::kCode) <= 0 || IS_REFSYM() != 1) continue;
    if (XJTEXT.rec.word(symbol_word::kFlags) != 1 || IS_QASYM(symbol) != 1) continue;
    double size = XJTEXT.rec.dbl(symbol_word::kSize2);  // read before the number text is looked up
    int32_t number = INQ_QA_NUM(symbol);
    if (number <= 0) continue;
    GET_QANUM_STRING(number);
    add_qa_number(number, size);
  }
}

void QA_RENUMBER(int32_t& result) {
  result = 0;
  free_qa_number_list();
  GET_QA_NUMS_LIST();
  int32_t answer = 0;
  ask_renumber_sequence(answer);
  if (answer == kRenumberCancelled) {
    result = kQaNothingChanged;
    return;
  }
  sort_qa_number_list();
  renumber_qa_list();
  int32_t redraw = kRedrawFromBackground;
  DRAW_BG_MAP_FG(redraw);
}
