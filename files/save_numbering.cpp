#include "files/save_numbering.h"

#include <cstdlib>
#include <string>

#include "database/counters.h"
#include "database/renumber_maps.h"
#include "database/upcalls.h"
#include "files/table_maps.h"
#include "geometry/half_words.h"
#include "runtime/res_strings.h"
#include "runtime/upcalls.h"

void STONUM(int32_t& mode) {
  for (int32_t k = 0; k < 7; ++k) {
    if (mode == 1) {
      READWRT.saved_count[k] = XJCONT.count[k];
      READWRT.saved_highest[k] = XJCONT.highest[k];
    } else {
      XJCONT.count[k] = READWRT.saved_count[k];
      XJCONT.highest[k] = READWRT.saved_highest[k];
    }
  }
}

void GCOSTR(int32_t& word, int32_t& out) {
  out = word;
  int32_t code = 0;
  GET_HIGH(word, code);
  if (code < 1000) return;
  int32_t symbol = code - 1000;
  code = 1000 + std::abs(NEWST(symbol));
  if (code == 1000) code = 0;
  PUT_HIGH(out, code);
}

void FILED_MSG(int32_t& id) {
  if (import_in_dxf_switch() != 0) return;
  FixedText<256> line;
  std::string text = std::string(get_res_string(id)) + " " + get_res_string2(2796);
  line.assign(text);
  CPRINT256(line);
}
