/*
 * Rebuilds the entity list of each existing block that a sort table gives at least one usable sort
 * handle. The table's groups become a map from entity to sort handle, the list is cut into runs
 * that move as a whole, and the sorted runs are joined again. Records stay where they are: only
 * the list's indexes and each listed record's list_position change.
 */
#include "dwgkit/sort_tables.h"

#include <algorithm>
#include <unordered_map>

#include "dwgkit/dxf_tags.h"

namespace dwgkit {
namespace {

bool is_sub_entity(Kind k) { return k == Kind::Vertex || k == Kind::Attrib || k == Kind::SeqEnd; }

// A main entity and the sub-entities that follow it: positions [from, to)
// of the block's list, drawn at key.
struct Run {
  size_t from, to;
  Handle key;
};

// The sort handle of each entity the table names.
std::unordered_map<Handle, Handle> sort_handles(const Record& table) {
  std::unordered_map<Handle, Handle> out;
  Handle entity = 0;
  for (const Group& g : table.groups) {
    if (g.code == 331 && g.type == ValueType::Handle) {
      entity = g.handle;
    } else if (g.code == 5 && entity != 0) {
      uint64_t h = 0;
      if (g.type == ValueType::Handle)
        out[entity] = g.handle;
      else if (g.type == ValueType::Text && parse_hex_handle(table.text_of(g), h))
        out[entity] = Handle(h);
      // Each 5 uses up the 331 before it, so a 5 without one is passed over; for an entity named
      // twice the later usable pair wins.
      entity = 0;
    }
  }
  return out;
}

void order_block(Drawing& d, Block& b, const std::unordered_map<Handle, Handle>& sort) {
  std::vector<uint32_t>& list = b.entities;
  size_t first = 0, last = list.size();
  if (first < last && d.at(list[first]).kind == Kind::Block) ++first;
  if (first < last && d.at(list[last - 1]).kind == Kind::EndBlk) --last;
  std::vector<Run> runs;
  for (size_t i = first; i < last; ++i) {
    const Record& r = d.at(list[i]);
    // A sub-entity joins the run before it whatever its own handle; one with no run before it
    // starts its own.
    if (is_sub_entity(r.kind) && !runs.empty()) {
      runs.back().to = i + 1;
      continue;
    }
    const auto it = sort.find(r.handle);
    runs.push_back({i, i + 1, it != sort.end() ? it->second : r.handle});
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.key < b.key; });
  std::vector<uint32_t> ordered(list.begin(), list.begin() + std::ptrdiff_t(first));
  ordered.reserve(list.size());
  for (const Run& run : runs) ordered.insert(ordered.end(), list.begin() + std::ptrdiff_t(run.from), list.begin() + std::ptrdiff_t(run.to));
  ordered.insert(ordered.end(), list.begin() + std::ptrdiff_t(last), list.end());
  list.swap(ordered);
  for (size_t k = 0; k < list.size(); ++k) d.at(list[k]).list_position = uint32_t(k);
}

}  // namespace

void order_by_sort_tables(Drawing& d) {
  for (uint32_t i : d.objects) {
    const Record& table = d.at(i);
    if (table.kind != Kind::SortEntsTable) continue;
    const Group* owner = table.find(330);
    if (owner == nullptr || owner->type != ValueType::Handle) continue;
    Block* b = d.block_of_record(owner->handle);
    if (b == nullptr) continue;
    const std::unordered_map<Handle, Handle> sort = sort_handles(table);
    if (!sort.empty()) order_block(d, *b, sort);
  }
}

}  // namespace dwgkit
