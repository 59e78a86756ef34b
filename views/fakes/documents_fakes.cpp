/*
 * Answers the views' questions about documents, sessions and value entry from
 * views_documents_fake, which a test fills beforehand and reads afterwards. Most calls only copy a
 * field; GOTO_DRAWING also changes the shared view and the current position in
 * import_upcall_fakes.
 */
#include "views/fakes/documents_fakes.h"

#include "files/upcalls.h"
#include "graphics/kernel.h"
#include "import/fakes/upcall_fakes.h"
#include "views/upcalls.h"

ViewsDocumentsFake views_documents_fake;

int32_t IS_PLOT_FILE() { return views_documents_fake.plot_file; }
double plot_thick_factor() { return views_documents_fake.thick_factor; }
int32_t IS_SINGLE_BITMAP() { return views_documents_fake.single_bitmap; }
void GET_BASE_BITMAP(int32_t& symbol, int32_t& page) {
  symbol = views_documents_fake.base_bitmap;
  page = 1;
}
void enter_value_dialog(int32_t& prompt, double& value, double& lower, double& upper, int32_t& cancel) {
  views_documents_fake.value_prompt = prompt;
  views_documents_fake.value_lower = lower;
  views_documents_fake.value_upper = upper;
  cancel = views_documents_fake.value_cancel;
  // A cancelled dialog leaves the caller's value as it was; the fake cancels unless a test sets
  // value_cancel to 0.
  if (cancel == 0) value = views_documents_fake.value_typed;
}
void INQ_IS_RASTER_DRAWING(int32_t& flag) { flag = views_documents_fake.raster_drawing; }
int32_t subdrawing_stale() { return views_documents_fake.subdrawing_stale; }
void set_subdrawing_stale(int32_t flag) { views_documents_fake.subdrawing_stale = flag; }
void get_zoom_switch_values(double& x, double& y, double& size) {
  x = views_documents_fake.zoom_switch[0];
  y = views_documents_fake.zoom_switch[1];
  size = views_documents_fake.zoom_switch[2];
}
// Position n is kept in slot n + 10.
int32_t IDX_ITH_DRAWING(int32_t& position) { return position + 10; }
void WRITE_ICUR_HIST_FLAGS() { ++views_documents_fake.flags_written; }
void session_group(int32_t, int32_t& member, int32_t& count) {
  member = views_documents_fake.group_member;
  count = views_documents_fake.group_size;
}
int32_t slot_view_rotation(int32_t slot) {
  auto it = views_documents_fake.slot_rotation.find(slot);
  // A slot with no stored rotation answers 0, and asking does not add an entry.
  return it == views_documents_fake.slot_rotation.end() ? 0 : it->second;
}
void set_slot_view_rotation(int32_t slot, int32_t degrees) { views_documents_fake.slot_rotation[slot] = degrees; }
// Saves the rotation of the position being left, then sets that of the one entered, keeping the
// view's centre and scale. Leaving position 1 at 90 for a new position 2 stores 90 under 1 and
// turns the view to 0, since the map creates a missing entry as 0.
void GOTO_DRAWING(int32_t& position) {
  ViewsDocumentsFake& f = views_documents_fake;
  f.visited.push_back(position);
  // Each position keeps its own plan rotation, as its sub-drawing would.
  f.plan_rotation[import_upcall_fakes.current_position] = XJGROT.ROTANG;
  // Must follow the save above, or the old angle would be stored under the new position.
  import_upcall_fakes.current_position = position;
  double angle = f.plan_rotation[position];
  PUTVIE(XJGSCA.X0, XJGSCA.Y0, XJGSCA.SX, angle);
}
