#pragma once
// Test helper: a drawing read back from the DWG form compared with the same
// drawing read back from its DXF twin. The differences the two forms cannot
// avoid are listed here, each with its reason; everything else must agree
// record by record (reals bit for bit, angles and the viewport's aspect
// ratio, which DWG keeps in another unit, within 1e-14 relative).
#include <algorithm>
#include <string>
#include <vector>

#include "dwgkit/drawing.h"
#include "dwgkit/testing/compare.h"

namespace dwgkit {

// The differences between the DWG and the DXF twin that the forms cannot
// avoid, each with its reason.
struct KnownDifference {
  const char* category;
  const char* detail;  // a part of the detail; "" for any
  const char* reason;
};
inline const KnownDifference kKnownDifferences[] = {
    {"header ", " added", "DWG's header section holds variables and control handles that DXF does not write"},
    {"header $MEASUREMENT", "missing", "DWG keeps $MEASUREMENT outside the header section"},
    {"class number", "", "DXF does not number the classes; DWG numbers them from 500"},
    {"header $TDCREATE", "", "DWG keeps dates as day and milliseconds: equal within a millisecond (the tests check it apart)"},
    {"header $TDUPDATE", "", "as $TDCREATE"},
    {"header $TDUCREATE", "", "as $TDCREATE"},
    {"header $TDUUPDATE", "", "as $TDCREATE"},
    {"header $TDINDWG", "", "DWG keeps durations as days and milliseconds (checked apart)"},
    {"header $TDUSRTIMER", "", "as $TDINDWG"},
};

inline bool known_twin_difference(const Difference& d) {
  for (const KnownDifference& k : kKnownDifferences)
    if (d.category.rfind(k.category, 0) == 0 && d.detail.find(k.detail) != std::string::npos) return true;
  return false;
}

// A DIMSTYLE of a DXF file gives the variables it sets; DWG keeps every
// variable. The DWG record's groups that the DXF twin leaves out are dropped
// before the comparison.
inline void drop_unset_dimension_variables(Drawing& dwg, const Drawing& dxf) {
  const Table& a = dwg.table(TableKind::DimStyle);
  const Table& b = dxf.table(TableKind::DimStyle);
  for (size_t k = 0; k < a.records.size() && k < b.records.size(); ++k) {
    Record& r = dwg.at(a.records[k]);
    const Record& twin = dxf.at(b.records[k]);
    std::vector<Group> kept;
    for (const Group& g : r.groups)
      if (twin.find(g.code) != nullptr) kept.push_back(g);
    r.groups = std::move(kept);
  }
}

// Groups our reader gives from a DWG only where they differ from their
// default, as AutoCAD's DXF files give them: dropped from both twins when
// at that default.
struct DefaultGroup {
  const char* type;
  int16_t code;
  double value;
};
inline const DefaultGroup kDefaultGroups[] = {
    {"TEXT", 50, 0},   {"TEXT", 41, 1},   {"TEXT", 51, 0},   {"TEXT", 71, 0},   {"TEXT", 72, 0},
    {"TEXT", 73, 0},   {"ATTRIB", 50, 0}, {"ATTRIB", 41, 1}, {"ATTRIB", 51, 0}, {"ATTRIB", 71, 0},
    {"ATTRIB", 72, 0}, {"ATTRIB", 74, 0}, {"VERTEX", 40, 0}, {"VERTEX", 41, 0}, {"VERTEX", 42, 0},
    {"3DFACE", 70, 0},
};
// Kinds whose groups our reader gives in AutoCAD's order where the kit's
// records may hold them in another (a VERTEX's widths and bulge before its
// flags, an INSERT's attributes-follow flag first): compared in code order
// within each subclass.
inline const char* const kReorderedKinds[] = {"VERTEX", "INSERT"};

inline void normalise_entities(Drawing& d) {
  for (Record& r : d.records) {
    if (!is_entity(r.kind)) continue;
    // An unjustified text's alignment point is not used: DWG keeps none.
    const bool justified =
        r.integer(72) != 0 || (r.kind == Kind::Text && r.integer(73) != 0) || (r.kind == Kind::Attrib && r.integer(74) != 0);
    std::vector<Group> kept;
    for (const Group& g : r.groups) {
      bool drop = (r.kind == Kind::Text || r.kind == Kind::Attrib) && g.code == 11 && !justified;
      for (const DefaultGroup& dg : kDefaultGroups)
        if (r.type == dg.type && g.code == dg.code && g.type != ValueType::Text && group_real(g) == dg.value) drop = true;
      if (!drop) kept.push_back(g);
    }
    r.groups = std::move(kept);
    for (const char* type : kReorderedKinds) {
      if (r.type != type) continue;
      auto from = r.groups.begin();
      while (from != r.groups.end()) {
        auto to = std::find_if(from + 1, r.groups.end(), [](const Group& g) { return g.code == 100; });
        std::stable_sort(from, to, [](const Group& a, const Group& b) {
          return a.code != 100 && b.code != 100 && a.code < b.code;
        });
        from = to;
      }
    }
  }
}

// The differences between the twins that the table above does not list.
// Both drawings are normalised in place first.
inline std::vector<Difference> dwg_twin_differences(Drawing& dxf, Drawing& dwg) {
  drop_unset_dimension_variables(dwg, dxf);
  normalise_entities(dwg);
  normalise_entities(dxf);
  DrawingComparer comparer(dxf, dwg);
  comparer.near("LTYPE", 50).near("STYLE", 50).near("VPORT", 41).near("VPORT", 50).near("VPORT", 51);
  comparer.near("VIEW", 50).near("MLINESTYLE", 51).near("MLINESTYLE", 52);
  for (const char* type : {"ARC", "TEXT", "ATTRIB", "INSERT", "POINT", "HATCH", "VERTEX"})
    for (int16_t code : {50, 51}) comparer.near(type, code);
  std::vector<Difference> unexpected;
  for (const Difference& d : comparer.run())
    if (!known_twin_difference(d)) unexpected.push_back(d);
  return unexpected;
}

}  // namespace dwgkit
