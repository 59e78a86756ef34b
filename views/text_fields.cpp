// Texts that begin with "$$:" carry a field expression: the text drawers
// show its value, evaluated each time the text is measured or drawn.
#include "dwgread/multiline_text.h"
#include "runtime/string_slots.h"
#include "text/upcalls.h"

void CKDATI(TextRef text, int32_t& length) {
  if (length <= 2 || text.size() < 3 || text.prefix(3) != "$$:") return;
  // The expression goes in as typed, trailing blanks included.
  int32_t slot = 1, expression_length = length - 3;
  ASSIGN_C_STRING_RAW(slot, text.sub(4, expression_length), expression_length);
  int32_t status = 0;
  diesel_eval_slot(status);
  int32_t room = text.size();
  RETRIEVE_C_STRING_LEN(slot, text, room, length);
}
