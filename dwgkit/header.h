#pragma once
// The header variables of a drawing, by their DXF names ("$ACADVER",
// "$EXTMIN"). Each variable holds one group with the code DXF writes for it (a
// point is one group). Conventions every front end keeps:
// - $ACADVER: the version tag ("AC1015");
// - $DWGCODEPAGE: an Integer in the DWG numbering (30 = ANSI_1252, see codepage.h);
// - $TDCREATE, $TDUPDATE, $TDUCREATE, $TDUUPDATE: Real julian dates (day + fraction);
//   $TDINDWG, $TDUSRTIMER: Real days;
// - $CLAYER, $CELTYPE, $TEXTSTYLE, $DIMSTYLE, $CMLSTYLE, $UCSNAME ...: the name as
//   DXF writes it; the finishing step adds the handle of the named record as the
//   variable name with "#" appended ("$CLAYER#") where it can find it.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dwgkit/group.h"
#include "dwgkit/record.h"

namespace dwgkit {

class Header {
 public:
  bool has(std::string_view name) const { return find(name) != nullptr; }
  const Group* find(std::string_view name) const;
  std::string_view text_of(const Group& g) const { return {texts_.data() + g.text.offset, g.text.length}; }

  std::string_view text(std::string_view name, std::string_view fallback = {}) const;
  double real(std::string_view name, double fallback = 0) const;
  int64_t integer(std::string_view name, int64_t fallback = 0) const;
  Handle handle(std::string_view name) const;  // 0 when absent
  Point3 point(std::string_view name, Point3 fallback = {}) const;

  // Setting (front ends). A variable set again is replaced.
  void set_text(std::string_view name, int16_t code, std::string_view value);
  void set_real(std::string_view name, int16_t code, double value);
  void set_integer(std::string_view name, int16_t code, int64_t value);
  void set_handle(std::string_view name, int16_t code, Handle value);
  void set_point(std::string_view name, int16_t code, double x, double y, double z, bool has_z = true);
  void set(std::string_view name, const Group& g, std::string_view text_or_bytes = {});

  // Variables in the order first set.
  size_t size() const { return names_.size(); }
  std::string_view name_at(size_t i) const { return names_[i]; }
  const Group& value_at(size_t i) const { return values_[i]; }

 private:
  std::vector<std::string> names_;
  std::vector<Group> values_;
  std::string texts_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace dwgkit
