/*
 * Tells QA number texts from others by a set the test fills.
 */
#include "inquiry/fakes/pick_fakes.h"
#include "inquiry/upcalls.h"

int32_t INQ_IS_QA_NUM(int32_t& text, int32_t& owner) {
  const bool number = fake_pick_world().qa_number_texts.count(text) != 0;
  owner = number ? 1 : 0;
  return number ? 1 : 0;
}
