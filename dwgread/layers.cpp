// The reader's layer table: the drawing's LAYER records with their pens,
// line types, line weights and states, handed to the engine layer by layer.
#include <cstring>
#include <strings.h>
#include <unordered_map>

#include "database/upcalls.h"
#include "dwgkit/readers.h"
#include "dwgkit/utilities.h"
#include "runtime/trace.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"

namespace {

// Keeps one table of the drawing's layers, filled by read_layers and then asked by number or by
// handle. Each read empties the table, adds layer 0 first and the other records after it, applies
// the no-display and no-print name lists and hands the row count to the engine. Numbers given to
// the lookups start at 1, so number n is row n - 1. The handle index stores row positions, so rows
// must not be moved or removed without rebuilding it.
std::vector<ReaderLayer> layers;
bool layer_table_allocated = false;
// Position of each layer's handle in the table (layer states look layers up
// by handle once for every layer they list).
std::unordered_map<dwgkit::Handle, size_t> layer_by_handle;

bool in_list(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& s : list)
    if (strcasecmp(s.c_str(), name.c_str()) == 0) return true;
  return false;
}

// The colour indexes pen_map directly, so it must already be the reduced, non-negative value. The
// record's own weight (370, or -3 when absent) counts only from version code 6 on, and then either
// with a plot style whose width for the colour is 0, or without a plot style while
// use_weights_2000 is set.
int16_t layer_lineweight(int32_t colour, const dwgkit::Record& r) {
  const int32_t map_width = pen_map[colour].width;
  const bool plot_style = drawing_marks.plot_style_loaded != 0;
  if (drawing_marks.version_code < 6 || (!plot_style && dxfin_settings.use_weights_2000 == 0) ||
      (plot_style && map_width != 0))
    return int16_t(map_width);
  return int16_t(r.integer(370, -3));
}

void add_layer_record(const dwgkit::Record& r) {
  if (layers.size() >= size_t(kMaxReaderLayers)) return;
  ReaderLayer l;
  l.name = std::string(r.name()).substr(0, 56);
  l.handle = r.handle;
  const int64_t colour = r.integer(62, 7);
  if (colour < 0) l.state = 0;
  // The remainder first: the most negative number has no absolute value.
  const int64_t remainder = colour % 300;
  // Colour -307 leaves remainder -7 and is stored as 7; its sign has already put the layer in
  // state 0.
  l.colour = int16_t(remainder < 0 ? -remainder : remainder);
  l.pen = pen_map[l.colour].pen;
  // A pen the colour does not give (a mark-up pen, a pen above 255) was
  // written with the layer as its BRANNIX group.
  dwgkit::XDataWalk walk(r, "BRANNIX");
  while (const dwgkit::Group* g = walk.next())
    if (g->code == 1071) {
      l.pen = int16_t(dwgkit::group_integer(*g) & 0xFFFF);
      break;
    }
  l.lineweight = layer_lineweight(l.colour, r);
  l.linetype = int16_t(linetype_index_by_name(std::string(r.text(6, "CONTINUOUS"))));
  // Tested after the colour, so a frozen layer ends in state 4 even when its colour is negative.
  if ((r.flags() & 1) != 0) {
    l.state = 4;
    l.frozen = 1;
  }
  // The size before the push is the new row's position; a handle seen twice keeps its first row.
  layer_by_handle.emplace(l.handle, layers.size());
  layers.push_back(l);
}

}  // namespace

bool alloc_read_tables() {
  try {
    if (!layer_table_allocated) {
      layers.reserve(kMaxReaderLayers + 1);
      layer_table_allocated = true;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void free_layer_table() {
  std::vector<ReaderLayer>().swap(layers);
  std::unordered_map<dwgkit::Handle, size_t>().swap(layer_by_handle);
  layer_table_allocated = false;
}

std::vector<ReaderLayer>& reader_layers() { return layers; }

void apply_layer_lists_to(ReaderLayer& l) {
  if (l.state != 0 && in_list(no_display_layers(), l.name)) l.state = 0;
  if (in_list(no_print_layers(), l.name)) l.no_print = 1;
}

void apply_layer_lists() {
  for (ReaderLayer& l : layers) apply_layer_lists_to(l);
}

void read_layers(int32_t& status) {
  ZERO_LAYERS_LIST();
  layers.clear();
  layer_by_handle.clear();
  status = 0;
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr) return;
  // Layer 0, when the drawing has it, takes number 1; the walk below passes it over so that it is
  // not added twice.
  if (const dwgkit::Record* zero = d->find_by_name(dwgkit::TableKind::Layer, "0")) add_layer_record(*zero);
  dwgkit::RecordWalk walk(*d, dwgkit::TableKind::Layer);
  while (const dwgkit::Record* r = walk.next()) {
    count_table_record();
    if (r->skip || r->name() == "0") continue;
    add_layer_record(*r);
  }
  apply_layer_lists();
  int32_t count = int32_t(layers.size());
  if (reader_read.merge != 0 || markup_import_active() != 0) {
    ADD_LAYERS(count);
  } else {
    int32_t first = 1;
    ADD_LAYERS1(first, count);
  }
}

int32_t layer_state_of_handle(dwgkit::Handle handle) {
  auto it = layer_by_handle.find(handle);
  // The range check covers rows removed through reader_layers(), which leaves the handle index as
  // it was.
  return it != layer_by_handle.end() && it->second < layers.size() ? layers[it->second].state : -1;
}

void get_layer_record(char* name, int32_t& len, int32_t& n, int32_t& pen, int32_t& ltype, int32_t& state,
                      int32_t& weight, int32_t& current) {
  name[0] = '\0';
  len = 0;
  pen = ltype = state = weight = current = 0;
  if (n < 1 || n > int32_t(layers.size())) return;
  ReaderLayer& l = layers[size_t(n - 1)];
  for (char& c : l.name)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  copy_str_n(name, l.name, 57);
  len = int32_t(std::strlen(name));
  pen = l.pen;
  ltype = l.linetype;
  weight = l.lineweight;
  // Bits 1 (on) and 4 (frozen) pass through and 8 marks no-print: a frozen layer that is not
  // printed gives 4 + 8 = 12.
  state = (l.state & 5) + 8 * l.no_print;
  current = strcasecmp(l.name.c_str(), drawing_marks.current_layer.c_str()) == 0 ? 1 : 0;
}

void set_layer_number(int32_t& n, int32_t& number) {
  if (n >= 1 && n <= int32_t(layers.size())) layers[size_t(n - 1)].engine_layer = int16_t(number);
}

int32_t layer_is_on(int32_t n) {
  return n >= 1 && n <= int32_t(layers.size()) && layers[size_t(n - 1)].state == 1 ? 1 : 0;
}

void copy_str_n(char* out, const std::string& in, size_t n) {
  if (n == 0) return;
  // n counts the terminator: with n = 57 at most 56 characters are copied. The test for 0 above
  // keeps n - 1 from wrapping.
  const size_t k = in.size() < n - 1 ? in.size() : n - 1;
  std::memcpy(out, in.data(), k);
  out[k] = '\0';
}

void trace_handle(const char* label, dwgkit::Handle handle) {
  uint8_t b[8];
  dwgkit::handle_to_bytes(handle, b);
  ctrace_printf("%s:OBJHANDLE==%02X %02X %02X %02X %02X %02X %02X %02X\n", label, b[0], b[1], b[2], b[3], b[4], b[5],
                b[6], b[7]);
}
