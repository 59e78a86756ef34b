/*
 * Reads a loaded drawing from end to end and folds what it reads into one 64-bit number.
 * walk_drawing hands the records of tables, blocks and objects to walk_record, which adds the
 * record's groups, follows its owner, layer and line type, and then has walk_typed run the reader
 * for its kind. One Sum is passed by reference through all of them, so the result depends on the
 * order of the walk. A lookup that returns a null pointer adds nothing.
 */
#include "fuzz/walk.h"

#include <cstring>

#include "dwgkit/kit.h"
#include "dwgkit/readers.h"

namespace fuzz {
namespace {

using namespace dwgkit;

struct Sum {
  uint64_t value = 0;
  // Multiplying before adding makes the order count: from zero, 1 then 2 gives 1099511628213, but
  // 2 then 1 gives 2199023256423. Overflow wraps, as unsigned arithmetic defines.
  void add(uint64_t v) { value = value * 1099511628211ull + v; }
  // Takes the bit pattern instead of converting, because converting a NaN or an out-of-range
  // double to an integer is undefined.
  void add(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(bits);
  }
  void add(std::string_view s) {
    // Going through unsigned char makes a byte above 127 add 128 to 255 whether or not plain char
    // is signed.
    for (unsigned char c : s) add(uint64_t(c));
  }
};

// A group and, for a text or binary one, its text as text_of gives it (the
// text's offset and length share their place with the other values, so a
// text is taken only from a group that has one).
template <class Owner>
void walk_group(Sum& sum, const Group& g, const Owner& texts_owner) {
  // The cast to 16 bits keeps a negative code small: -1 adds 65535.
  sum.add(uint64_t(uint16_t(g.code)));
  switch (g.type) {
    case ValueType::Text:
    case ValueType::Binary: sum.add(texts_owner.text_of(g)); break;
    case ValueType::Real: sum.add(g.real); break;
    case ValueType::Point: sum.add(g.point[0] + g.point[1] + g.point[2]); break;
    case ValueType::Integer:
    case ValueType::Boolean: sum.add(uint64_t(g.integer)); break;
    case ValueType::Handle: sum.add(g.handle); break;
  }
}

void walk_spline(Sum& sum, const Spline& s) {
  for (double k : s.knots) sum.add(k);
  for (const Point3& p : s.control_points) sum.add(p.x + p.y + p.z);
  for (double w : s.weights) sum.add(w);
  for (const Point3& p : s.fit_points) sum.add(p.x + p.y + p.z);
}

// The typed readers that fit the record's kind.
void walk_typed(Sum& sum, const Drawing& d, const Record& r) {
  switch (r.kind) {
    case Kind::LwPolyline:
      for (const PolyVertex& v : read_lwpolyline(r).vertices) sum.add(v.x + v.bulge);
      break;
    case Kind::Polyline:
    case Kind::Insert:
      // The list can hold kinds other than Vertex, so read_vertex is called only after the kind is
      // checked.
      for (const Record* sub : sub_entities(d, r)) {
        sum.add(uint64_t(sub->kind));
        if (sub->kind == Kind::Vertex) sum.add(read_vertex(*sub).x);
      }
      break;
    case Kind::MLine:
      for (const MLineVertex& v : read_mline(r).vertices) sum.add(uint64_t(v.element_params.size()));
      break;
    case Kind::Spline: walk_spline(sum, read_spline(r)); break;
    case Kind::Hatch: {
      Hatch h = read_hatch(r);
      sum.add(h.pattern_name);
      for (const HatchPath& p : h.paths) {
        sum.add(uint64_t(p.vertices.size()));
        for (const HatchEdge& e : p.edges) {
          sum.add(uint64_t(e.type));
          // Walked whatever the edge's type; a spline with empty lists adds nothing.
          walk_spline(sum, e.spline);
        }
      }
      for (const PatternLine& l : h.pattern_lines) sum.add(uint64_t(l.dashes.size()));
      break;
    }
    case Kind::Viewport:
      for (Handle layer : frozen_layers(d, r)) sum.add(layer);
      break;
    case Kind::Dictionary:
    case Kind::DictionaryWithDefault:
      for (const DictionaryEntry& e : dictionary_entries(r)) {
        sum.add(e.object);
        sum.add(dictionary_lookup(r, e.name));
      }
      break;
    case Kind::XRecord: {
      auto [first, last] = xrecord_groups(r);
      // The two pointers bound a half-open range, so equal pointers mean no groups.
      for (const Group* g = first; g != last; ++g) walk_group(sum, *g, r);
      break;
    }
    default: break;
  }
  // Reached for every kind, because the cases above break and do not return. walk_record reads
  // r.xdata directly, while this pass goes through XDataWalk; application() is asked only once
  // next() has given a group.
  XDataWalk xdata(r);
  while (const Group* g = xdata.next()) {
    walk_group(sum, *g, r);  // the extended data's texts are the record's
    sum.add(xdata.application());
  }
}

void walk_record(Sum& sum, const Drawing& d, const Record& r) {
  sum.add(uint64_t(r.kind));
  sum.add(std::string_view(r.type));
  sum.add(r.handle);
  sum.add(r.owner);
  sum.add(r.entity.layer);
  for (Handle h : r.reactors) sum.add(h);
  for (const Group& g : r.groups) walk_group(sum, g, r);
  for (const Group& g : r.xdata) walk_group(sum, g, r);
  // The lookups a viewer makes from a record: its owner, layer and line type.
  if (const Record* owner = d.find(r.owner)) sum.add(uint64_t(owner->kind));
  if (const Record* layer = d.seek(TableKind::Layer, r.entity.layer)) sum.add(layer->handle);
  if (const Record* lt = d.seek(TableKind::LType, r.entity.linetype)) sum.add(lt->handle);
  walk_typed(sum, d, r);
}

}  // namespace

uint64_t walk_drawing(const Drawing& d) {
  Sum sum;
  for (size_t i = 0; i < d.header.size(); ++i) {
    const Group& g = d.header.value_at(i);
    sum.add(d.header.name_at(i));
    // The header is passed as the owner because these texts belong to it and not to a record.
    walk_group(sum, g, d.header);
  }
  sum.add(d.version());
  for (const ClassDef& c : d.classes) sum.add(std::string_view(c.dxf_name));
  for (size_t t = 0; t < kTableCount; ++t) {
    RecordWalk walk(d, TableKind(t));
    while (const Record* r = walk.next()) {
      walk_record(sum, d, *r);
      // Group 2 carries the name of a DXF table entry. It may be absent or of another type, and
      // text_of may be asked only for a text.
      const Group* name = r->find(2);
      if (name && name->type == ValueType::Text)
        if (const Record* by_name = d.find_by_name(TableKind(t), r->text_of(*name))) sum.add(by_name->handle);
    }
  }
  for (const Block& b : d.blocks) {
    sum.add(std::string_view(b.name));
    if (const Block* named = d.block_by_name(b.name)) sum.add(uint64_t(named->entities.size()));
    // kNone is no index for at(), so a block without a record looks up handle 0 instead.
    if (const Block* of_record = d.block_of_record(b.record == kNone ? 0 : d.at(b.record).handle))
      sum.add(uint64_t(of_record->flags));
    EntityWalk walk(d, b);
    while (const Record* r = walk.next()) walk_record(sum, d, *r);
    // Seeking every entity of the list finds it where the walk met it.
    if (walk.count() > 0) {
      // The count checked above is what lets back() be called; a last entity with handle 0 is not
      // sought.
      const Record& last = d.at(b.entities.back());
      if (last.handle != 0 && walk.seek(last.handle)) sum.add(uint64_t(walk.position()));
    }
  }
  if (const Block* m = d.model_space()) sum.add(uint64_t(m->entities.size()));
  if (const Block* p = d.paper_space()) sum.add(uint64_t(p->entities.size()));
  RecordWalk objects(d);
  while (const Record* r = objects.next()) walk_record(sum, d, *r);
  if (const Record* root = root_dictionary(d)) sum.add(root->handle);
  for (const Warning& w : d.warnings) sum.add(std::string_view(w.text));
  return sum.value;
}

}  // namespace fuzz
