// The measurement attribute keys, the drawing's measurement state and the
// links between a measurement's entities: kept across a label's text edit
// and repaired after a read has renumbered the entities.
#include "inquiry/measure_links.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "inquiry/attribute_keys.h"
#include "runtime/fixed_text.h"
#include "text/text_entities.h"

MeasureComBlock MEASURE_COM;

namespace {

constexpr int32_t kPathLabel = 1, kAreaLabel = 2;
constexpr int32_t kBlockReferences = 2;

// The four keys in the order they are looked up or created.
struct KeyField {
  const char* name;
  int32_t MeasureComBlock::*field;
};
constexpr KeyField kKeys[] = {{"M_LENG", &MeasureComBlock::key_leng},
                              {"M_LABEL", &MeasureComBlock::key_label},
                              {"M_AREA", &MeasureComBlock::key_area},
                              {"M_BOUNDARY", &MeasureComBlock::key_boundary}};

int32_t value_of(int32_t kind, int32_t n, int32_t key) {
  if (key == 0 || n == 0) return 0;
  return IGET_NGAVAL(kind, n, key);
}

// Nothing is written under key 0 (a key the table could not take).
void put_link(int32_t kind, int32_t n, int32_t key, int32_t value) {
  if (key == 0 || n == 0) return;
  IPUTNGA(kind, n, key, value);
}

void drop_link(int32_t kind, int32_t n, int32_t key) {
  if (key == 0 || n == 0) return;
  DELETE_NGA(kind, n, key);
}

int32_t highest(int32_t kind) { return XJCONT.highest[kind - 1]; }

// An area found again after a read: its plane and what the searches found
// for its label and boundary curve (0 none), with whether each was sought.
struct AreaRepair {
  int32_t plane = 0;
  bool label_sought = false, boundary_sought = false;
  int32_t label = 0, boundary = 0;
};

// A label found for a measured entity (its kind and number) names itself,
// and names the entity under the entity's key, and the entity names the
// label; with no label found the entity's label link goes.
void link_label(int32_t kind, int32_t owner, int32_t owner_key, int32_t label) {
  const MeasureComBlock& m = MEASURE_COM;
  if (label != 0) {
    put_link(kSymbol, label, m.key_label, label);
    put_link(kSymbol, label, owner_key, owner);
    put_link(kind, owner, m.key_label, label);
  } else {
    drop_link(kind, owner, m.key_label);
  }
}

// Links an area's plane, boundary curve and label under the numbers found.
void repair_area(const AreaRepair& r) {
  const MeasureComBlock& m = MEASURE_COM;
  if (r.label_sought) link_label(kPlane, r.plane, m.key_area, r.label);
  if (r.boundary != 0) {
    put_link(kCurve, r.boundary, m.key_area, r.plane);
    if (r.label != 0) {
      put_link(kCurve, r.boundary, m.key_label, r.label);
      put_link(kSymbol, r.label, m.key_boundary, r.boundary);
    } else {
      drop_link(kCurve, r.boundary, m.key_label);
    }
    put_link(kPlane, r.plane, m.key_boundary, r.boundary);
    put_link(kCurve, r.boundary, m.key_boundary, r.boundary);
    if (r.label != 0) put_link(kSymbol, r.label, m.key_area, r.plane);
  } else if (r.boundary_sought) {
    // The boundary curve was deleted: its number names nothing now.
    drop_link(kPlane, r.plane, m.key_boundary);
  }
  // The plane's own link names the plane, under its new number too.
  if (value_of(kPlane, r.plane, m.key_area) != 0) put_link(kPlane, r.plane, m.key_area, r.plane);
}

// A curve found again after a read, a measured path's or an area boundary's
// whose plane was deleted: the curve and the label found for it (0 none),
// with whether one was sought.
struct CurveRepair {
  int32_t curve = 0;
  bool label_sought = false;
  int32_t label = 0;
};

// The path's curve names itself again; the curve and its label name each
// other under the numbers found.
void repair_path(const CurveRepair& r) {
  const MeasureComBlock& m = MEASURE_COM;
  put_link(kCurve, r.curve, m.key_leng, r.curve);
  if (r.label_sought) link_label(kCurve, r.curve, m.key_leng, r.label);
}

// The boundary curve names itself again and has no plane; it and its label
// name each other under the numbers found.
void repair_boundary(const CurveRepair& r) {
  const MeasureComBlock& m = MEASURE_COM;
  put_link(kCurve, r.curve, m.key_boundary, r.curve);
  drop_link(kCurve, r.curve, m.key_area);
  if (r.label != 0) {
    put_link(kCurve, r.curve, m.key_label, r.label);
    put_link(kSymbol, r.label, m.key_boundary, r.curve);
    put_link(kSymbol, r.label, m.key_label, r.label);
  } else if (r.label_sought) {
    drop_link(kCurve, r.curve, m.key_label);
  }
}

// A label no plane, path or boundary curve found: its partners are gone, so
// it names only itself, under its new number.
void repair_lone_label(int32_t label) {
  const MeasureComBlock& m = MEASURE_COM;
  put_link(kSymbol, label, m.key_label, label);
  for (int32_t key : {m.key_area, m.key_boundary, m.key_leng}) drop_link(kSymbol, label, key);
}

}  // namespace

void INIT_MEASURE_TAGS() {
  for (const KeyField& k : kKeys) {
    int32_t& field = MEASURE_COM.*k.field;
    if (field != 0) continue;
    FixedText<32> name(k.name);
    int32_t len = static_cast<int32_t>(std::char_traits<char>::length(k.name));
    field = INIT_NGA(name, len);
  }
  MEASURE_COM.has_measurements = 1;
}

void INDEX_MEASURE_NGAS() {
  int32_t found = 0;
  for (const KeyField& k : kKeys) {
    int32_t& field = MEASURE_COM.*k.field;
    if (field != 0) continue;
    FixedText<32> name(k.name);
    int32_t len = static_cast<int32_t>(std::char_traits<char>::length(k.name));
    field = INDEX_NGA(name, len);
    if (field != 0) found = 1;
  }
  MEASURE_COM.has_measurements = found;
}

void FLG_HAS_MEAS() { MEASURE_COM.has_measurements = 1; }

int32_t INQ_PLA_HAS_M_LABEL(int32_t& isurf) {
  int32_t key = MEASURE_COM.key_label;
  if (key == 0) return 0;
  int32_t kind = kPlane, mode = 1, notfound = 0;
  return IGETNGA(kind, isurf, key, mode, notfound);
}

void STO_MEASURE_VARS(int32_t& isym) {
  MeasureComBlock& m = MEASURE_COM;
  m.remembered_kind = m.remembered_owner = m.remembered_boundary = 0;
  if (m.has_measurements == 0) return;
  m.remembered_owner = value_of(kSymbol, isym, m.key_leng);
  if (m.remembered_owner != 0) {
    m.remembered_kind = kPathLabel;
    return;
  }
  m.remembered_owner = value_of(kSymbol, isym, m.key_area);
  m.remembered_boundary = value_of(kSymbol, isym, m.key_boundary);
  m.remembered_kind = kAreaLabel;
}

void RESTORE_MEASURE_VARS(int32_t& inew) {
  const MeasureComBlock& m = MEASURE_COM;
  if (m.has_measurements == 0 || (m.remembered_owner == 0 && m.remembered_boundary == 0)) return;
  const bool path = m.remembered_kind == kPathLabel;
  const int32_t owner_key = path ? m.key_leng : m.key_area;
  const int32_t owner_kind = path ? kCurve : kPlane;
  if (owner_key != 0 && m.remembered_owner != 0) {
    put_link(kSymbol, inew, owner_key, m.remembered_owner);
    put_link(owner_kind, m.remembered_owner, m.key_label, inew);
    if (!path) {
      // The plane's hatch is cut around the new label.
      int32_t first = m.remembered_owner, last = m.remembered_owner, stop = 0, none = 0;
      XJWPL(first, last, stop, none, none, none);
    }
  }
  if (m.remembered_boundary != 0) {
    put_link(kSymbol, inew, m.key_boundary, m.remembered_boundary);
    put_link(kCurve, m.remembered_boundary, m.key_label, inew);
  }
  put_link(kSymbol, inew, m.key_label, inew);
}

namespace {

// The block reference numbered above `above` whose own M_LABEL is old.
int32_t label_search(int32_t old, int32_t above) {
  int32_t key = MEASURE_COM.key_label;
  if (key == 0) return 0;
  for (int32_t n = above + 1; n <= highest(kSymbol); ++n) {
    int32_t mask = kBlockReferences, mode = 0;
    if (G_SY_INACT(mask, n, mode)) continue;
    GSTSTR(n);
    if (IS_REFSYM() != 1) continue;
    if (value_of(kSymbol, n, key) == old) return n;
  }
  return 0;
}

// The curve numbered above `above` whose own M_BOUNDARY is old: a boundary
// curve is recognised by it, which the repair renews together with the
// plane's.
int32_t boundary_search(int32_t old, int32_t above) {
  int32_t key = MEASURE_COM.key_boundary;
  if (key == 0) return 0;
  for (int32_t n = above + 1; n <= highest(kCurve); ++n) {
    if (G_CU_INACT(n)) continue;
    if (value_of(kCurve, n, key) == old) return n;
  }
  return 0;
}

// Seeks the label that the M_LABEL of entity n (of the kind) named before the
// read, among the block references numbered above `above`: sought stays
// false where it named none, label is 0 where none was found.
void seek_label(int32_t kind, int32_t n, int32_t above, bool& sought, int32_t& label) {
  const int32_t old = value_of(kind, n, MEASURE_COM.key_label);
  if (old == 0) return;
  sought = true;
  label = label_search(old, above);
}

// The repair of UPDATE_MEASURE_LINKS for the entities numbered above
// above[kind - 1], with their partners found among those only.
void repair_links_above(const int32_t above[6]) {
  const MeasureComBlock& m = MEASURE_COM;
  if (m.has_measurements == 0) return;
  const int32_t planes = std::max(above[kPlane - 1], 0), curves = std::max(above[kCurve - 1], 0),
                symbols = std::max(above[kSymbol - 1], 0);
  MARKUP_LAYER_ACTIVE_ONLY();
  // Every partner is found before any link is renewed: a renewed value
  // could otherwise equal the old value another plane or path still looks
  // for.
  std::vector<AreaRepair> repairs;
  std::set<int32_t> boundaries_found, labels_found;
  for (int32_t n = planes + 1; n <= highest(kPlane); ++n) {
    if (G_PL_INACT(n)) continue;
    AreaRepair r;
    r.plane = n;
    seek_label(kPlane, n, symbols, r.label_sought, r.label);
    int32_t old_boundary = value_of(kPlane, n, m.key_boundary);
    if (old_boundary != 0) {
      r.boundary_sought = true;
      r.boundary = boundary_search(old_boundary, curves);
    }
    if (r.label_sought || r.boundary_sought || value_of(kPlane, n, m.key_area) != 0) repairs.push_back(r);
    boundaries_found.insert(r.boundary);
    labels_found.insert(r.label);
  }
  // A path's curve names itself through M_LENG; its label is found by the
  // label's own number, kept in the curve's M_LABEL.
  std::vector<CurveRepair> paths;
  for (int32_t n = curves + 1; n <= highest(kCurve) && m.key_leng != 0; ++n) {
    if (G_CU_INACT(n) || value_of(kCurve, n, m.key_leng) == 0) continue;
    CurveRepair r;
    r.curve = n;
    seek_label(kCurve, n, symbols, r.label_sought, r.label);
    paths.push_back(r);
    labels_found.insert(r.label);
  }
  // What deletes leave of an area keeps its links too: a boundary curve
  // whose plane is gone (found by its own M_BOUNDARY) with its label, and a
  // label whose partners are all gone. Left with the numbers they were
  // written with, they would name other entities of this drawing.
  std::vector<CurveRepair> lone_boundaries;
  for (int32_t n = curves + 1; n <= highest(kCurve) && m.key_boundary != 0; ++n) {
    if (G_CU_INACT(n) || value_of(kCurve, n, m.key_boundary) == 0 || boundaries_found.count(n) != 0) continue;
    CurveRepair r;
    r.curve = n;
    seek_label(kCurve, n, symbols, r.label_sought, r.label);
    lone_boundaries.push_back(r);
    labels_found.insert(r.label);
  }
  std::vector<int32_t> lone_labels;
  for (int32_t n = symbols + 1; n <= highest(kSymbol) && m.key_label != 0; ++n) {
    int32_t mask = kBlockReferences, mode = 0;
    if (G_SY_INACT(mask, n, mode) || value_of(kSymbol, n, m.key_label) == 0 || labels_found.count(n) != 0) continue;
    GSTSTR(n);
    if (IS_REFSYM() == 1) lone_labels.push_back(n);
  }
  for (const AreaRepair& r : repairs) repair_area(r);
  for (const CurveRepair& r : paths) repair_path(r);
  for (const CurveRepair& r : lone_boundaries) repair_boundary(r);
  for (int32_t label : lone_labels) repair_lone_label(label);
  RESTORE_ACTIVE_LAYERS();
}

}  // namespace

void M_LABEL_SEARCH_REFS(int32_t& iold, int32_t& inew) { inew = label_search(iold, 0); }

void M_AREA_SEARCH_CURS(int32_t& iold, int32_t& inew) { inew = boundary_search(iold, 0); }

void UPDATE_MEASURE_LINKS() {
  const int32_t all[6] = {0, 0, 0, 0, 0, 0};
  repair_links_above(all);
}

void update_measure_links_above(const int32_t before[6]) {
  // A merge into a drawing whose measurement keys were known already finds
  // no key anew, which leaves the flag 0: the drawing still holds its
  // measurements, and the merged ones still need their links renewed.
  const MeasureComBlock& m = MEASURE_COM;
  const bool merged = std::any_of(before, before + 6, [](int32_t n) { return n > 0; });
  if (merged && (m.key_label != 0 || m.key_area != 0 || m.key_leng != 0 || m.key_boundary != 0)) FLG_HAS_MEAS();
  repair_links_above(before);
}

void FGET_DIMLFAC(double& value) { value = std::fabs(MEASURE_COM.dimlfac); }

// The drawing's factor as the native drawing files keep it.
double& measure_dimlfac() { return MEASURE_COM.dimlfac; }

// The drawing clear: no keys, no measurements, the header's factors 1.0,
// the linear-units precision 4.
void CLR_MEASURE_VARS() {
  MeasureComBlock& m = MEASURE_COM;
  m.key_label = m.key_area = m.key_leng = m.key_boundary = 0;
}

void reset_measure_header() {
  MEASURE_COM.dimlfac = 1.0;
  MEASURE_COM.header_scales[0] = MEASURE_COM.header_scales[1] = 1.0;
  MEASURE_COM.has_measurements = 0;
}

void reset_units_precision() {
  MEASURE_COM.units_precision = 4;
  MEASURE_COM.units_precision_text[0] = '4';
  for (int i = 1; i < 20; ++i) MEASURE_COM.units_precision_text[i] = ' ';
}
