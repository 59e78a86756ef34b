// The entity walk: block definitions, paper space and model space, one
// object per call of dxfin_next_item, each translated into its item code and
// staged by the reader of its kind; model space optionally in the drawing's
// own draw order.
#include "dwgread/entity_walk.h"
#include "dwgread/multiline_text.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "dwgread/block_table.h"
#include "dwgread/dimensions.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/inserts.h"
#include "dwgread/kit_session.h"
#include "dwgread/multileaders.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "runtime/trace.h"

EntityWalkState entity_walk;

namespace {

EntityWalkState& w = entity_walk;

// The handles that some record's groups or extended data point at (sorted):
// an entity among them may be looked up after its turn (a leader's text, a
// viewport's clip boundary, a hatch's boundary objects), so it stays.
std::vector<dwgkit::Handle> referenced_handles;

void add_referenced_handles(const dwgkit::GroupList& list) {
  for (const dwgkit::Group& g : list)
    if (g.type == dwgkit::ValueType::Handle && g.handle != 0) referenced_handles.push_back(g.handle);
}

void collect_referenced_handles(const dwgkit::Drawing& d) {
  referenced_handles.clear();
  for (const dwgkit::Record& r : d.records) {
    // The sort tables were applied to the entity lists when the drawing was
    // opened and are not read again.
    if (r.kind == dwgkit::Kind::SortEntsTable) continue;
    add_referenced_handles(r.groups);
    if (!r.xdata.empty()) add_referenced_handles(r.xdata);
  }
  std::sort(referenced_handles.begin(), referenced_handles.end());
  referenced_handles.erase(std::unique(referenced_handles.begin(), referenced_handles.end()), referenced_handles.end());
}

bool is_referenced(dwgkit::Handle h) {
  return h != 0 && std::binary_search(referenced_handles.begin(), referenced_handles.end(), h);
}

// Model space is read once, in list order, each entity made into the store
// of the drawing before the next is read: the records behind the walk are
// given back to the kit as it goes, so that the kit's records and the store
// made of them are never both held in full. Not when the list is read out
// of turn (in draw order, or with viewports that build their clip boundaries
// from entities elsewhere in it).
void start_giving_back() {
  dwgkit::Drawing* d = kit_session.drawing.get();
  w.give_back = 0;
  if (d == nullptr || w.block == nullptr || d->records.any_released() || w.draw_order_mode != 0 ||
      list_has_clip_boundaries())
    return;
  collect_referenced_handles(*d);
  w.give_back = 1;
  w.given_back_to = w.position;
  w.keeping_sequence = false;
}

// Gives back the records of the list before the entity in the buffer (all
// of them built by now), but those looked up by handle and the sub-entities
// (vertices, attributes, sequence ends) of an entity kept.
void give_back_walked() {
  dwgkit::Drawing* d = kit_session.drawing.get();
  if (d == nullptr || w.block == nullptr || w.position == 0) return;
  const size_t upto = std::min(w.position - 1, w.block->entities.size());
  if (w.given_back_to >= upto) return;
  // The extended data of the entity before is read by now.
  close_entity_xdata();
  for (; w.given_back_to < upto; ++w.given_back_to) {
    const uint32_t at = w.block->entities[w.given_back_to];
    if (d->released(at)) continue;
    const dwgkit::Record& r = d->at(at);
    const bool sub = r.kind == dwgkit::Kind::Vertex || r.kind == dwgkit::Kind::Attrib || r.kind == dwgkit::Kind::SeqEnd;
    const bool referenced = is_referenced(r.handle);
    if (!sub) w.keeping_sequence = referenced;
    if (referenced || (sub && w.keeping_sequence)) continue;
    d->release(at);
  }
}

void count_block_done() {
  reader_progress.records = w.blocks_done + 1;
  ++w.blocks_done;
  step_import_progress();
}

// Starts walking a list: entities from..to-1 of the block.
void start_list(const dwgkit::Block* block, size_t from, size_t to) {
  w.block = block;
  w.position = from;
  w.end = to;
  w.entity = nullptr;
  collect_clip_boundaries(block, from, to);
}

// The next entity of the current list (erased records passed over) into the
// buffer; null at the list's end.
const dwgkit::Record* next_entity_in_list() {
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr || w.block == nullptr) return w.entity = nullptr;
  while (w.position < w.end && w.position < w.block->entities.size()) {
    const dwgkit::Record* r = &d->at(w.block->entities[w.position++]);
    if (r->skip) continue;
    return w.entity = r;
  }
  return w.entity = nullptr;
}

// Positions the list on the entity of the handle and reads it; false when it
// is not in the current list.
bool seek_entity(dwgkit::Handle h) {
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr || w.block == nullptr) return false;
  const uint32_t at = d->index_of(h);
  if (at == dwgkit::kNone) return false;
  const uint32_t pos = d->at(at).list_position;
  if (pos >= w.block->entities.size() || w.block->entities[pos] != at || pos >= w.end) return false;
  w.position = pos;
  return next_entity_in_list() != nullptr;
}

// A space's list without its BLOCK and ENDBLK.
void start_space_list(const dwgkit::Block* space) {
  if (space == nullptr) {
    start_list(nullptr, 0, 0);
    return;
  }
  const size_t n = space->entities.size();
  start_list(space, n > 0 ? 1 : 0, n > 1 ? n - 1 : n);
}

void open_paper_space() {
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Block* paper = d != nullptr ? d->paper_space() : nullptr;
  w.in_paper_space_list = 1;
  if (paper == nullptr || paper->entities.empty()) {
    report_kit_error(15002);
    start_list(nullptr, 0, 0);
  } else {
    start_space_list(paper);
    w.entity = &d->at(paper->entities.front());  // its BLOCK, for the block reader
  }
  count_block_done();
  w.next_block_needed = 0;
  w.fetch_pending = 1;
}

// Opens the next block definition's list; true when that was paper space.
bool open_next_block() {
  const dwgkit::Drawing* d = reader_drawing();
  for (;;) {
    w.in_paper_space_list = 0;
    if (w.blocks_done >= w.block_count - 2 || d == nullptr) {
      open_paper_space();
      return true;
    }
    w.next_block_needed = 0;
    while (w.next_header < d->blocks.size() &&
           (d->blocks[w.next_header].model_space || d->blocks[w.next_header].paper_space))
      ++w.next_header;
    if (w.next_header >= d->blocks.size()) {
      report_kit_error(1556);
      w.blocks_done = w.block_count - 2;
      continue;
    }
    const dwgkit::Block& b = d->blocks[w.next_header++];
    if (b.purged) {
      count_block_done();
      continue;
    }
    if (b.entities.empty()) {
      report_kit_error(15001);
      count_block_done();
      continue;
    }
    start_list(&b, 0, b.entities.size());
    if (next_entity_in_list() == nullptr) {
      report_kit_error(16);
      count_block_done();
      continue;
    }
    w.fetch_pending = 0;
    return false;
  }
}

void open_model_space() {
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Block* model = d != nullptr ? d->model_space() : nullptr;
  w.in_paper_space_list = 0;
  w.entities_section = 1;
  if (model == nullptr || model->entities.empty()) report_kit_error(20);
  start_space_list(model);
  reader_progress.entities_total = int32_t(w.end - w.position);
  reader_progress.entities_done = 0;
  count_block_done();
  w.next_block_needed = 0;
  w.fetch_pending = 1;
  FLAG_RESET_QA_ATTRIBS();
  if (dxfin_settings.draw_order != 0 && drawing_marks.draw_order != 0) {
    w.draw_order_mode = 1;
    w.draw_order_next = 0;
    w.draw_order_saved = 0;
    w.unnumbered_pass = 0;
  }
  start_giving_back();
  if (xref_translation_active() == 0) FLAG_IN_ENTITIES_SECTION();
}

// Draw order: whether the entity in the buffer is taken now. The list ended
// with a position saved: back to the saved entity first.
bool apply_draw_order(bool ended) {
  if (ended) {
    w.draw_order_saved = 0;
    if (!seek_entity(w.saved_entity)) {
      ctrace_printf("0 failed ?? why adSeekEntity\n");
      return false;
    }
  }
  for (;;) {
    if (w.entity == nullptr) return false;
    const int32_t m = get_draw_order_number(*w.entity);
    if (w.unnumbered_pass != 0) return m == 0;
    const int32_t n = w.draw_order_next;
    if (m == n + 1) {
      w.draw_order_next = m;
      return true;
    }
    if (m <= n) return false;
    if (w.draw_order_saved != 0) {
      w.draw_order_saved = 0;
      if (!seek_entity(w.saved_entity)) {
        ctrace_printf("1 failed ?? why adSeekEntity\n");
        return false;
      }
      continue;
    }
    w.saved_entity = w.entity->handle;
    w.draw_order_next = n + 1;
    w.draw_order_saved = 1;
    // A gap in the numbers: back to the saved entity at the list's end.
    if (!seek_to_id_d_o(n + 1)) return false;
    return true;
  }
}

}  // namespace

bool seek_walk_entity(dwgkit::Handle h) { return seek_entity(h); }

void reset_entity_walk() {
  entity_walk = EntityWalkState{};
  std::vector<dwgkit::Handle>().swap(referenced_handles);
  entity_walk.explode_requested = reader_read.explode;
  clear_polyline_carry_over();
  polyline_state = PolylineState{};
  clear_multileader_parts();
  // The colours a stand-alone ATTDEF takes from "the last INSERT" are those
  // of this drawing's INSERTs: an INSERT of the drawing read before leaves
  // none behind.
  staged_insert = StagedInsert{};
}

int32_t start_block_headers() {
  const dwgkit::Drawing* d = reader_drawing();
  w.next_header = 0;
  w.blocks_done = 0;
  w.next_block_needed = 1;
  w.fetch_pending = 1;
  w.block = nullptr;
  w.entity = nullptr;
  if (d == nullptr || d->blocks.empty()) {
    w.block_count = 0;
    w.blocks_done = -1;
    return -1;
  }
  w.block_count = int32_t(d->blocks.size());
  reader_progress.records_total = w.block_count;
  return 0;
}

void next_block_definition(int32_t& status) {
  status = read_block_table();
  if (status == 0) status = start_block_headers();
}

void clear_block_base() { w.block_base[0] = w.block_base[1] = w.block_base[2] = 0.0; }

int32_t get_current_itype() { return w.item; }

int32_t take_synthetic_endblk_flag() {
  const int32_t flag = w.synthetic_end;
  w.synthetic_end = 0;
  return flag;
}

const dwgkit::Record* read_next_entity() { return next_entity_in_list(); }

size_t count_following(dwgkit::Kind kind) {
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr || w.block == nullptr || w.entity == nullptr || w.entity->kind != kind) return 0;
  size_t n = 1;
  for (size_t i = w.position; i < w.end && i < w.block->entities.size(); ++i) {
    const dwgkit::Record& r = d->at(w.block->entities[i]);
    if (r.skip) continue;
    if (r.kind != kind) break;
    ++n;
  }
  return n;
}

int32_t get_draw_order_number(const dwgkit::Record& e) {
  bool in_app = false;
  for (const dwgkit::Group& g : e.xdata) {
    if (g.code == 1001) {
      if (in_app) return 0;
      in_app = strcasecmp(std::string(e.text_of(g)).c_str(), "D_O") == 0;
    } else if (in_app && g.code == 1071) {
      return int32_t(dwgkit::group_integer(g));
    }
  }
  return 0;
}

bool seek_to_id_d_o(int32_t number) {
  while (const dwgkit::Record* r = next_entity_in_list()) {
    if (get_draw_order_number(*r) == number) return true;
  }
  ctrace_printf("Should not happen in seek_to_id_d_o ?? adenhd->enttype == ITYPE_ENDSEC\n");
  return false;
}

int32_t kit_type_to_itype(dwgkit::Kind kind) {
  using dwgkit::Kind;
  switch (kind) {
    case Kind::Line:
    case Kind::Line3d: return ITYPE_LINE;
    case Kind::Point: return ITYPE_POINT;
    case Kind::Circle: return read_circle() == 2 ? 0 : ITYPE_CIRCLE;
    case Kind::Shape: read_shape(); return 0;
    case Kind::Ellipse:
      if (w.entity != nullptr && ellipse_is_a_line(*w.entity)) return ITYPE_LINE;
      return read_ellipse() == 2 ? 0 : ITYPE_ELLIPSE;
    case Kind::Spline: return ITYPE_SPLINE;
    case Kind::Text: return ITYPE_SYMBOL;
    case Kind::Arc: return read_arc() == 2 ? 0 : ITYPE_ARC;
    case Kind::Trace: return ITYPE_TRACE;
    case Kind::Solid: return ITYPE_SOLID;
    case Kind::Block: return ITYPE_BLOCK;
    case Kind::EndBlk:
      w.next_block_needed = 1;
      count_block_done();
      return ITYPE_ENDBLK;
    case Kind::Insert: return ITYPE_INSERT;
    case Kind::AttDef: return ITYPE_ATTDEF;
    case Kind::Attrib:
    case Kind::SeqEnd:
    case Kind::Vertex:
    case Kind::Ray:
    case Kind::XLine:
    case Kind::ArcAlignedText: return 0;
    case Kind::Polyline: return read_polyline_header();
    case Kind::Face3d: return ITYPE_3DFACE;
    case Kind::Mesh: return read_mesh();
    case Kind::Dimension: return ITYPE_DIMENSION;
    case Kind::Viewport:
      return xref_translation_active() != 0 || markup_import_active() != 0 ? 0 : ITYPE_VIEWPORT;
    case Kind::MText: return ITYPE_MTEXT;
    case Kind::Leader: return read_leader() == 2 ? 0 : ITYPE_LEADER;
    case Kind::Tolerance: return read_tolerance() == 2 ? 0 : ITYPE_TOLERANCE;
    case Kind::MLine: return ITYPE_MLINE;
    case Kind::LwPolyline: return ITYPE_LWPOLYLINE;
    case Kind::Hatch: return ITYPE_HATCH;
    case Kind::Ole2Frame: read_ole2frame(); return 0;
    case Kind::Image:
      if (reader_read.converter_flag == 0) read_image();
      return 0;
    case Kind::Wipeout: return ITYPE_WIPEOUT;
    case Kind::RText: return ITYPE_RTEXT;
    case Kind::MultiLeader: return start_multileader();
    default:
      ctrace_printf("unknown? adenhd->enttype==%d\n", int32_t(kind));
      return 0;
  }
}

int32_t next_kit_entity(int32_t& item) {
  if (polyline_state.pieces_pending != 0) {
    item = polyline_state.pieces_pending == 2 ? ITYPE_POLYLINE_ARC : ITYPE_2DPOLYLINE;
    return 1;
  }
  if (multileader_parts_pending() != 0) {
    item = next_multileader_part();
    if (item != 0) return 1;
  }
  if (w.mline_element > 0 && w.mline_element < w.mline_elements) {
    item = ITYPE_MLINE;
    return 1;
  }
  if (w.next_block_needed != 0 && open_next_block()) {
    w.paper_space_opened = 1;
    item = ITYPE_BLOCK;
    return 1;
  }
  item = 0;
  for (;;) {
    bool ended = false;
    if (w.fetch_pending != 0 && next_entity_in_list() == nullptr) {
      if (w.blocks_done == w.block_count - 1) {
        open_model_space();
        item = ITYPE_ENDBLK;
        w.synthetic_end = 1;
        return 1;
      }
      if (w.blocks_done >= w.block_count) {
        item = ITYPE_ENDSEC;
        if (w.draw_order_mode == 0) return 1;
        if (w.draw_order_saved == 0) {
          if (w.unnumbered_pass != 0) return 1;
          // The entities without a draw-order number follow the numbered ones.
          w.unnumbered_pass = 1;
          start_space_list(w.block);
          item = 0;
          continue;
        }
        ended = true;
      } else {
        ctrace_printf("*ERROR*: NULLID should not happen!\n");
        item = ITYPE_ENDBLK;
        w.next_block_needed = 1;
        count_block_done();
        return 1;
      }
    }
    w.fetch_pending = 1;
    if (w.entities_section != 0 && !ended) step_entity_progress();
    if (w.draw_order_mode != 0 && w.entities_section != 0 && !apply_draw_order(ended)) {
      // Not taken now: the caller reads on (the walk ends after the
      // entities without a number).
      item = 0;
      return 1;
    }
    if (w.entity == nullptr) continue;
    if (w.give_back != 0) give_back_walked();
    // A viewport's clip boundary is built with its viewport, not again in
    // its own place in the list.
    if (built_with_its_viewport(*w.entity)) continue;
    item = kit_type_to_itype(w.entity->kind);
    if (item != 0) return 1;
  }
}

void dxfin_next_item(int32_t& item, int32_t& block_slot, int32_t& error) {
  error = 0;
  if (reader_drawing() == nullptr) {
    item = ITYPE_EOF;
    error = 1;
    return;
  }
  if (w.block_count == 0 && start_block_headers() != 0) {
    item = ITYPE_ENDSEC;
    return;
  }
  if (polyline_state.pieces_pending == 0) clear_polyline_carry_over();
  for (;;) {
    int32_t code = 0;
    next_kit_entity(code);
    ++w.entities_fetched;
    step_import_progress();
    item = code;
    w.item = code;
    if (take_multileader_part(block_slot) != 0) return;
    int32_t r = 0;
    switch (code) {
      case ITYPE_POINT: r = read_point(); break;
      case ITYPE_LINE: r = read_line(); break;
      case ITYPE_SYMBOL: r = dxfin_read_text(); break;
      case ITYPE_3DFACE:
      case ITYPE_SOLID: r = read_face(code); break;
      case ITYPE_ATTDEF: r = read_attdef(error); break;
      case ITYPE_TRACE: r = read_trace(); break;
      case ITYPE_RTEXT: r = dxfin_read_rtext(); break;
      case ITYPE_MTEXT: r = read_mtext(); break;
      case ITYPE_SYMFNAME:
      case ITYPE_CIRCLE:
      case ITYPE_ARC:
      case ITYPE_LEADER:
      case ITYPE_VIEWPORT:
      case ITYPE_ELLIPSE:
      case ITYPE_3DPOLYLINE:
      case ITYPE_ENDSEC: break;
      case ITYPE_DIMENSION:
        r = read_dimension(block_slot, error);
        if (r != 2) item = r;
        break;
      case ITYPE_2DPOLYLINE:
        item = ITYPE_LWPOLYLINE;
        r = read_2d_polyline();
        if (r == ITYPE_HATCH || r == ITYPE_TRACE) item = r;
        break;
      case ITYPE_LWPOLYLINE:
        polyline_state.solid_mark = 0;
        r = read_lwpolyline();
        if (r == ITYPE_HATCH) polyline_state.solid_mark = 1;
        if (r == ITYPE_HATCH || r == ITYPE_TRACE) item = r;
        break;
      case ITYPE_POLYGON_MESH: setup_polygon_mesh(error); break;
      case ITYPE_POLYFACE_MESH:
        setup_polyface_mesh(error);
        if (error != 0) {
          ctrace_printf("polyface mesh skipped: no memory for its vertices\n");
          error = 0;
          r = 2;
        }
        break;
      case ITYPE_INSERT: {
        const int32_t frozen = dxfin_settings.dont_trans_frozen_ents;
        dxfin_settings.dont_trans_frozen_ents = 0;
        r = read_insert(block_slot, error);
        dxfin_settings.dont_trans_frozen_ents = frozen;
        if (r == -3) r = 2;
        if (r != 2) {
          const int32_t kind = block_table_kind(block_slot);
          if (kind == -5 || kind == -6) item = ITYPE_XREF_TRANSLATED_TO_SUBD;
        }
        break;
      }
      case ITYPE_BLOCK: {
        int32_t status = 0;
        r = read_block_start(block_slot, status);
        if (r == 2 || r == -4) {
          r = 2;
          if (w.paper_space_opened == 0) {
            w.next_block_needed = 1;
            count_block_done();
          } else {
            // A paper space that is skipped goes with all its entities
            // (they belong to no layout); its closing ENDBLK is skipped too.
            w.position = w.end;
          }
        } else {
          w.paper_space_opened = 0;
        }
        break;
      }
      case ITYPE_ENDBLK:
        clear_block_base();
        if (w.paper_space_opened != 0) r = 2;
        break;
      case ITYPE_BSPLINE_CURVE:
      case ITYPE_THICK_BSPLINE:
        r = read_spline_fit_polyline();
        if (r != 2 && (polyline_state.constant_width_mark != 0 || polyline_state.varying_width_mark != 0))
          item = ITYPE_THICK_BSPLINE;
        clear_polyline_carry_over();
        break;
      case ITYPE_HATCH:
        r = read_hatch();
        if (r == -1) {
          if (w.explode_requested != 0) {
            r = 2;
          } else {
            w.explode_requested = 1;
            if (xref_translation_active() == 0 && markup_import_active() == 0) discard_open_layout();
            item = ITYPE_ACIS_TO_EXPLODE;
            r = 0;
          }
        }
        break;
      case ITYPE_MLINE:
        // Read at once: no explode is needed for it.
        clear_polyline_carry_over();
        r = read_mline();
        // Its fill comes as a solid hatch.
        if (r == ITYPE_HATCH) {
          polyline_state.solid_mark = 1;
          item = r;
        }
        break;
      case ITYPE_SPLINE:
        r = read_spline();
        if (r != 2 && (polyline_state.spline_as_polyline != 0 || polyline_state.spline_as_polyline_fit != 0))
          item = ITYPE_LWPOLYLINE;
        break;
      case ITYPE_3DSOLID:
      case ITYPE_BODY:
      case ITYPE_REGION:
        item = ITYPE_ACIS_TO_EXPLODE;
        if (xref_translation_active() == 0 && markup_import_active() == 0) discard_open_layout();
        break;
      case ITYPE_WIPEOUT: r = read_wipeout(); break;
      case ITYPE_POLYLINE_ARC: read_polyline_arc_segment(); break;
      default: r = 2; break;  // TOLERANCE (built already), nothing
    }
    if (r != 2) {
      w.item = item;
      return;
    }
  }
}

int32_t current_block_is_dimension_block() {
  const dwgkit::Block* b = current_block();
  return b != nullptr && b->name.size() >= 2 && b->name[0] == '*' &&
                 (b->name[1] == 'D' || b->name[1] == 'd' || b->name[1] == 'T' || b->name[1] == 't')
             ? 1
             : 0;
}
