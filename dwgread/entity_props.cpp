// The current entity properties and the rules that derive them from a
// drawing entity: its layer (made current in the reader's layer table, added
// when the table lacks it), its colour (pen and line weight through the
// colour-to-pen map), its line type and line weight.
#include "dwgread/entity_props.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "dwgkit/text_utils.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "graphics/device.h"
#include "runtime/file_tests.h"
#include "runtime/string_slots.h"

CurrentProps current_props;
StagedEntity staged_entity;
FixedLayer fixed_layer;

namespace {

int32_t staged_colour = -1;

// Reader layers by upper-case name (the first of a name), kept in step with
// the table as it grows; rebuilt when the table was refilled.
std::unordered_map<std::string, int32_t> layer_names;
size_t layers_indexed = 0;

// Position of the first reader layer of that name among the first n, or -1.
int32_t find_layer(const std::string& name, size_t n) {
  std::vector<ReaderLayer>& layers = reader_layers();
  if (layers_indexed > layers.size()) {
    layer_names.clear();
    layers_indexed = 0;
  }
  for (; layers_indexed < layers.size(); ++layers_indexed)
    layer_names.emplace(dwgkit::upper_case(layers[layers_indexed].name), int32_t(layers_indexed));
  auto it = layer_names.find(dwgkit::upper_case(name));
  if (it == layer_names.end() || size_t(it->second) >= n || size_t(it->second) >= layers.size() ||
      strcasecmp(layers[size_t(it->second)].name.c_str(), name.c_str()) != 0) {
    // The index is stale (the table was refilled): search it in order.
    const size_t limit = n < layers.size() ? n : layers.size();
    for (size_t i = 0; i < limit; ++i)
      if (strcasecmp(layers[i].name.c_str(), name.c_str()) == 0) return int32_t(i);
    return -1;
  }
  return it->second;
}

const ReaderLayer* current_reader_layer() {
  const std::vector<ReaderLayer>& layers = reader_layers();
  const int32_t i = current_props.layer_index;
  return i >= 0 && size_t(i) < layers.size() ? &layers[size_t(i)] : nullptr;
}

bool is_markup_layer(const std::string& name) { return strcasecmp(name.c_str(), "_markup") == 0; }

// The layer an entity names by handle: its name as the reader takes it (the
// first 56 characters) and whether that is the mark-up layer.
struct EntityLayer {
  std::string_view cut;
  bool markup = false;
};

// The last layer looked up, by handle: entity after entity names the same
// layer, and the handle index need not be searched again for it. It holds for
// one reader drawing (whose records never move while it is open).
struct EntityLayerMemo {
  uint64_t drawing_changes = ~uint64_t(0);
  dwgkit::Handle handle = 0;
  bool found = false;
  EntityLayer layer;
};
EntityLayerMemo entity_layer_memo;

// The layer record of handle h in the reader drawing d; null when h names
// no layer.
const EntityLayer* entity_layer(const dwgkit::Drawing& d, dwgkit::Handle h) {
  EntityLayerMemo& m = entity_layer_memo;
  if (m.drawing_changes != kit_session.drawing_changes || m.handle != h) {
    const dwgkit::Record* r = d.seek(dwgkit::TableKind::Layer, h);
    m.drawing_changes = kit_session.drawing_changes;
    m.handle = h;
    m.found = r != nullptr;
    if (r != nullptr) {
      m.layer.cut = r->name().substr(0, 56);
      m.layer.markup = is_markup_layer(std::string(m.layer.cut));
    }
  }
  return m.found ? &m.layer : nullptr;
}

// The converter's colour in the entity's extended data: an "r,g,b" text or
// a colour number after the application "BRANNIX"; 0 when none.
int32_t converter_colour(const dwgkit::Record& e) {
  bool in_app = false;
  for (const dwgkit::Group& g : e.xdata) {
    if (g.code == 1001) {
      if (in_app) break;
      in_app = strcasecmp(std::string(e.text_of(g)).c_str(), "BRANNIX") == 0;
      continue;
    }
    if (!in_app) continue;
    if (g.code == 1071) return int32_t(int16_t(dwgkit::group_integer(g) & 0xFFFF));
    if (g.code != 1000) continue;
    const std::string text(e.text_of(g));
    if (text.empty() || text[0] < '0' || text[0] > '9') continue;
    int r = 0, gr = 0, b = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d", &r, &gr, &b) != 3) return 0;
    if (r == 0 && gr == 0 && b == 0)
      return (reader_read.quiet != 0 || reader_read.converter_flag != 0) ? 7 : 0;
    return rgb_to_pen(r, gr, b);
  }
  return 0;
}

}  // namespace

void clear_staged_entity() {
  StagedEntity& s = staged_entity;
  s.xdata_flags = 0;
  s.ocs_angles[0] = s.ocs_angles[1] = s.ocs_angles[2] = 0.0;
  s.ocs_active = 0;
  s.colour = -1;
  s.linetype = -1;
  s.lineweight = -4;
  s.linetype_scale = 1.0;
  s.paper_space = 0;
  s.mpolygon = s.mpolygon_value = 0;
  staged_colour = -1;
}

void reset_entity_props() {
  current_props = CurrentProps{};
  staged_entity = StagedEntity{};
  fixed_layer = FixedLayer{};
  staged_colour = -1;
  layer_names.clear();
  layers_indexed = 0;
  entity_layer_memo = EntityLayerMemo{};
}

void get_entity_props(int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight) {
  layer = current_props.layer;
  pen = current_props.pen;
  linetype = current_props.linetype;
  lineweight = current_props.lineweight;
}
int32_t get_entity_layer() { return current_props.layer; }
int32_t get_entity_pen() { return current_props.pen; }
int32_t get_entity_linetype() { return current_props.linetype; }
int32_t get_entity_lineweight() { return current_props.lineweight; }
void set_entity_layer(int32_t& layer) { current_props.layer = layer; }
void set_entity_pen(int32_t& pen) { current_props.pen = pen; }
void set_entity_linetype(int32_t& linetype) { current_props.linetype = linetype; }
void set_entity_lineweight(int32_t& weight) { current_props.lineweight = weight; }

void set_entity_layer_by_number(int32_t number) {
  current_props.layer = number;
  const std::vector<ReaderLayer>& layers = reader_layers();
  current_props.layer_name = number >= 0 && size_t(number) < layers.size() ? layers[size_t(number)].name : "";
}

void select_reader_layer(int32_t i) {
  const std::vector<ReaderLayer>& layers = reader_layers();
  if (i < 0 || size_t(i) >= layers.size()) return;
  current_props.layer_index = i;
  current_props.layer = layers[size_t(i)].engine_layer;
  current_props.layer_name = layers[size_t(i)].name;
}

void set_bylayer_colour(int32_t colour) { staged_colour = colour; }
int32_t get_staged_colour() { return staged_colour; }

void set_entity_pen_from_colour(int32_t colour, int32_t inside_block) {
  int32_t c = colour == -1 ? staged_colour : colour;
  if (c < -1) c = -1;  // a damaged colour counts as by layer
  const int32_t in_entities = entity_walk.entities_section;
  if (c == 0)
    current_props.pen = in_entities != 0 ? 7 : kPenByBlock;
  else if (c == -1)
    current_props.pen = kPenByLayer;
  else if (c < kPenMapColours)
    current_props.pen = pen_map[size_t(c)].pen;
  else
    current_props.pen = c;

  const int32_t w = staged_entity.lineweight;
  int32_t weight = 25;
  if (dxfin_settings.use_weights_2000 != 0) {
    if (w == -3) {
      weight = 25;
    } else if (w == -2) {
      weight = in_entities != 0 ? 25 : -2;
    } else if (w == -1) {
      weight = -1;
    } else if (drawing_marks.version_code < 7 || drawing_marks.plot_style_loaded == 0) {
      weight = w;
    } else if (c == 0 || c == -1) {
      const ReaderLayer* l = current_reader_layer();
      weight = l != nullptr ? l->lineweight : 25;
    } else {
      weight = c < kPenMapColours ? pen_map[size_t(c)].width : 25;
    }
  } else if (dxfin_settings.dont_use_mapped_widths_in_blocks != 0 && inside_block == 1) {
    weight = 25;
  } else if (c == 0) {
    weight = -2;
  } else if (c == -1) {
    weight = -1;
  } else {
    weight = c < kPenMapColours ? pen_map[size_t(c)].width : 25;
  }
  current_props.lineweight = weight;
}

void set_entity_linetype_from_entity(int32_t t) {
  const int32_t in_entities = entity_walk.entities_section;
  if (in_entities != 0 && t == -2) t = 0;
  if (in_entities == 0 && t == -2 && entity_walk.item != ITYPE_BLOCK && current_block_is_dimension_block() != 0)
    t = 0;
  if (t == -1 || t == -2) {
    const ReaderLayer* l = current_reader_layer();
    t = l != nullptr ? l->linetype : 0;
  }
  if (t > 0 && std::fabs(staged_entity.linetype_scale - 1.0) > 0.1)
    t = scaled_linetype_index(t, staged_entity.linetype_scale);
  current_props.linetype = t;
}

void add_reader_layer(const std::string& name, const std::string& linetype, int32_t colour, int32_t flags) {
  std::vector<ReaderLayer>& layers = reader_layers();
  if (!alloc_read_tables()) return;
  if (layers.size() >= size_t(kMaxReaderLayers)) return;
  ReaderLayer l;
  l.name = name.substr(0, 56);
  l.linetype = int16_t(linetype_index_by_name(linetype));
  const int32_t remainder = colour % kPenMapColours;
  l.colour = int16_t(remainder < 0 ? -remainder : remainder);
  l.pen = pen_map[size_t(l.colour)].pen;
  l.lineweight = dxfin_settings.use_weights_2000 != 0 ? 25 : pen_map[size_t(l.colour)].width;
  l.state = int8_t(flags);
  l.frozen = 0;
  l.no_print = 0;
  apply_layer_lists_to(l);
  layers.push_back(l);
  int32_t n = int32_t(layers.size());
  ADD_LAYER(n);
}

int32_t find_or_add_layer(const std::string& name, const std::string& linetype, int32_t colour, int32_t flags) {
  const int32_t found = find_layer(name, reader_layers().size());
  if (found >= 0) return found;
  add_reader_layer(name, linetype, colour, flags);
  return int32_t(reader_layers().size()) - 1;
}

int32_t find_or_add_layer_continuous(const std::string& name, int32_t flags) {
  return find_or_add_layer(name, "CONTINUOUS", 7, flags);
}

void ensure_layer_zero(int32_t make_current) {
  const int32_t i = find_or_add_layer_continuous("0", 1);
  if (make_current != 0 && i >= 0) select_layer_by_name("0", int32_t(reader_layers().size()));
}

namespace {

// Makes the layer of the name the current one (added when the reader's
// table lacks it), unless it is the current one already.
void select_named_entity_layer(const std::string& name) {
  if (!current_props.layer_name.empty() && strcasecmp(name.c_str(), current_props.layer_name.c_str()) == 0)
    return;
  std::vector<ReaderLayer>& layers = reader_layers();
  const int32_t found = find_layer(name, layers.size());
  if (found >= 0) {
    current_props.layer = layers[size_t(found)].engine_layer;
    current_props.layer_index = found;
    current_props.layer_colour = layers[size_t(found)].colour;
  } else {
    add_reader_layer(name, "CONTINUOUS", 7, 1);
    // A full table: the last record stands in for the new name.
    if (!layers.empty()) {
      current_props.layer = layers.back().engine_layer;
      current_props.layer_index = int32_t(layers.size()) - 1;
    }
  }
  current_props.layer_name = name;
}

bool same_bytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

void select_entity_layer(const char* given) {
  if (current_props.layer_selection_suspended != 0) return;
  if (given != nullptr) {
    select_named_entity_layer(given);
    return;
  }
  current_props.markup_layer = 0;
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Record* e = current_entity();
  const EntityLayer* layer = d != nullptr && e != nullptr ? entity_layer(*d, e->entity.layer) : nullptr;
  if (layer == nullptr) {
    select_named_entity_layer(drawing_marks.current_layer.empty() ? "0" : drawing_marks.current_layer);
    return;
  }
  // Entity after entity lies on the current layer: its name, byte for byte,
  // is already the current one (compared in place: most names are short).
  const std::string& current = current_props.layer_name;
  if (!current.empty() && same_bytes(layer->cut, current)) {
    current_props.markup_layer = layer->markup ? 1 : 0;
    return;
  }
  if (layer->markup) current_props.markup_layer = 1;
  select_named_entity_layer(std::string(layer->cut));
}

void select_layer_by_name(const std::string& name, int32_t n) {
  if (strcasecmp(name.c_str(), current_props.layer_name.c_str()) != 0) {
    const int32_t found = find_layer(name, n > 0 ? size_t(n) : 0);
    if (found >= 0) {
      current_props.layer = reader_layers()[size_t(found)].engine_layer;
      current_props.layer_index = found;
    }
  }
  current_props.layer_name = name;
}

void select_fixed_layer(const std::string& name, int32_t flags) {
  current_props.layer_name.clear();
  if (fixed_layer.done != 0) return;
  const int32_t i = find_or_add_layer_continuous(name, flags);
  const std::vector<ReaderLayer>& layers = reader_layers();
  if (i < 0 || size_t(i) >= layers.size()) return;
  fixed_layer.done = 1;
  fixed_layer.pen = layers[size_t(i)].pen;
  fixed_layer.lineweight = layers[size_t(i)].lineweight;
  fixed_layer.linetype = layers[size_t(i)].linetype;
  fixed_layer.layer = layers[size_t(i)].engine_layer;
}

void make_df3_folder(int32_t& error) {
  const std::string folder = get_cstring(1);
  error = is_dir(folder) != 0 ? 0 : make_dir(folder);
}

int32_t entity_in_paper_space() {
  const dwgkit::Record* e = current_entity();
  return entity_walk.in_paper_space_list != 0 || (e != nullptr && e->entity.paper_space) ? 1 : 0;
}

int32_t inside_block_flag() { return staged_entity.paper_space == 0 && entity_walk.entities_section == 0 ? 1 : 0; }

void set_props_from_entity_header() {
  const dwgkit::Record* e = current_entity();
  if (e == nullptr) return;
  const dwgkit::EntityHeader& h = e->entity;
  StagedEntity& s = staged_entity;
  // A zero extrusion (a damaged entity) keeps the world plane.
  const bool world = h.rare().extrusion.x == 0 && h.rare().extrusion.y == 0 && h.rare().extrusion.z > 0;
  const bool zero = h.rare().extrusion.x == 0 && h.rare().extrusion.y == 0 && h.rare().extrusion.z == 0;
  s.ocs_active = h.rare().has_extrusion && !world && !zero && std::isfinite(h.rare().extrusion.x) &&
                         std::isfinite(h.rare().extrusion.y) && std::isfinite(h.rare().extrusion.z)
                     ? 1
                     : 0;
  if (s.ocs_active != 0) {
    s.extrusion[0] = h.rare().extrusion.x;
    s.extrusion[1] = h.rare().extrusion.y;
    s.extrusion[2] = h.rare().extrusion.z;
    // The plane's axes and the height along its normal take a unit normal;
    // some writers store it at another length.
    unit_normal(s.extrusion);
  } else {
    s.extrusion[0] = s.extrusion[1] = 0.0;
    s.extrusion[2] = 1.0;
  }
  select_entity_layer(nullptr);
  int32_t colour = h.colour == 256 ? -1 : h.colour;
  if (reader_read.caller_named != 0 || current_props.markup_layer != 0) {
    if (colour == 199) colour = 256;
    else if (colour == 197) colour = 257;
    else if (colour == 198) colour = 258;
    current_props.markup_layer = 0;
  }
  s.colour = colour;
  set_bylayer_colour(colour);
  set_current_entity_linetype(h.linetype);
  s.linetype = linetype_index_by_name("");
  s.linetype_scale = h.linetype_scale;
  s.lineweight = h.lineweight;
  if (app_names.brannix != 0 && drawing_marks.converter_origin != 0 && !e->xdata.empty()) {
    const int32_t c = converter_colour(*e);
    if (c > 0) {
      s.colour = c;
      set_bylayer_colour(c);
    }
  }
}

int32_t begin_entity_reader() {
  clear_staged_entity();
  set_props_from_entity_header();
  staged_entity.paper_space = entity_in_paper_space();
  return entity_is_skipped(staged_entity.paper_space) != 0 ? 2 : 0;
}

void end_entity_reader() {
  set_entity_pen_from_colour(-1, inside_block_flag());
  set_entity_linetype_from_entity(staged_entity.linetype);
}

void clear_entity_xdata_flags() { staged_entity.xdata_flags = 0; }
