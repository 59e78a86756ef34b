/*
 * Passes pen, line type and thickness through text_fake, so a save and restore by the code under
 * test can be checked there.
 */
#include "database/fakes/text_fakes.h"
#include "database/upcalls.h"

void get_current_line_state(int32_t& pen, int32_t& line_type, int32_t& thickness) {
  pen = text_fake.pen;
  line_type = text_fake.ltype;
  thickness = text_fake.thick;
}

void set_current_line_state(int32_t& pen, int32_t& line_type, int32_t& thickness) {
  text_fake.pen = pen;
  text_fake.ltype = line_type;
  text_fake.thick = thickness;
}
