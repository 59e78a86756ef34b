#pragma once
// One record of a drawing: a table record, an entity or an object.
//
// What a front end puts into a record is what a DXF file of R2000 or later
// writes for it, whatever the file was:
// - kind, DXF name, handle (5 or 105), owner (330 outside "{ACAD_REACTORS"),
//   the reactors and the extension dictionary (360 inside their 102 groups)
//   are fields, not groups;
// - entities: the common entity properties are the EntityHeader below, not
//   groups (8, 6, 62, 420, 370, 48, 60, 67, 210, 347, 390, 440, 284);
//   references to the layer and the line type are handles, names being looked
//   up through the drawing;
// - every other group follows in file order, subclass markers (100) included;
//   names stay names and handles stay handles as DXF writes them;
// - extended data (1001 and the groups after it) is kept apart in xdata;
// - texts are single-byte text in the drawing's code page, characters outside
//   it written as "\U+hhhh" (upper-case hex);
// - reactors, groups, extended data and texts are arena lists
//   (record_arena.h): the DXF front end packs each record's lists into the
//   drawing's arena as it reads them, so a record read from a file takes no
//   allocations of its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dwgkit/group.h"
#include "dwgkit/kinds.h"
#include "dwgkit/record_arena.h"
#include "dwgkit/type_name.h"

namespace dwgkit {

struct Point3 {
  double x = 0, y = 0, z = 0;
};

// The properties few entities set (the extrusion, material, plot style,
// true colour and transparency): kept out of line, so that an entity that
// sets none of them (most of a drawing) carries a pointer and a count for
// them and nothing more. The DXF front end packs them into the drawing's
// arena with the record's other lists.
struct EntityRare {
  Point3 extrusion{0, 0, 1};
  Handle material = 0;    // 347
  Handle plot_style = 0;  // 390
  int32_t true_colour = -1;  // 420: 0x00RRGGBB, -1 none
  int32_t transparency = -1;  // 440, -1 none
  bool has_extrusion = false;  // the entity gave its own extrusion (210)
};

// The properties every entity has (the entity header); wide fields first,
// so that the header packs without gaps.
struct EntityHeader {
  Handle layer = 0;     // LAYER record (8); finish() gives layer "0" to an entity without one
  Handle linetype = 0;  // LTYPE record (6); finish() gives BYLAYER to an entity without one
  double linetype_scale = 1;  // 48
  ArenaList<EntityRare> rare_list;  // none, or the one set of the rare properties
  int16_t colour = 256;  // 62: 0 by block, 256 by layer, 1..255 colour numbers
  int16_t lineweight = -1;  // 370: -3 default, -2 by block, -1 by layer, else 1/100 mm
  bool invisible = false;    // 60 = 1
  bool paper_space = false;  // 67 = 1

  // The rare properties (their defaults when the entity sets none).
  const EntityRare& rare() const { return rare_list.empty() ? no_rare() : rare_list[0]; }
  // The rare properties to change, made (with their defaults) when the
  // entity had none.
  EntityRare& edit_rare() {
    if (rare_list.empty()) {
      rare_list.reserve(1);  // room for the one set, no more
      rare_list.emplace_back();
    }
    return rare_list[0];
  }

 private:
  static const EntityRare& no_rare() {
    static const EntityRare none;
    return none;
  }
};

using GroupList = ArenaList<Group>;
using TextPool = ArenaList<char>;

struct Record {
  Kind kind = Kind::Unknown;
  // The kit's skip flag: a table record that repeats the name of an earlier
  // one, or a record the file marks erased; the reader passes it over.
  bool skip = false;
  // Entities: position in the entity list of their block (set by finish()).
  uint32_t list_position = 0xFFFFFFFFu;
  TypeName type;  // DXF name as the file gave it ("LINE", "ACDBDICTIONARYWDFLT")
  Handle handle = 0;
  Handle owner = 0;
  Handle xdictionary = 0;
  ArenaList<Handle> reactors;
  EntityHeader entity;  // entities only
  GroupList groups;
  GroupList xdata;  // 1001 (application name), then its 1000..1071 groups
  TextPool texts;  // text pool of groups and xdata

  // Adding groups (front ends).
  void add_text(int16_t code, std::string_view text, bool to_xdata = false);
  void add_binary(int16_t code, std::string_view bytes, bool to_xdata = false);
  void add_real(int16_t code, double value, bool to_xdata = false);
  void add_integer(int16_t code, int64_t value, bool to_xdata = false);
  void add_bool(int16_t code, bool value);
  void add_handle(int16_t code, Handle value, bool to_xdata = false);
  void add_point(int16_t code, double x, double y, double z, bool has_z = true, bool to_xdata = false);

  // Reading groups.
  std::string_view text_of(const Group& g) const { return {texts.data() + g.text.offset, g.text.length}; }
  // The first group of the code at or after position from; null when none.
  const Group* find(int32_t code, size_t from = 0) const;
  // Position of the first group of the code at or after from; groups.size() when none.
  size_t index_of(int32_t code, size_t from = 0) const;
  std::string_view text(int32_t code, std::string_view fallback = {}) const;
  double real(int32_t code, double fallback = 0) const;
  int64_t integer(int32_t code, int64_t fallback = 0) const;
  Handle handle_at(int32_t code) const;  // 0 when absent
  Point3 point(int32_t code, Point3 fallback = {}) const;
  // Table records and blocks: group 2 (the name); flags: group 70.
  std::string_view name() const { return text(2); }
  int32_t flags() const { return int32_t(integer(70)); }
};

// A real from a group of any numeric type (Real, Integer, Boolean, Point's x).
double group_real(const Group& g);
int64_t group_integer(const Group& g);

}  // namespace dwgkit
