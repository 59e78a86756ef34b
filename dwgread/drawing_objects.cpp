/*
 * Collects drawing-wide data in one forward walk over a drawing's records and keeps it in globals.
 * read_drawing_objects picks a branch by record kind: dictionaries lead to the layer states,
 * XRECORDs fill them, and layouts, image definitions and frame switches are taken as they come. A
 * layer state needs three records in order: the dictionary naming the states dictionary, that
 * dictionary, then the state's XRECORD. clear_drawing_objects_pass must run before another walk
 * can take place.
 */
#include "dwgread/drawing_objects.h"

#include <new>
#include <strings.h>

#include "dwgkit/readers.h"
#include "dwgread/kit_session.h"
#include "dwgread/layouts.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/trace.h"

std::vector<LayerStateRecord> layer_states;
int32_t layer_state_count = 0;
std::vector<ImageDefinition> image_definitions;
int32_t image_frame_switch = 1;
int32_t wipeout_frame_switch = 1;

namespace {

bool pass_done = false;
// Whether the image list could be allocated for this read.
bool image_list_ok = true;

bool is_dictionary(const dwgkit::Record& r) {
  return r.kind == dwgkit::Kind::Dictionary || r.kind == dwgkit::Kind::DictionaryWithDefault;
}

// The layers of an XRECORD of a layer state whose on/off setting differs
// from the drawing's.
void read_layer_state(const dwgkit::Drawing& d, const dwgkit::Record& xrecord, LayerStateRecord& state) {
  auto [first, last] = dwgkit::xrecord_groups(xrecord);
  std::string layer_name;
  dwgkit::Handle layer_handle = 0;
  // A 330 group selects the layer and a 90 group is judged against the last one selected, so the
  // handle must precede its flags. Handle 11 with flags 0 gives shows = 1; if that layer, Walls,
  // is off in the drawing, {Walls, 1} is added.
  for (const dwgkit::Group* g = first; g != last; ++g) {
    if (g->code == 330) {
      layer_handle = g->handle;
      const dwgkit::Record* layer = d.seek(dwgkit::TableKind::Layer, layer_handle);
      // A handle missing from the layer table leaves the name empty, and the entry can still be
      // listed.
      layer_name = layer != nullptr ? std::string(layer->name()) : std::string();
    } else if (g->code == 90) {
      const int32_t flags = int16_t(dwgkit::group_integer(*g));
      // Any of the low three bits hides the layer: flags 2 gives 0, flags 8 gives 1.
      const int32_t shows = (flags & 7) == 0 ? 1 : 0;
      const int32_t in_drawing = layer_state_of_handle(layer_handle) % 4;
      if (shows == in_drawing) continue;
      try {
        state.layers.push_back({layer_name.substr(0, 121), int16_t(shows)});
        state.layer_count = int32_t(state.layers.size());
      } catch (const std::bad_alloc&) {
        ctrace_printf("M E 8368\n");
      }
    }
  }
}

// A LAYOUT object: its name, tab order and paper-space block record, from
// the layout's own data (after its plot settings).
void read_layout_object(const dwgkit::Record& r) {
  // The search starts at the AcDbLayout marker so that groups 1, 71 and 330 in front of it are not
  // taken for the layout's own; without a marker the whole record is searched.
  size_t from = 0;
  while (from < r.groups.size()) {
    const size_t at = r.index_of(100, from);
    if (at >= r.groups.size()) {
      from = 0;
      break;
    }
    if (r.text_of(r.groups[at]) == "AcDbLayout") {
      from = at;
      break;
    }
    from = at + 1;
  }
  const dwgkit::Group* name = r.find(1, from);
  const dwgkit::Group* tab = r.find(71, from);
  const dwgkit::Group* block = r.find(330, from);
  add_layout_record(r.handle, block != nullptr ? block->handle : 0,
                    name != nullptr ? std::string(r.text_of(*name)) : std::string(),
                    tab != nullptr ? int32_t(dwgkit::group_integer(*tab)) : 0);
}

}  // namespace

// Leaves layer_state_count at 0 even on success, so the caller has to store the count. An n below
// 1 comes back unchanged: -2 returns -2.
int32_t alloc_layer_states(int32_t n) {
  free_layer_states();
  if (n < 1) return n;
  try {
    layer_states.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    ctrace_printf("M E 8368\n");
    return 0;
  }
  return n;
}

void free_layer_states() {
  std::vector<LayerStateRecord>().swap(layer_states);
  layer_state_count = 0;
}

bool grow_image_defs(int32_t n) {
  try {
    if (n == 0) {
      free_image_defs();
      image_list_ok = true;
    }
    // After a failed allocation, calls are refused until n = 0 starts a new list, so the list
    // stays empty rather than resuming with blank records.
    if (!image_list_ok) return false;
    image_definitions.resize(size_t(n) + 1);
    return true;
  } catch (const std::bad_alloc&) {
    ctrace_printf("ALLOC ERROR!!!\n");
    image_list_ok = false;
    free_image_defs();
    return false;
  }
}

void free_image_defs() { std::vector<ImageDefinition>().swap(image_definitions); }

void clear_drawing_objects_pass() { pass_done = false; }

void read_drawing_objects() {
  if (pass_done) return;
  // Set before the null check, so a call without a drawing also uses up the pass.
  pass_done = true;
  int32_t image_count = 0;
  image_frame_switch = 1;
  wipeout_frame_switch = 1;
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr) return;
  // Merges and markup imports leave layer states and layouts alone; since states_found then stays
  // false, XRECORDs are skipped too.
  const bool own = reader_read.merge == 0 && markup_import_active() == 0;
  bool states_found = false;
  dwgkit::Handle states_dictionary = 0;
  dwgkit::RecordWalk walk(*d);
  while (const dwgkit::Record* r = walk.next()) {
    if (is_dictionary(*r)) {
      const std::vector<dwgkit::DictionaryEntry> entries = dwgkit::dictionary_entries(*r);
      if (entries.empty()) continue;
      int32_t filling = 0;
      if (states_found && own && r->handle == states_dictionary) {
        filling = alloc_layer_states(int32_t(entries.size()));
        layer_state_count = filling;
      }
      for (size_t i = 0; i < entries.size(); ++i) {
        // filling is 0 for other dictionaries and after a failed allocation, so nothing is written
        // past the end of layer_states.
        if (int32_t(i) < filling) {
          layer_states[i].handle = entries[i].object;
          layer_states[i].name = std::string(entries[i].name).substr(0, 255);
        }
        if (own && strcasecmp(std::string(entries[i].name).c_str(), "ACAD_LAYERSTATES") == 0) {
          states_dictionary = entries[i].object;
          states_found = true;
        }
      }
    } else if (r->kind == dwgkit::Kind::XRecord) {
      if (!states_found) continue;
      for (LayerStateRecord& state : layer_states)
        if (state.handle == r->handle) read_layer_state(*d, *r, state);
    } else if (r->kind == dwgkit::Kind::Layout) {
      if (own) read_layout_object(*r);
    } else if (r->kind == dwgkit::Kind::ImageDef) {
      if (!grow_image_defs(image_count)) continue;
      ImageDefinition& def = image_definitions[size_t(image_count)];
      def.path = std::string(r->text(1)).substr(0, 255);
      const dwgkit::Point3 size = r->point(10), pixel = r->point(11);
      def.size[0] = size.x;
      def.size[1] = size.y;
      def.pixel[0] = pixel.x;
      def.pixel[1] = pixel.y;
      def.handle = r->handle;
      ++image_count;
    } else if (r->kind == dwgkit::Kind::RasterVariables) {
      image_frame_switch = int32_t(r->integer(70, 1));
    } else if (r->kind == dwgkit::Kind::WipeoutVariables) {
      wipeout_frame_switch = int32_t(r->integer(70, 1));
    }
  }
  if (own) sort_layouts();
}
