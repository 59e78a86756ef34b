// Fake line-state setters for the database tests, over the fake line state;
// LINSN2 and LINSN3 also go to the shared call log.
#include <string>

#include "database/fakes/text_fakes.h"
#include "database/upcalls.h"
#include "geometry/fakes/view_fake_log.h"

void current_line_state(int32_t& pen, int32_t& ltype, int32_t& thick) {
  pen = text_fake.pen;
  ltype = text_fake.ltype;
  thick = text_fake.thick;
}

void set_current_line_state(int32_t& pen, int32_t& ltype, int32_t& thick) {
  text_fake.pen = pen;
  text_fake.ltype = ltype;
  text_fake.thick = thick;
}

void LINSN2(int32_t& pen_word, int32_t& layer_word) {
  view_fake_log().push_back("LINSN2 " + std::to_string(pen_word) + " " + std::to_string(layer_word));
}

void LINSN3(int32_t& ltype) {
  text_fake.ltype = ltype;
  view_fake_log().push_back("LINSN3 " + std::to_string(ltype));
}
