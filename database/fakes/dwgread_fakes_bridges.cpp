// Test fakes of the DWG/DXF reader's hand-over functions: they hand out the
// scripted text and numbers.
#include <cstring>

#include "database/fakes/dwgread_fakes.h"
#include "database/upcalls.h"

namespace {
// Copies up to 256 characters and terminates at index 256, so the caller's buffer must hold 257
// bytes; strncpy alone leaves a text of 256 or more unterminated. The length is scripted apart
// from the text and need not match it.
void give(char* out, int32_t& len) {
  std::strncpy(out, dwgread_fake.text.c_str(), 256);
  out[256] = '\0';
  len = dwgread_fake.len;
}
}  // namespace

// Status is fixed at 7 here, not the scripted one, and the two unnamed arguments keep the caller's
// values.
void get_df3_name(char* name, int32_t& len, int32_t&, int32_t&, int32_t& status) {
  give(name, len);
  status = 7;
}
void get_layer_record(char* name, int32_t& len, int32_t&, int32_t& colour, int32_t& ltype,
                      int32_t& state, int32_t& weight, int32_t& current) {
  give(name, len);
  colour = dwgread_fake.numbers[0];
  ltype = dwgread_fake.numbers[1];
  state = dwgread_fake.numbers[2];
  weight = dwgread_fake.numbers[3];
  current = dwgread_fake.numbers[4];
}
void dxfin_get_attrib_value(char* value, int32_t& len) { give(value, len); }
// The nine scripted numbers run origin 0 to 2, x axis 3 to 5, y axis 6 to 8.
void get_ucs_record(char* name, int32_t& len, double* origin, double* x_axis, double* y_axis,
                    int32_t& status) {
  give(name, len);
  for (int i = 0; i < 3; ++i) {
    origin[i] = dwgread_fake.point[i];
    x_axis[i] = dwgread_fake.point[3 + i];
    y_axis[i] = dwgread_fake.point[6 + i];
  }
  status = dwgread_fake.status;
}
