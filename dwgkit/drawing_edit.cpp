// The writer's operations on a finished drawing: table records, blocks and
// entity lists, kept indexed as they change.
#include <algorithm>

#include "dwgkit/text_utils.h"
#include "dwgkit/write_checks.h"
#include "dwgkit/writer.h"

namespace dwgkit {
namespace {

WriteStatus fail(WriteError e, std::string message) {
  WriteStatus s;
  s.error = e;
  s.message = std::move(message);
  return s;
}

bool is_sub_entity(Kind k) { return k == Kind::Vertex || k == Kind::Attrib || k == Kind::SeqEnd; }

// Table controls count their records (70).
void count_records(Drawing& d, TableKind t) {
  const Table& table = d.table(t);
  if (table.control == kNone) return;
  set_integer(d.at(table.control), 70, int64_t(table.records.size()));
}

}  // namespace

std::string_view write_error_text(int32_t error) {
  switch (WriteError(error)) {
    case WriteError::None: return "No error";
    case WriteError::BadName: return "The name cannot be used in a table";
    case WriteError::NameInUse: return "A record of that name exists";
    case WriteError::NoSuchRecord: return "No record has that handle";
    case WriteError::WrongKind: return "The record is of another kind";
    case WriteError::BadValue: return "A value does not fit an AutoCAD 2000 drawing";
    case WriteError::UnknownHandle: return "A reference names no record";
    case WriteError::CannotCreate: return "The file cannot be created";
    case WriteError::WriteFailed: return "The file could not be written";
    case WriteError::NotWritable: return "The DWG form does not write this kind";
  }
  return "Error number out of range";
}

std::string clean_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0) break;
    if (u < 0x20) {
      out += '^';
      out += char(u + '@');
    } else {
      out += c;
    }
  }
  return out;
}

void clean_texts(Record& r) {
  auto needs = [&](const Group& g) {
    if (g.type != ValueType::Text) return false;
    for (char c : r.text_of(g))
      if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
  };
  bool any = false;
  for (const Group& g : r.groups) any |= needs(g);
  for (const Group& g : r.xdata) any |= needs(g);
  if (!any) return;
  std::string pool;
  auto redo = [&](GroupList& list) {
    for (Group& g : list) {
      if (g.type != ValueType::Text && g.type != ValueType::Binary) continue;
      std::string value(r.text_of(g));
      if (g.type == ValueType::Text) value = clean_text(value);
      g.text.offset = uint32_t(pool.size());
      g.text.length = uint32_t(value.size());
      pool += value;
    }
  };
  redo(r.groups);
  redo(r.xdata);
  r.texts.assign(pool);
}

WriteStatus add_table_record(Drawing& d, Record&& r, Handle* handle) {
  TableKind t;
  if (!table_of_kind(r.kind, t)) return fail(WriteError::WrongKind, "A " + r.type + " is no table record");
  // The name is judged as given: a control character in it is refused, not cleaned.
  std::string fault = table_name_fault(r.name(), t);
  if (!fault.empty()) return fail(WriteError::BadName, r.type + " \"" + std::string(r.name()) + "\" group 2: " + fault);
  if (t != TableKind::VPort && d.find_by_name(t, r.name()))
    return fail(WriteError::NameInUse, r.type + " \"" + std::string(r.name()) + "\" group 2: the name is in use");
  clean_texts(r);
  const Table& table = d.table(t);
  if (table.control != kNone) r.owner = d.at(table.control).handle;
  const uint32_t at = d.add_indexed(std::move(r));
  if (at == kNone) return fail(WriteError::BadValue, "The handle of the new record is in use");
  if (!d.index_name(t, at) && t != TableKind::VPort) d.at(at).skip = true;
  if (t == TableKind::BlockRecord) {
    // A block record comes with its block, empty until make_block fills it.
    Block b;
    b.record = at;
    b.name = std::string(d.at(at).name());
    b.purged = true;
    d.add_block(std::move(b));
  } else {
    d.table(t).records.push_back(at);
  }
  count_records(d, t);
  if (handle) *handle = d.at(at).handle;
  return {};
}

Handle find_table_record(const Drawing& d, TableKind t, std::string_view name) {
  const Record* r = d.find_by_name(t, name);
  return r ? r->handle : 0;
}

const Record* record_by_handle(const Drawing& d, Handle h) { return d.find(h); }

WriteStatus replace_record(Drawing& d, Record&& r) {
  const uint32_t at = d.index_of(r.handle);
  if (at == kNone) return fail(WriteError::NoSuchRecord, "No record has the handle of the " + r.type);
  Record& old = d.at(at);
  if (old.kind != r.kind) return fail(WriteError::WrongKind, "The record " + old.type + " is no " + r.type);
  TableKind t;
  if (table_of_kind(r.kind, t) && !equal_ignore_case(old.name(), r.name()))
    return fail(WriteError::BadName, r.type + " \"" + std::string(old.name()) + "\" group 2: a record keeps its name");
  clean_texts(r);
  r.list_position = old.list_position;
  r.skip = old.skip;
  old = std::move(r);
  return {};
}

std::vector<Handle> viewport_records(const Drawing& d) {
  std::vector<Handle> out;
  for (uint32_t i : d.table(TableKind::VPort).records) out.push_back(d.at(i).handle);
  return out;
}

Handle model_space_record(const Drawing& d) {
  const Block* b = d.model_space();
  return b && b->record != kNone ? d.at(b->record).handle : 0;
}

Handle paper_space_record(const Drawing& d) {
  const Block* b = d.paper_space();
  return b && b->record != kNone ? d.at(b->record).handle : 0;
}

const Block* entity_list(const Drawing& d, Handle block_record) { return d.block_of_record(block_record); }

WriteStatus make_block(Drawing& d, std::string_view name, int32_t flags, Point3 base, Handle* block_record) {
  Record br = default_record(d, Kind::BlockRecord, name);
  std::string fault = table_name_fault(br.name(), TableKind::BlockRecord);
  if (!fault.empty()) return fail(WriteError::BadName, "BLOCK_RECORD \"" + std::string(name) + "\" group 2: " + fault);
  if (d.find_by_name(TableKind::BlockRecord, br.name()) || d.block_by_name(br.name()))
    return fail(WriteError::NameInUse, "BLOCK_RECORD \"" + std::string(name) + "\" group 2: the name is in use");
  const std::string clean_name(br.name());
  Handle record_handle = 0;
  WriteStatus s = add_table_record(d, std::move(br), &record_handle);
  if (!s.ok()) return s;
  Record begin = default_record(d, Kind::Block, clean_name);
  set_integer(begin, 70, flags);
  set_point(begin, 10, base.x, base.y, base.z);
  begin.owner = record_handle;
  Record end = default_record(d, Kind::EndBlk);
  end.owner = record_handle;
  Block* b = d.block_of_record(record_handle);
  b->flags = flags;
  b->purged = false;
  b->entities.push_back(d.add_indexed(std::move(begin)));
  b->entities.push_back(d.add_indexed(std::move(end)));
  d.at(b->entities[0]).list_position = 0;
  d.at(b->entities[1]).list_position = 1;
  if (block_record) *block_record = record_handle;
  return {};
}

WriteStatus append_entity(Drawing& d, Handle block_record, Record&& e, Handle* handle) {
  if (!is_entity(e.kind) || e.kind == Kind::Block || e.kind == Kind::EndBlk)
    return fail(WriteError::WrongKind, "A " + e.type + " cannot be appended to an entity list");
  Block* b = d.block_of_record(block_record);
  if (!b || b->entities.empty() || d.at(b->entities.back()).kind != Kind::EndBlk)
    return fail(WriteError::NoSuchRecord, "No block record with an entity list has the handle given for the " + e.type);
  clean_texts(e);
  const size_t end_at = b->entities.size() - 1;
  e.owner = block_record;
  if (is_sub_entity(e.kind) && end_at > 0) {
    const Record& before = d.at(b->entities[end_at - 1]);
    if (before.kind == Kind::Polyline || before.kind == Kind::Insert) e.owner = before.handle;
    else if (before.kind == Kind::Vertex || before.kind == Kind::Attrib) e.owner = before.owner;
  }
  e.entity.paper_space = b->paper_space;
  if (e.entity.layer == 0) e.entity.layer = find_table_record(d, TableKind::Layer, "0");
  if (e.entity.linetype == 0) e.entity.linetype = find_table_record(d, TableKind::LType, "ByLayer");
  const uint32_t at = d.add_indexed(std::move(e));
  if (at == kNone) return fail(WriteError::BadValue, "The handle of the new entity is in use");
  b->entities.insert(b->entities.begin() + ptrdiff_t(end_at), at);
  d.at(at).list_position = uint32_t(end_at);
  d.at(b->entities.back()).list_position = uint32_t(end_at + 1);
  if (handle) *handle = d.at(at).handle;
  return {};
}

size_t delete_entities(Drawing& d, Handle block_record, const std::vector<Handle>& handles) {
  Block* b = d.block_of_record(block_record);
  if (!b || handles.empty()) return 0;
  std::vector<Handle> wanted(handles);
  std::sort(wanted.begin(), wanted.end());
  auto asked = [&](Handle h) { return std::binary_search(wanted.begin(), wanted.end(), h); };
  std::vector<uint32_t> kept;
  kept.reserve(b->entities.size());
  size_t deleted = 0;
  bool dropping_subs = false;
  for (uint32_t i : b->entities) {
    Record& r = d.at(i);
    bool drop = r.kind != Kind::Block && asked(r.handle);
    if (is_sub_entity(r.kind) && dropping_subs) drop = true;
    else if (!is_sub_entity(r.kind)) dropping_subs = drop && (r.kind == Kind::Polyline || r.kind == Kind::Insert);
    if (drop) {
      d.forget_handle(r.handle);
      r.skip = true;
      ++deleted;
      continue;
    }
    r.list_position = uint32_t(kept.size());
    kept.push_back(i);
  }
  b->entities.swap(kept);
  return deleted;
}

}  // namespace dwgkit
