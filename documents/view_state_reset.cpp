// With each clearing of the drawing the Windows layer forgets what belonged
// to the drawing's view: its layer states, the mouse tracking and rubber box
// of the view window, and the edited mark of its raster image.
#include "database/upcalls.h"
#include "display/image_saving.h"
#include "dwgread/drawing_objects.h"
#include "graphics/upcalls.h"

void reset_view_state_c() {
  layer_state_count = 0;
  cancel_mouse_tracking();
  wipe_rubber_box(0);
  set_image_edited(0);
}
