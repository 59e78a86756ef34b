// The INSERT reader: stages an insert (point, scales, rotation, array and
// attributes mark) for the import's insert builders, finds or adds its block
// in the block table, draws the converter's clip boundary as a frame and
// recognises the viewer's own information blocks.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <new>

#include "dwgread/block_table.h"
#include "dwgread/layouts.h"
#include "dwgread/xrefs.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/inserts.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "dwgread/vertex_buffer.h"
#include "dwgread/viewer_data_format.h"
#include "graphics/upcalls.h"
#include "runtime/trace.h"

StagedInsert staged_insert;
InfoXdata info_xdata;

namespace {

// A scale factor larger than this is treated like one that is not finite and is replaced in
// read_insert.
constexpr double kHugeScale = 1e20;

// The values save_insert_state puts aside.
struct SavedInsertState {
  double rotation = 0, about_x = 0, about_y = 0;
  int32_t ocs_active = 0;
  int32_t colour = -1;
  double ocs_angles[3] = {0, 0, 0};
};
// One slot, not a stack: a second save before the restore overwrites the first.
SavedInsertState saved_state;

// The ATTRIB in the buffer: tag and value; false when the entity is none.
bool next_info_attrib(std::string& tag, std::string& value) {
  const dwgkit::Record* e = current_entity();
  // The buffer is not advanced here; the caller steps with read_next_entity. On false, tag and
  // value keep their earlier contents.
  if (e == nullptr || e->kind != dwgkit::Kind::Attrib) return false;
  tag = std::string(e->text(2));
  value = std::string(e->text(1));
  return true;
}

// Works in two passes over the attributes after the insert: the heading ones up to NUM_FIELDS,
// then one attribute for each field name. It moves the entity walk forward as it goes.
void read_info_xdata_block() {
  free_info_xdata();
  std::string tag, value;
  // Stays -1 when no NUM_FIELDS attribute turns up, and then the loop over the names does not run.
  int32_t count = -1;
  read_next_entity();
  while (next_info_attrib(tag, value)) {
    // Stepping before the tag is examined means that the break at NUM_FIELDS leaves the first
    // field name in the buffer already. The tag and value in hand are copies and outlast the step.
    read_next_entity();
    if (strcasecmp(tag.c_str(), "APPNAME") == 0) {
      info_xdata.app_name = value;
    } else if (strcasecmp(tag.c_str(), "FORMAT") == 0) {
      int32_t format = 0;
      // The number is looked for after the first ten characters: "version = 7" gives 7, while a
      // value of ten characters or fewer leaves the format at 0.
      if (value.size() > 10 && std::sscanf(value.c_str() + 10, "%d", &format) == 1) info_xdata.format = format;
    } else if (strcasecmp(tag.c_str(), "NUM_FIELDS") == 0) {
      if (std::sscanf(value.c_str(), "%d", &count) != 1) count = 0;
      break;
    }
  }
  // The field names follow, one attribute each; the count is bounded by the
  // attributes present before anything is kept.
  for (int32_t i = 0; i < count && i < 65536; ++i) {
    if (next_info_attrib(tag, value)) {
      info_xdata.fields.push_back(value.substr(0, 255));
      read_next_entity();
    } else {
      // No step here: the entity that is no attribute stays in the buffer for the walk, and the
      // remaining passes come this way too. With a count of 3 and two names, i is 2 and the third
      // becomes "Field 2".
      info_xdata.fields.push_back("Field " + std::to_string(i));
    }
  }
  const dwgkit::Drawing* d = reader_drawing();
  if (d != nullptr && !info_xdata.app_name.empty()) {
    const dwgkit::Record* app = d->find_by_name(dwgkit::TableKind::AppId, info_xdata.app_name);
    // The handle stays 0 when the drawing does not register the application or its record is
    // marked to be skipped.
    if (app != nullptr && !app->skip) info_xdata.app_handle = app->handle;
  }
}

// The xdata of the converter's application: the position after its 1001
// group, or xdata.size() when the entity has none.
size_t brannix_xdata_start(const dwgkit::Record& e) {
  for (size_t i = 0; i < e.xdata.size(); ++i) {
    const dwgkit::Group& g = e.xdata[i];
    // When the 1001 group is the last one, i + 1 equals xdata.size(), so the caller's loop ends at
    // once, just as when the application is absent.
    if (g.code == 1001 && strcasecmp(std::string(e.text_of(g)).c_str(), "BRANNIX") == 0) return i + 1;
  }
  return e.xdata.size();
}

bool read_pair(const std::string& text, double& x, double& y) {
  // sscanf also accepts "inf" and "nan" for %lf, hence the finite test besides the count of two
  // numbers.
  return std::sscanf(text.c_str(), "%lf,%lf", &x, &y) == 2 && std::isfinite(x) && std::isfinite(y);
}

}  // namespace

void free_info_xdata() { info_xdata = InfoXdata{}; }

bool is_info_block(const std::string& name) {
  return strcasecmp(name.c_str(), viewer_data::kMarkupEditsBlock) == 0 || strcasecmp(name.c_str(), viewer_data::kQaAttribsBlock) == 0 ||
         strcasecmp(name.c_str(), viewer_data::kMeasureEditsBlock) == 0;
}

// On true the insert's attributes have been read past, so the caller must skip the insert and no
// longer use its record.
bool check_info_xdata_block(const std::string& name) {
  if (strcasecmp(name.c_str(), viewer_data::kXdataInfoBlock) != 0) return false;
  read_info_xdata_block();
  return true;
}

int32_t build_closed_frame(const std::vector<std::pair<double, double>>& points) {
  vertex_buffer_free();
  vertex_buffer_count() = 0;
  // The loop runs once more than there are points, and the last pass takes point 0 again: four
  // corners give the vertices 0, 1, 2, 3, 0. The second condition keeps an empty list from
  // reaching points[0].
  for (size_t i = 0; i <= points.size() && !points.empty(); ++i) {
    if (vertex_buffer_reserve() == 0) {
      vertex_buffer_free();
      return -1;
    }
    const auto& p = points[i < points.size() ? i : 0];
    BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()++];
    v = BufferVertex{};
    v.x = p.first;
    v.y = p.second;
  }
  int32_t linetype = 0;
  set_entity_linetype(linetype);
  // The frame is one plain polyline over the whole buffer: the cursor, fit
  // and width marks that an earlier polyline left do not apply to it.
  const PolylineState kept = polyline_state;
  polyline_state.spline_mark = polyline_state.plain_width_mark = 0;
  vertex_buffer_cursor() = 0;
  int32_t kind = 6, flag = 1, status = 0;
  DXFIN_LWPOLYLINE(kind, flag, status);
  // The marks go back whatever status the builder gave, so a failed frame does not disturb them
  // either.
  polyline_state = kept;
  vertex_buffer_free();
  return status;
}

// First looks for the "XCLIP=n" string among the application's groups, then gathers up to n "x,y"
// strings after it. The vertices are left in the shared buffer for add_xclip_frame, which must run
// before anything else fills that buffer.
int32_t read_xclip() {
  const dwgkit::Record* e = current_entity();
  if (app_names.brannix == 0 || e == nullptr) return 0;
  size_t i = brannix_xdata_start(*e);
  int32_t n = 0;
  for (; i < e->xdata.size(); ++i) {
    const dwgkit::Group& g = e->xdata[i];
    // Another 1001 group starts the data of a different application, whose strings must not be
    // taken for a clip boundary.
    if (g.code == 1001) return 0;
    if (g.code != 1000) continue;
    const std::string text(e->text_of(g));
    if (text.size() >= 6 && strncasecmp(text.c_str(), "XCLIP=", 6) == 0) {
      if (std::sscanf(text.c_str() + 6, "%d", &n) != 1) n = 0;
      ++i;
      break;
    }
  }
  if (n <= 0) return 0;
  const bool rectangle = n == 2;
  // The vertices present bound the count before anything is allocated.
  std::vector<std::pair<double, double>> read;
  for (; i < e->xdata.size() && int32_t(read.size()) < n; ++i) {
    const dwgkit::Group& g = e->xdata[i];
    if (g.code == 1001) break;
    double x = 0, y = 0;
    // A string that is no finite pair is passed over and does not count towards n, so the result
    // can be smaller than the number announced.
    if (g.code == 1000 && read_pair(std::string(e->text_of(g)), x, y)) read.emplace_back(x, y);
  }
  if (rectangle) {
    if (read.size() < 2) return 0;
    // These are copies, not references, because read is replaced two lines further on.
    const auto [x0, y0] = read[0];
    const auto [x1, y1] = read[1];
    // Two opposite corners become four in order round the rectangle: (0,0) and (4,3) give (0,0),
    // (0,3), (4,3), (4,0).
    read = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  }
  vertex_buffer_free();
  vertex_buffer_count() = 0;
  for (const auto& [x, y] : read) {
    if (vertex_buffer_reserve() == 0) {
      vertex_buffer_free();
      return 0;
    }
    BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()++];
    v = BufferVertex{};
    v.x = x;
    v.y = y;
  }
  return int32_t(read.size());
}

int32_t add_xclip_frame(int32_t n) {
  std::vector<std::pair<double, double>> points;
  // The points are copied out first, since build_closed_frame frees and refills the same buffer.
  for (int32_t i = 0; i < n && i < vertex_buffer_count(); ++i)
    points.emplace_back(vertex_buffer_data()[i].x, vertex_buffer_data()[i].y);
  vertex_buffer_free();
  // Any result but 0 means no frame, and read_insert then leaves its clip mark at 0.
  if (points.size() < 2) return 1;
  const CurrentProps noted = current_props;
  select_reader_layer(find_or_add_layer("XCLIP_FRAMES", "CONTINUOUS", 7, 0));
  set_entity_pen_from_colour(-1, inside_block_flag());
  const int32_t status = build_closed_frame(points);
  // Just the layer is put back. The pen and line type stay as the frame set them, so the caller
  // has to set the entity's properties again, as read_insert does.
  current_props.layer = noted.layer;
  current_props.layer_index = noted.layer_index;
  current_props.layer_name = noted.layer_name;
  return status;
}

void save_insert_state() {
  saved_state.rotation = staged_insert.rotation;
  saved_state.about_x = staged_insert.about_x;
  saved_state.about_y = staged_insert.about_y;
  saved_state.ocs_active = staged_entity.ocs_active;
  saved_state.colour = get_staged_colour();
  for (int k = 0; k < 3; ++k) saved_state.ocs_angles[k] = staged_entity.ocs_angles[k];
}

void restore_insert_state() {
  staged_insert.rotation = saved_state.rotation;
  staged_insert.about_x = saved_state.about_x;
  staged_insert.about_y = saved_state.about_y;
  staged_entity.ocs_active = saved_state.ocs_active;
  set_bylayer_colour(saved_state.colour);
  for (int k = 0; k < 3; ++k) staged_entity.ocs_angles[k] = saved_state.ocs_angles[k];
}

// Stages the raw values first, then drops inserts by name, and converts to world coordinates and
// touches the block table after that, so an insert skipped by name adds no block. block_slot is
// written once the block is found; on earlier returns it keeps the caller's value.
int32_t read_insert(int32_t& block_slot, int32_t& error) {
  error = 0;
  StagedInsert& s = staged_insert;
  s = StagedInsert{};
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  const int32_t points = read_xclip();
  if (points > 0) {
    s.clip = add_xclip_frame(points) == 0 ? 1 : 0;
    // Drawing the frame changed the current layer, pen and line type; the insert's own are taken
    // from its header again.
    set_props_from_entity_header();
  }

  // The insertion point in world coordinates, less the block base offset.
  const dwgkit::Point3 at = e.point(10);
  double p[3] = {at.x, at.y, at.z};
  s.scale[0] = e.real(41, 1.0);
  s.scale[1] = e.real(42, 1.0);
  s.scale[2] = e.real(43, 1.0);
  s.column_spacing = e.real(44, 0.0);
  s.row_spacing = e.real(45, 0.0);
  // The counts pass through a signed 16-bit value: 65535 becomes -1.
  s.columns = int32_t(int16_t(e.integer(70, 1)));
  s.rows = int32_t(int16_t(e.integer(71, 1)));
  const double rotation = e.real(50, 0.0);
  s.attributes_follow = e.integer(66, 0) != 0 ? 1 : 0;

  std::string name = strip_name_escapes(std::string(e.text(2)));
  const dwgkit::Drawing* d = reader_drawing();
  // The lookup uses the name as stored, while the block table below gets the name without escapes.
  // A block that is not found is reported, but the read goes on with handle 0.
  const dwgkit::Block* kit_block = d != nullptr ? d->block_by_name(e.text(2)) : nullptr;
  dwgkit::Handle block_handle = 0;
  if (kit_block == nullptr || kit_block->record == dwgkit::kNone)
    report_kit_error(6361);
  else
    block_handle = d->at(kit_block->record).handle;

  if (dxfin_settings.paper_space_entities == 0 && paper_space_name(name)) return 2;
  if (markup_import_active() != 0 && is_info_block(name)) return 2;
  // This test comes last of the three because it moves the walk past the insert's attributes; e is
  // not used again after it answers true.
  if (drawing_marks.mosk5 != 0 && check_info_xdata_block(name)) return 2;

  s.viewer_data = check_entity_xdata();
  // X is repaired before Y and Z, which fall back on it: scales of NaN, 1e30 and 2 become 1, 1 and
  // 2.
  if (!std::isfinite(s.scale[0]) || std::fabs(s.scale[0]) > kHugeScale) s.scale[0] = 1.0;
  for (int k = 1; k < 3; ++k)
    if (!std::isfinite(s.scale[k]) || std::fabs(s.scale[k]) > kHugeScale) s.scale[k] = s.scale[0];

  StagedEntity& se = staged_entity;
  if (se.ocs_active != 0) {
    // Goes in as the insert's rotation and comes back as the angle that is staged. When the call
    // answers 0 the extrusion mark is cleared, but the angle and the converted point are still
    // used.
    double about_z = rotation;
    if (ocs_arc_to_wcs(se.extrusion, rotation, s.about_x, s.about_y, about_z, se.z_angle, se.x_angle) == 0)
      se.ocs_active = 0;
    s.rotation = about_z;
    ocs_to_wcs_point(se.extrusion, p);
  } else {
    s.rotation = rotation;
  }
  for (int k = 0; k < 3; ++k) s.point[k] = p[k] - entity_walk.block_base[k];

  if (name.empty()) return 2;
  int32_t added = 0;
  const int32_t index = find_or_add_insert_block(name, block_handle, error, added);
  if (index < 0) return 2;
  s.block = block_slot = index;
  BlockRecord& b = block_table()[size_t(index)];
  if (b.state == kBlockEmpty) {
    // An empty block draws nothing by itself, so its insert is kept just for the attributes that
    // follow.
    if (s.attributes_follow == 0) return -3;
    s.empty_block = 1;
  }
  const bool xref = (b.flags & 4) != 0 || (kit_block != nullptr && kit_block->is_xref());
  if (xref) {
    if (dxfin_settings.trans_xrefs == 0) return 2;
    const int32_t state = xref_insert_state(index);
    if (state == 4 || state == 2) return 2;
    // The xref drawing's insertion base lands on the insertion point.
    double base[3];
    xref_insertion_base(index, base);
    // Adding block_base undoes the subtraction made above. With point 100, block base 5, scale 2
    // and xref base 10, the staged 95 becomes 95 + 5 - 20 = 80, and the scaled base of 20 then
    // lands on 100.
    for (int k = 0; k < 3; ++k) s.point[k] += entity_walk.block_base[k] - s.scale[k] * base[k];
  }

  // What the attributes that follow take from the insert.
  const std::vector<ReaderLayer>& layers = reader_layers();
  const int32_t li = current_props.layer_index;
  // An index outside the table gives no layer: not frozen, colour 7.
  const ReaderLayer* layer = li >= 0 && size_t(li) < layers.size() ? &layers[size_t(li)] : nullptr;
  // Frozen counts when bit 4 is set and bit 1 is clear: state 4 gives 1, state 5 gives 0.
  s.attrib_layer_frozen = layer != nullptr && (layer->state & 1) == 0 && (layer->state & 4) != 0 ? 1 : 0;
  s.attrib_layer_colour = layer != nullptr ? layer->colour : 7;
  // -1 stands for by layer and is resolved here, so the attributes receive a definite colour.
  s.attrib_colour = get_staged_colour() == -1 ? s.attrib_layer_colour : get_staged_colour();
  s.attrib_layer_name = current_props.layer_name;
  s.attrib_layer = current_props.layer;
  s.attrib_layer_index = li;
  set_entity_pen_from_colour(-1, inside_block_flag());
  set_entity_linetype_from_entity(se.linetype);
  return 1;
}

void dxfin_get_insert(double* insert, double& rotation, double& about_x, double& about_y, int32_t& columns,
                      int32_t& rows, int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight,
                      int32_t& flags, int32_t& status) {
  const StagedInsert& s = staged_insert;
  status = 0;
  for (int k = 0; k < 3; ++k) {
    insert[k] = s.point[k];
    insert[3 + k] = s.scale[k];
  }
  insert[6] = s.column_spacing;
  insert[7] = s.row_spacing;
  rotation = s.rotation;
  about_x = s.about_x;
  about_y = s.about_y;
  columns = s.columns;
  rows = s.rows;
  get_entity_props(layer, pen, linetype, lineweight);
  int32_t follow = s.attributes_follow;
  if (follow != 0) {
    // Leaves the first attribute in the buffer for the caller. Call this once for each insert: the
    // staged mark is not cleared, so a second call would step one entity further.
    const dwgkit::Record* next = read_next_entity();
    step_entity_progress();
    if (next == nullptr || next->kind == dwgkit::Kind::SeqEnd) follow = 0;
  }
  // Attributes, viewer data and a clip frame together give 1 + 32 + 64 = 97.
  flags = follow + 32 * s.viewer_data + 64 * s.clip;
}
