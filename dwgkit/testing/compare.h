/*
 * Walks two drawings in step and collects what differs instead of stopping at the first mismatch.
 * Items are paired by position, except header variables, which are paired by name. run() goes
 * through the sections in a fixed order; tables, blocks and objects pass their index lists to
 * list(), which hands each pair of records to record(), and that compares their groups through
 * groups() and same_group(). All findings go through add() into one shared vector, which
 * describe() can turn into text.
 */
#pragma once
// Test helper: two drawings compared record by record (header variables,
// classes, tables, blocks and their entity lists, objects): handles, owners,
// entity headers, groups and extended data, reals bit for bit. Each
// difference comes with a category, so that tests can name the ones they
// expect, and a detail for the failure message.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dwgkit/drawing.h"

namespace dwgkit {

// The category says what differs and, for groups and header variables, includes the code or name,
// as in "groups 40". The detail says where, often with both values; it is empty when the class
// counts differ.
struct Difference {
  std::string category;  // "header $ACADVER", "entity true colour", "record groups", ...
  std::string detail;
};

// Tolerances have to be set with near() or by_value() before run(), which reads them as it
// compares. The comparer keeps references, so both drawings must outlive it.
class DrawingComparer {
 public:
  DrawingComparer(const Drawing& a, const Drawing& b) : a_(a), b_(b) {}
  // Reals of that record type and group code agree within a relative 1e-14
  // instead of bit for bit (values one form keeps in another unit).
  DrawingComparer& near(std::string type, int16_t code) {
    // Calls add up, one pair each, and can be chained. The type must match the record's type
    // exactly.
    near_.emplace_back(std::move(type), code);
    return *this;
  }
  // Every real and coordinate agrees within a relative 1e-14 (-0 is 0): the
  // values, not their last bits (a turn through degrees and back).
  DrawingComparer& by_value() {
    by_value_ = true;
    return *this;
  }

  // The result is a copy of out_, which is not cleared: a second call returns the first call's
  // differences again, followed by its own.
  std::vector<Difference> run() {
    header();
    classes();
    for (int t = 0; t < kTableCount; ++t) table(TableKind(t));
    blocks();
    list("objects", a_.objects, b_.objects);
    return out_;
  }

 private:
  const Drawing& a_;
  const Drawing& b_;
  std::vector<Difference> out_;
  std::vector<std::pair<std::string, int16_t>> near_;
  bool by_value_ = false;

  // The tolerance scales with the larger value: at 100 it is 1e-12, so a gap of 1e-13 passes and
  // one of 1e-10 does not. Against zero only zero passes, of either sign, and NaN never does.
  static bool close(double x, double y) { return std::fabs(x - y) <= 1e-14 * std::max(std::fabs(x), std::fabs(y)); }
  // by_value_ takes the place of the near_ list. The type is read from the first drawing's record
  // alone, which is enough because record() goes on to the groups only when both types are equal.
  bool near_enough(const Record& r, int16_t code, double x, double y) const {
    if (by_value_) return close(x, y);
    for (const auto& [type, c] : near_)
      if (c == code && type == r.type) return std::fabs(x - y) <= 1e-14 * std::max(std::fabs(x), std::fabs(y));
    return false;
  }

  void add(std::string category, std::string detail) { out_.push_back({std::move(category), std::move(detail)}); }

  // Comparing bytes makes 0 and -0 differ, while a NaN equals another with the same bits.
  static bool same_real(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }
  static std::string hex(Handle h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
    return buf;
  }
  // Seventeen significant digits tell any two different finite doubles apart, so a difference in
  // the last bit shows in the message.
  static std::string shown(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
  }

  // Fills why only when it returns false. Code and type are compared first, so that the switch on
  // x.type reads the same member of both groups.
  bool same_group(const Record& ra, const Group& x, const Record& rb, const Group& y, std::string& why) const {
    if (x.code != y.code || x.type != y.type) {
      why = "code/type " + std::to_string(x.code) + "/" + std::to_string(int(x.type)) + " vs " + std::to_string(y.code) +
            "/" + std::to_string(int(y.type));
      return false;
    }
    switch (x.type) {
      case ValueType::Text:
      case ValueType::Binary:
        // Each text is fetched through the record that holds its group. The message shows the
        // first 60 characters of each, so texts that differ further on look alike there.
        if (ra.text_of(x) != rb.text_of(y)) {
          why = "\"" + std::string(ra.text_of(x).substr(0, 60)) + "\" vs \"" + std::string(rb.text_of(y).substr(0, 60)) + "\"";
          return false;
        }
        return true;
      case ValueType::Real:
        if (!same_real(x.real, y.real) && !near_enough(ra, x.code, x.real, y.real)) {
          why = shown(x.real) + " vs " + shown(y.real);
          return false;
        }
        return true;
      case ValueType::Point:
        // Coordinates get a tolerance from by_value() but not from near(), whose list is asked for
        // Real groups alone.
        for (int k = 0; k < 3; ++k)
          if (!same_real(x.point[k], y.point[k]) && !(by_value_ && close(x.point[k], y.point[k]))) {
            why = "point " + shown(x.point[k]) + " vs " + shown(y.point[k]);
            return false;
          }
        // A z that is given on one side only counts as a difference even when the stored
        // coordinates agree.
        if (x.has_z != y.has_z) {
          why = "z given / not given";
          return false;
        }
        return true;
      case ValueType::Integer:
      case ValueType::Boolean:
        if (x.integer != y.integer) {
          why = std::to_string(x.integer) + " vs " + std::to_string(y.integer);
          return false;
        }
        return true;
      case ValueType::Handle:
        if (x.handle != y.handle) {
          why = hex(x.handle) + " vs " + hex(y.handle);
          return false;
        }
        return true;
    }
    return true;
  }

  // Reports at most one difference per list. A group inserted near the front shifts all that
  // follow, so going on after the first mismatch would mostly repeat it; the count is compared
  // only when the shared part agrees.
  void groups(const std::string& where, const char* category, const Record& a, const GroupList& ga,
              const Record& b, const GroupList& gb) {
    const size_t n = std::min(ga.size(), gb.size());
    for (size_t k = 0; k < n; ++k) {
      std::string why;
      if (!same_group(a, ga[k], b, gb[k], why)) {
        add(std::string(category) + " " + std::to_string(ga[k].code), where + " group " + std::to_string(k) + ": " + why);
        return;
      }
    }
    if (ga.size() != gb.size())
      add(std::string(category) + " count",
          where + ": " + std::to_string(ga.size()) + " vs " + std::to_string(gb.size()) + " groups");
  }

  void record(const Record& a, const Record& b) {
    const std::string where = a.type + " " + hex(a.handle);
    // Records of different kinds have nothing useful to compare further, so this ends the pair.
    // The differences below do not: one pair can add several.
    if (a.kind != b.kind || a.type != b.type) return add("record kind", where + " vs " + b.type + " " + hex(b.handle));
    if (a.handle != b.handle) add("record handle", where + " vs " + hex(b.handle));
    if (a.owner != b.owner) add("record owner", where + ": " + hex(a.owner) + " vs " + hex(b.owner));
    if (a.xdictionary != b.xdictionary) add("record extension dictionary", where);
    if (a.reactors != b.reactors) add("record reactors", where);
    if (a.skip != b.skip) add("record skip", where);
    // Both kinds are equal by now, so testing one record is enough.
    if (is_entity(a.kind)) {
      const EntityHeader& x = a.entity;
      const EntityHeader& y = b.entity;
      if (x.layer != y.layer) add("entity layer", where);
      if (x.linetype != y.linetype) add("entity line type", where);
      if (x.colour != y.colour) add("entity colour", where);
      if (x.rare().true_colour != y.rare().true_colour) add("entity true colour", where);
      if (!same_real(x.linetype_scale, y.linetype_scale)) add("entity line-type scale", where);
      if (x.lineweight != y.lineweight)
        add("entity line weight", where + ": " + std::to_string(x.lineweight) + " vs " + std::to_string(y.lineweight));
      if (x.invisible != y.invisible) add("entity invisible", where);
      if (x.paper_space != y.paper_space) add("entity paper space", where);
      if (x.rare().has_extrusion != y.rare().has_extrusion || !same_real(x.rare().extrusion.x, y.rare().extrusion.x) ||
          !same_real(x.rare().extrusion.y, y.rare().extrusion.y) || !same_real(x.rare().extrusion.z, y.rare().extrusion.z))
        add("entity extrusion", where);
      if (x.rare().material != y.rare().material) add("entity material", where);
      if (x.rare().plot_style != y.rare().plot_style) add("entity plot style", where);
      if (x.rare().transparency != y.rare().transparency) add("entity transparency", where);
    }
    groups(where, "groups", a, a.groups, b, b.groups);
    groups(where, "xdata", a, a.xdata, b, b.xdata);
  }

  // The indexes point into each drawing's own records and may differ; what they lead to is
  // compared. A record absent from the middle of one list pairs all later ones with a neighbour,
  // so one gap can give many differences as well as the length.
  void list(const std::string& where, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) record(a_.at(a[k]), b_.at(b[k]));
    if (a.size() != b.size())
      add("list length", where + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " records");
  }

  // Two passes: the first finds variables of a_ that are missing or changed in b_, the second
  // those that only b_ has. Their order is not compared.
  void header() {
    for (size_t i = 0; i < a_.header.size(); ++i) {
      const std::string name(a_.header.name_at(i));
      // Names ending in # are left out here and in the second pass, so they are reported neither
      // as missing nor as added. back() needs a name that is not empty.
      if (name.back() == '#') continue;
      const Group* y = b_.header.find(name);
      if (!y) {
        add("header " + name, name + " missing");
        continue;
      }
      Record ra, rb;  // the texts live in the headers: compare them there
      const Group& x = a_.header.value_at(i);
      bool same = x.code == y->code && x.type == y->type;
      if (same) {
        switch (x.type) {
          case ValueType::Text:
          case ValueType::Binary: same = a_.header.text_of(x) == b_.header.text_of(*y); break;
          case ValueType::Real: same = same_real(x.real, y->real); break;
          case ValueType::Point:
            same = same_real(x.point[0], y->point[0]) && same_real(x.point[1], y->point[1]) &&
                   same_real(x.point[2], y->point[2]) && x.has_z == y->has_z;
            break;
          default: same = x.integer == y->integer; break;
        }
      }
      if (!same) add("header " + name, name + " differs");
    }
    for (size_t i = 0; i < b_.header.size(); ++i) {
      const std::string name(b_.header.name_at(i));
      if (name.back() != '#' && !a_.header.has(name)) add("header " + name, name + " added");
    }
  }

  void classes() {
    // Classes are paired by index, so with unequal counts none is compared.
    if (a_.classes.size() != b_.classes.size()) return add("classes count", "");
    for (size_t i = 0; i < a_.classes.size(); ++i) {
      const ClassDef& x = a_.classes[i];
      const ClassDef& y = b_.classes[i];
      if (x.dxf_name != y.dxf_name || x.cpp_name != y.cpp_name || x.app_name != y.app_name ||
          x.proxy_flags != y.proxy_flags || x.was_proxy != y.was_proxy || x.is_entity != y.is_entity)
        add("class", x.dxf_name);
      // Instance count and number have categories of their own, so a test can expect them to
      // differ and still catch a change in the class itself.
      if (x.instance_count != y.instance_count) add("class instance count", x.dxf_name);
      if (x.number != y.number) add("class number", x.dxf_name);
    }
  }

  void table(TableKind t) {
    const Table& x = a_.table(t);
    const Table& y = b_.table(t);
    const std::string name(table_name(t));
    // A control record on one side only is a difference. The records are looked up only when both
    // sides have one, as kNone is no index.
    if ((x.control == kNone) != (y.control == kNone)) add("table control", name);
    else if (x.control != kNone) record(a_.at(x.control), b_.at(y.control));
    list(name + " table", x.records, y.records);
  }

  // Blocks are paired by index up to the shorter list. A pair whose names or flags differ still
  // has its entity lists compared.
  void blocks() {
    if (a_.blocks.size() != b_.blocks.size())
      add("blocks count", std::to_string(a_.blocks.size()) + " vs " + std::to_string(b_.blocks.size()));
    const size_t n = std::min(a_.blocks.size(), b_.blocks.size());
    for (size_t i = 0; i < n; ++i) {
      const Block& x = a_.blocks[i];
      const Block& y = b_.blocks[i];
      if (x.name != y.name || x.flags != y.flags || x.model_space != y.model_space || x.paper_space != y.paper_space ||
          x.purged != y.purged)
        add("block", x.name + " vs " + y.name);
      list("block " + x.name, x.entities, y.entities);
    }
  }
};

// Sets no tolerance, so reals must agree bit for bit; a test that needs one uses DrawingComparer
// itself.
inline std::vector<Difference> compare_drawings(const Drawing& a, const Drawing& b) {
  return DrawingComparer(a, b).run();
}

// With 25 differences and the default limit it gives 20 lines and then "... and 5 more"; without
// differences the text is empty.
inline std::string describe(const std::vector<Difference>& ds, size_t most = 20) {
  std::string s;
  for (size_t i = 0; i < ds.size() && i < most; ++i) s += "  [" + ds[i].category + "] " + ds[i].detail + "\n";
  if (ds.size() > most) s += "  ... and " + std::to_string(ds.size() - most) + " more\n";
  return s;
}

}  // namespace dwgkit
