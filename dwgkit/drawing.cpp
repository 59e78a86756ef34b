#include "dwgkit/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dwgkit/text_utils.h"
#include "dwgkit/utilities.h"

namespace dwgkit {
namespace {

bool is_model_space_name(std::string_view n) {
  return equal_ignore_case(n, "*Model_Space") || equal_ignore_case(n, "$MODEL_SPACE");
}

bool is_paper_space_name(std::string_view n) {
  return equal_ignore_case(n, "*Paper_Space") || equal_ignore_case(n, "$PAPER_SPACE");
}

}  // namespace

bool Block::is_xref() const { return (flags & (4 | 8)) != 0; }

uint32_t Drawing::add(Record&& r) {
  records.push_back(std::move(r));
  return uint32_t(records.size() - 1);
}

const Record* Drawing::find(Handle h) const {
  uint32_t i = index_of(h);
  return i == kNone ? nullptr : &records[i];
}

static_assert(HandleIndex::kAbsent == kNone);

uint32_t Drawing::index_of(Handle h) const {
  if (h == 0) return kNone;
  const uint32_t i = by_handle_.find(h);
  // A record given back keeps its slot in the index (taking it out would
  // move the slots after it), but is no longer found.
  return i != kNone && records.released(i) ? kNone : i;
}

const Record* Drawing::seek(TableKind t, Handle h) const {
  const Record* r = find(h);
  TableKind of;
  if (!r || !table_of_kind(r->kind, of) || of != t) return nullptr;
  return r;
}

const Record* Drawing::find_by_name(TableKind t, std::string_view name) const {
  const auto& map = by_name_[size_t(t)];
  auto it = map.find(upper_case(name));
  return it == map.end() ? nullptr : &records[it->second];
}

const Block* Drawing::block_by_name(std::string_view name) const {
  auto it = block_by_name_.find(upper_case(name));
  return it == block_by_name_.end() ? nullptr : &blocks[it->second];
}

const Block* Drawing::block_of_record(Handle block_record) const {
  auto it = block_by_record_.find(block_record);
  return it == block_by_record_.end() ? nullptr : &blocks[it->second];
}

const Block* Drawing::model_space() const {
  for (const Block& b : blocks)
    if (b.model_space) return &b;
  return nullptr;
}

const Block* Drawing::paper_space() const {
  for (const Block& b : blocks)
    if (b.paper_space) return &b;
  return nullptr;
}

bool Drawing::damaged() const {
  for (const Warning& w : warnings)
    if (w.kind == Warning::Kind::damage) return true;
  return false;
}

Handle Drawing::make_handle() { return next_handle_++; }

Block* Drawing::block_of_record(Handle block_record) {
  auto it = block_by_record_.find(block_record);
  return it == block_by_record_.end() ? nullptr : &blocks[it->second];
}

Handle Drawing::take_handle() {
  if (next_handle_ == 0) next_handle_ = 1;
  Handle h = make_handle();
  header.set_handle("$HANDSEED", 5, next_handle_);
  return h;
}

uint32_t Drawing::add_indexed(Record&& r) {
  if (r.handle == 0) r.handle = take_handle();
  if (by_handle_.find(r.handle) != HandleIndex::kAbsent) return kNone;
  if (r.handle >= next_handle_) {
    next_handle_ = r.handle + 1;
    header.set_handle("$HANDSEED", 5, next_handle_);
  }
  uint32_t at = add(std::move(r));
  by_handle_.insert(records[at].handle, at);
  return at;
}

bool Drawing::index_name(TableKind t, uint32_t record) {
  return by_name_[size_t(t)].emplace(upper_case(records[record].name()), record).second;
}

uint32_t Drawing::add_block(Block&& b) {
  uint32_t at = uint32_t(blocks.size());
  while (at > 0 && (blocks[at - 1].model_space || blocks[at - 1].paper_space)) --at;
  // Only the layout blocks after the new one move up: their index entries
  // follow them (a name or record of several blocks keeps the first's).
  for (uint32_t i = uint32_t(blocks.size()); i-- > at;) {
    auto by_name = block_by_name_.find(upper_case(blocks[i].name));
    if (by_name != block_by_name_.end() && by_name->second == i) ++by_name->second;
    if (blocks[i].record == kNone) continue;
    auto by_record = block_by_record_.find(records[blocks[i].record].handle);
    if (by_record != block_by_record_.end() && by_record->second == i) ++by_record->second;
  }
  Table& brt = table(TableKind::BlockRecord);
  brt.records.insert(brt.records.begin() + std::min<size_t>(at, brt.records.size()), b.record);
  blocks.insert(blocks.begin() + at, std::move(b));
  block_by_name_.emplace(upper_case(blocks[at].name), at);
  if (blocks[at].record != kNone) block_by_record_.emplace(records[blocks[at].record].handle, at);
  return at;
}

void Drawing::forget_handle(Handle h) { by_handle_.erase(h); }

void Drawing::release(uint32_t i) {
  records.release(i, [this](Record& r) {
    arena.give_back_stretch(r.reactors);
    arena.give_back_stretch(r.entity.rare_list);
    arena.give_back_stretch(r.groups);
    arena.give_back_stretch(r.xdata);
    arena.give_back_stretch(r.texts);
  });
}

void Drawing::assign_missing_handles() {
  Handle top = 0;
  for (const Record& r : records) top = std::max(top, r.handle);
  Handle seed = header.handle("$HANDSEED");
  next_handle_ = std::max(top + 1, seed);
  if (next_handle_ == 0) next_handle_ = 1;
  for (Record& r : records)
    if (r.handle == 0) r.handle = make_handle();
}

void Drawing::finish() {
  ensure_default_records();
  make_up_block_records();
  order_blocks();
  tables_as_inserts();
  assign_missing_handles();
  index_handles();

  // An entity without a layer (made up here, or a damaged one) is on layer
  // "0"; one without a line type has the line type BYLAYER.
  Handle layer0 = 0, bylayer = 0;
  for (uint32_t i : table(TableKind::Layer).records)
    if (records[i].name() == "0") layer0 = records[i].handle;
  for (uint32_t i : table(TableKind::LType).records)
    if (equal_ignore_case(records[i].name(), "BYLAYER")) bylayer = records[i].handle;

  // Owners the file left out: a table's records belong to the table, a
  // block's entities to its block record, sub-entities to their parent.
  for (const Table& t : tables) {
    if (t.control == kNone) continue;
    for (uint32_t i : t.records)
      if (records[i].owner == 0) records[i].owner = records[t.control].handle;
  }
  // One pass over each block's entities for their layers, line types,
  // owners and places in the list.
  for (const Block& b : blocks) {
    const bool owned = b.record != kNone;
    const Handle owner = owned ? records[b.record].handle : 0;
    Handle parent = 0;
    for (size_t k = 0; k < b.entities.size(); ++k) {
      Record& e = records[b.entities[k]];
      if (e.entity.layer == 0) e.entity.layer = layer0;
      if (e.entity.linetype == 0) e.entity.linetype = bylayer;
      if (!owned) continue;
      e.list_position = uint32_t(k);
      bool sub = e.kind == Kind::Vertex || e.kind == Kind::Attrib || e.kind == Kind::SeqEnd;
      if (e.owner == 0) e.owner = sub && parent ? parent : owner;
      if (e.kind == Kind::Polyline || e.kind == Kind::Insert) parent = e.handle;
      else if (!sub) parent = 0;
    }
  }
  index_names();
  resolve_header_names();
}

void Drawing::ensure_default_records() {
  auto ensure = [&](TableKind t, Kind kind, std::string_view name, auto fill) {
    for (uint32_t i : table(t).records)
      if (equal_ignore_case(records[i].name(), name)) return;
    Record r;
    r.kind = kind;
    r.type = std::string(name_of_kind(kind));
    r.add_text(2, name);
    r.add_integer(70, 0);
    fill(r);
    table(t).records.push_back(add(std::move(r)));
  };
  ensure(TableKind::LType, Kind::LType, "ByBlock", [](Record& r) { r.add_text(3, ""); r.add_integer(72, 65); r.add_integer(73, 0); r.add_real(40, 0); });
  ensure(TableKind::LType, Kind::LType, "ByLayer", [](Record& r) { r.add_text(3, ""); r.add_integer(72, 65); r.add_integer(73, 0); r.add_real(40, 0); });
  ensure(TableKind::LType, Kind::LType, "Continuous", [](Record& r) { r.add_text(3, "Solid line"); r.add_integer(72, 65); r.add_integer(73, 0); r.add_real(40, 0); });
  ensure(TableKind::Layer, Kind::Layer, "0", [](Record& r) { r.add_integer(62, 7); r.add_text(6, "Continuous"); });
}

// Every block gets a BLOCK_RECORD (R12 files have none), every BLOCK_RECORD a
// block; the spaces get their BLOCK and ENDBLK when the file gave none.
void Drawing::make_up_block_records() {
  Table& brt = table(TableKind::BlockRecord);
  std::unordered_map<std::string, uint32_t> record_by_name;
  for (uint32_t i : brt.records) record_by_name.emplace(upper_case(records[i].name()), i);
  std::unordered_map<uint32_t, size_t> block_of;
  for (size_t b = 0; b < blocks.size(); ++b) {
    Block& blk = blocks[b];
    if (blk.record == kNone) {
      auto it = record_by_name.find(upper_case(blk.name));
      if (it != record_by_name.end() && !block_of.count(it->second)) {
        blk.record = it->second;
      } else {
        Record r;
        r.kind = Kind::BlockRecord;
        r.type = "BLOCK_RECORD";
        r.add_text(2, blk.name);
        r.add_integer(70, 0);
        blk.record = add(std::move(r));
        brt.records.push_back(blk.record);
        record_by_name.emplace(upper_case(blk.name), blk.record);
      }
    }
    block_of.emplace(blk.record, b);
  }
  for (uint32_t i : brt.records) {
    if (block_of.count(i)) continue;
    Block blk;
    blk.record = i;
    blk.name = std::string(records[i].name());
    blk.purged = true;
    block_of.emplace(i, blocks.size());
    blocks.push_back(std::move(blk));
  }

  bool have_model = false, have_paper = false;
  for (Block& b : blocks) {
    b.model_space = !have_model && is_model_space_name(b.name);
    b.paper_space = !have_paper && !b.model_space && is_paper_space_name(b.name);
    have_model |= b.model_space;
    have_paper |= b.paper_space;
  }
  auto make_space = [&](const char* name, bool paper) {
    Record r;
    r.kind = Kind::BlockRecord;
    r.type = "BLOCK_RECORD";
    r.add_text(2, name);
    r.add_integer(70, 0);
    Block b;
    b.record = add(std::move(r));
    brt.records.push_back(b.record);
    b.name = name;
    b.model_space = !paper;
    b.paper_space = paper;
    blocks.push_back(std::move(b));
  };
  if (!have_model) make_space("*Model_Space", false);
  if (!have_paper) make_space("*Paper_Space", true);

  for (Block& b : blocks) {
    if (!b.model_space && !b.paper_space) {
      if (b.entities.empty() || records[b.entities.front()].kind != Kind::Block) b.purged = true;
      continue;
    }
    b.purged = false;
    if (b.entities.empty() || records[b.entities.front()].kind != Kind::Block) {
      Record r;
      r.kind = Kind::Block;
      r.type = "BLOCK";
      r.entity.paper_space = b.paper_space;
      r.add_text(2, b.name);
      r.add_integer(70, 0);
      r.add_point(10, 0, 0, 0);
      r.add_text(3, b.name);
      r.add_text(1, "");
      uint32_t at = add(std::move(r));
      b.entities.insert(b.entities.begin(), at);
    }
    if (records[b.entities.back()].kind != Kind::EndBlk) {
      Record r;
      r.kind = Kind::EndBlk;
      r.type = "ENDBLK";
      r.entity.paper_space = b.paper_space;
      uint32_t at = add(std::move(r));
      b.entities.push_back(at);
    }
  }
}

// A table entity (ACAD_TABLE) is delivered as an insert of its anonymous block
// ("*T1"), which holds the table's lines and texts: the insert's groups are
// the block name, the insertion point and the rotation from the table's
// horizontal direction.
void Drawing::tables_as_inserts() {
  for (Record& r : records) {
    if (r.kind != Kind::AcadTable) continue;
    std::string name(r.text(2));
    Point3 at = r.point(10);
    const Group* dir = r.find(11);
    double rotation = 0;
    if (dir && dir->type == ValueType::Point && (dir->point[0] != 0 || dir->point[1] != 0))
      rotation = std::atan2(dir->point[1], dir->point[0]) * 180.0 / 3.14159265358979323846;
    Record insert;
    insert.kind = Kind::Insert;
    insert.type = r.type;
    insert.handle = r.handle;
    insert.owner = r.owner;
    insert.xdictionary = r.xdictionary;
    insert.reactors = std::move(r.reactors);
    insert.skip = r.skip;
    insert.entity = r.entity;
    insert.xdata = std::move(r.xdata);
    insert.texts = r.texts;  // the extended data's texts
    insert.add_text(100, "AcDbBlockReference");
    insert.add_text(2, name);
    insert.add_point(10, at.x, at.y, at.z);
    insert.add_real(41, 1);
    insert.add_real(42, 1);
    insert.add_real(43, 1);
    insert.add_real(50, rotation);
    r = std::move(insert);
  }
}

// Model and paper space last; the block-record table in the same order.
void Drawing::order_blocks() {
  std::stable_partition(blocks.begin(), blocks.end(), [](const Block& b) { return !b.model_space && !b.paper_space; });
  if (blocks.size() >= 2 && blocks.back().model_space) std::swap(blocks[blocks.size() - 1], blocks[blocks.size() - 2]);
  Table& brt = table(TableKind::BlockRecord);
  brt.records.clear();
  for (const Block& b : blocks) brt.records.push_back(b.record);
}

void Drawing::index_handles() {
  by_handle_.clear();
  by_handle_.reserve(records.size());
  uint32_t i = 0;
  for (auto it = records.begin(); it != records.end(); ++it, ++i) {
    Record& r = *it;
    if (!by_handle_.insert(r.handle, i)) {
      Handle fresh = make_handle();
      // Both records are kept: nothing of the drawing is lost.
      notice("Handle " + handle_to_hex(r.handle) + " of a " + r.type + " is used twice; the second record gets handle " + handle_to_hex(fresh));
      r.handle = fresh;
      by_handle_.insert(r.handle, i);
    }
  }
}

// A second record of a name (case ignored) carries the skip flag: lookups by
// name give the first, and table walks pass the second over. VPORT records
// share names by design ("*ACTIVE" for each viewport of the configuration).
void Drawing::index_names() {
  for (int t = 0; t < kTableCount; ++t) {
    by_name_[t].clear();
    for (uint32_t i : tables[t].records) {
      bool first = by_name_[t].emplace(upper_case(records[i].name()), i).second;
      if (!first && TableKind(t) != TableKind::VPort) records[i].skip = true;
    }
  }
  block_by_name_.clear();
  block_by_record_.clear();
  for (uint32_t b = 0; b < blocks.size(); ++b) {
    block_by_name_.emplace(upper_case(blocks[b].name), b);
    if (blocks[b].record != kNone) block_by_record_.emplace(records[blocks[b].record].handle, b);
  }
}

// Header variables that name a table record carry the record's handle as
// "<name>#"; a variable given as a handle gets the record's name.
void Drawing::resolve_header_names() {
  struct Ref {
    const char* name;
    TableKind table;
    int16_t code;
  };
  static const Ref refs[] = {
      {"$CLAYER", TableKind::Layer, 8},      {"$CELTYPE", TableKind::LType, 6},
      {"$TEXTSTYLE", TableKind::Style, 7},   {"$DIMSTYLE", TableKind::DimStyle, 2},
      {"$DIMTXSTY", TableKind::Style, 7},    {"$UCSNAME", TableKind::Ucs, 2},
      {"$PUCSNAME", TableKind::Ucs, 2},      {"$UCSBASE", TableKind::Ucs, 2},
      {"$UCSORTHOREF", TableKind::Ucs, 2},   {"$PUCSBASE", TableKind::Ucs, 2},
      {"$PUCSORTHOREF", TableKind::Ucs, 2},  {"$DIMBLK", TableKind::BlockRecord, 1},
      {"$DIMBLK1", TableKind::BlockRecord, 1}, {"$DIMBLK2", TableKind::BlockRecord, 1},
      {"$DIMLDRBLK", TableKind::BlockRecord, 1},
  };
  for (const Ref& ref : refs) {
    const Group* g = header.find(ref.name);
    if (!g) continue;
    std::string key = std::string(ref.name) + "#";
    if (g->type == ValueType::Handle) {
      Handle h = g->handle;
      header.set_handle(key, 340, h);
      const Record* r = seek(ref.table, h);
      header.set_text(ref.name, ref.code, r ? r->name() : std::string_view{});
    } else if (g->type == ValueType::Text) {
      const Record* r = find_by_name(ref.table, header.text_of(*g));
      if (r) header.set_handle(key, 340, r->handle);
    }
  }
  // The current multi-line style: DWG names the style object, DXF its name.
  if (const Group* g = header.find("$CMLSTYLE"); g && g->type == ValueType::Handle) {
    const Handle h = g->handle;
    header.set_handle("$CMLSTYLE#", 340, h);
    const Record* style = find(h);
    header.set_text("$CMLSTYLE", 2, style && style->kind == Kind::MLineStyle ? style->text(2) : std::string_view{});
  }
}

}  // namespace dwgkit
