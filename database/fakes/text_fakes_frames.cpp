/*
 * Keeps the current line state in text_fake, so values set here are read back by the getter and
 * used by the packing fakes.
 */
#include "database/fakes/frame_services_fakes.h"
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

// Keeps both packed words as given and does not unpack them into the line state.
void LINSN2(int32_t& pen_word, int32_t& layer_word) {
  frame_services_fake.linsn2_pen_word = pen_word;
  frame_services_fake.linsn2_layer_word = layer_word;
  frame_services_fake.log.push_back("LINSN2");
}
