// The checks a drawing passes before it is written: names, texts, numbers,
// extended data and references that an AutoCAD 2000 file cannot hold are
// refused with the record and group they concern.
#include "dwgkit/write_checks.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>

#include "dwgkit/text_utils.h"
#include "dwgkit/utilities.h"

namespace dwgkit {
namespace {

// A weight's position here is the index lineweight_index returns, so the order matters as much as
// the values: 25 sits at place 7.
constexpr int32_t kWeights[24] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50,
                                  53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Expects the caller to have matched the backslash at i. The length test comes first and keeps the
// later indexing within the text.
bool unicode_escape_at(std::string_view s, size_t i) {
  if (i + 7 > s.size() || s[i + 1] != 'U' || s[i + 2] != '+') return false;
  for (size_t k = i + 3; k < i + 7; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
  return true;
}

// The range of an integer group's value by its code.
bool integer_range(int32_t code, int64_t& low, int64_t& high) {
  auto set = [&](int64_t l, int64_t h) {
    low = l;
    high = h;
    return true;
  };
  // The last range stops at 1070 because 1071 holds 32 bits and is matched further down.
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 279) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
    return set(-32768, 32767);
  // The range joins the signed and unsigned readings of one byte, so both -1 and 255 pass.
  if (code >= 280 && code <= 289) return set(-128, 255);
  if (code >= 290 && code <= 299) return set(0, 1);
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || code == 1071)
    return set(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  // Codes outside the ranges above end here too, with low and high left unset, so a caller may
  // read them only after a true.
  return false;  // 160-169: 64 bits, anything goes
}

// Walks one drawing and keeps the first fault it meets. It holds the drawing by reference, so the
// drawing must outlive it, and status_ is never reset, so one object serves one run.
class Checker {
 public:
  explicit Checker(const Drawing& d) : d_(d) {}
  WriteStatus run();

 private:
  const Drawing& d_;
  WriteStatus status_;

  bool failed() const { return !status_.ok(); }
  // The first fault wins: later calls return at once, so the checks can call this several times in
  // a row without testing failed() in between.
  void fail(WriteError e, const Record& r, int32_t code, const std::string& why) {
    if (failed()) return;
    status_.error = e;
    std::string who = r.type.empty() ? std::string(name_of_kind(r.kind)) : r.type.str();
    status_.message = who + " " + handle_to_hex(r.handle);
    // t only receives the output of table_of_kind; its yes or no decides whether the record's name
    // is added to the message.
    TableKind t;
    if (table_of_kind(r.kind, t)) status_.message += " \"" + std::string(r.name()) + "\"";
    status_.message += code != 0 ? " group " + std::to_string(code) + ": " + why : ": " + why;
  }
  // Handle 0 stands for no reference and passes; any other handle must lead to a record of the
  // drawing.
  void check_reference(const Record& r, int32_t code, Handle h) {
    if (h != 0 && !d_.find(h)) fail(WriteError::UnknownHandle, r, code, "handle " + handle_to_hex(h) + " names no record");
  }
  void check_real(const Record& r, int32_t code, double v) {
    if (!std::isfinite(v)) fail(WriteError::BadValue, r, code, "the value is not a finite number");
  }
  void check_group(const Record& r, const Group& g, bool xdata);
  void check_record(const Record& r);
  void check_entity(const Record& r);
  void check_xdata(const Record& r);
  void check_names();
};

// With xdata set, three tests are left out: the general text limit (check_xdata applies its own
// limits by code), the standard line weights and the lookup of handles.
void Checker::check_group(const Record& r, const Group& g, bool xdata) {
  switch (g.type) {
    case ValueType::Text: {
      const std::string_view text = r.text_of(g);
      if (!xdata && text.size() > kMaxTextBytes)
        fail(WriteError::BadValue, r, g.code,
             "the text of " + std::to_string(text.size()) + " bytes is longer than " + std::to_string(kMaxTextBytes));
      break;
    }
    case ValueType::Real: check_real(r, g.code, g.real); break;
    case ValueType::Point:
      for (double v : g.point) check_real(r, g.code, v);
      break;
    case ValueType::Integer:
    case ValueType::Boolean: {
      int64_t low, high;
      // integer_range must stay the first operand, since low and high have values only once it
      // returned true. A 290 group holding 2 fails here against 0 to 1.
      if (integer_range(g.code, low, high) && (g.integer < low || g.integer > high))
        fail(WriteError::BadValue, r, g.code,
             "the value " + std::to_string(g.integer) + " is outside " + std::to_string(low) + " to " +
                 std::to_string(high));
      // A value too wide for the cast has already failed the 16-bit range above, so a wrapped
      // number that happens to look standard cannot hide the fault.
      if (!xdata && g.code == 370 && lineweight_index(int32_t(g.integer)) == -1000)
        fail(WriteError::BadValue, r, g.code, "the line weight " + std::to_string(g.integer) + " is no standard one");
      break;
    }
    case ValueType::Handle:
      if (!xdata) check_reference(r, g.code, g.handle);
      break;
    case ValueType::Binary: break;
  }
}

// Tests the fields that the entity header keeps outside the groups, reporting each under the DXF
// code it belongs to, then the names that must resolve.
void Checker::check_entity(const Record& r) {
  const EntityHeader& e = r.entity;
  if (!d_.seek(TableKind::Layer, e.layer)) fail(WriteError::UnknownHandle, r, 8, "the layer " + handle_to_hex(e.layer) + " names no LAYER");
  // A line type of 0 is passed over, while the layer above is looked up whatever its handle is.
  if (e.linetype != 0 && !d_.seek(TableKind::LType, e.linetype))
    fail(WriteError::UnknownHandle, r, 6, "the line type " + handle_to_hex(e.linetype) + " names no LTYPE");
  if (e.colour < 0 || e.colour > 257)
    fail(WriteError::BadValue, r, 62, "the colour " + std::to_string(e.colour) + " is outside 0 to 257");
  if (lineweight_index(e.lineweight) == -1000)
    fail(WriteError::BadValue, r, 370, "the line weight " + std::to_string(e.lineweight) + " is no standard one");
  check_real(r, 48, e.linetype_scale);
  check_real(r, 210, e.rare().extrusion.x);
  check_real(r, 210, e.rare().extrusion.y);
  check_real(r, 210, e.rare().extrusion.z);
  check_reference(r, 390, e.rare().plot_style);
  // Names that must lead to records.
  if (r.kind == Kind::Text || r.kind == Kind::Attrib || r.kind == Kind::AttDef || r.kind == Kind::MText) {
    // An entity without a group 7 passes; only a style that is actually named has to exist.
    const Group* style = r.find(7);
    if (style && style->type == ValueType::Text && !d_.find_by_name(TableKind::Style, r.text_of(*style)))
      fail(WriteError::UnknownHandle, r, 7, "no STYLE is named \"" + std::string(r.text_of(*style)) + "\"");
  }
  if (r.kind == Kind::Insert) {
    const std::string_view name = r.text(2);
    if (!d_.block_by_name(name)) fail(WriteError::UnknownHandle, r, 2, "no block is named \"" + std::string(name) + "\"");
  }
}

void Checker::check_xdata(const Record& r) {
  if (r.xdata.empty()) return;
  for (const Group& g : r.xdata) {
    check_group(r, g, true);
    // The length stays 0 for numbers, points and handles, so the limits below can only trip on
    // texts and binary chunks.
    const size_t n = g.type == ValueType::Text || g.type == ValueType::Binary ? r.text_of(g).size() : 0;
    if (g.code == 1001) {
      if (n > kMaxApplicationBytes)
        fail(WriteError::BadValue, r, 1001, "the application name is longer than " + std::to_string(kMaxApplicationBytes) + " bytes");
      else if (!d_.find_by_name(TableKind::AppId, r.text_of(g)))
        fail(WriteError::UnknownHandle, r, 1001, "no APPID is named \"" + std::string(r.text_of(g)) + "\"");
    } else if (g.code == 1000 && n > kMaxXDataStringBytes) {
      fail(WriteError::BadValue, r, 1000, "the string of " + std::to_string(n) + " bytes is longer than " + std::to_string(kMaxXDataStringBytes));
    } else if (g.code == 1004 && n > kMaxXDataBinaryBytes) {
      fail(WriteError::BadValue, r, 1004, "the chunk of " + std::to_string(n) + " bytes is longer than " + std::to_string(kMaxXDataBinaryBytes));
    } else if (g.code >= 1002 && g.code <= 1003 && n > kMaxXDataStringBytes) {
      fail(WriteError::BadValue, r, g.code, "the string is longer than " + std::to_string(kMaxXDataStringBytes) + " bytes");
    }
  }
  // Tested after the loop, so a fault inside a group is reported in preference to this one. The
  // early return for empty data makes front() valid.
  if (r.xdata.front().code != 1001) fail(WriteError::BadValue, r, r.xdata.front().code, "extended data must begin with its application (1001)");
  const size_t bytes = xdata_bytes(r);
  if (bytes > kMaxXDataBytes)
    fail(WriteError::BadValue, r, 1001, "the extended data of " + std::to_string(bytes) + " bytes is more than " + std::to_string(kMaxXDataBytes));
}

// Covers the links, then the groups, then the entity header, and the extended data last; this
// order decides which of several faults is reported.
void Checker::check_record(const Record& r) {
  check_reference(r, 330, r.owner);
  check_reference(r, 360, r.xdictionary);
  for (Handle h : r.reactors) check_reference(r, 330, h);
  for (const Group& g : r.groups) {
    check_group(r, g, false);
    if (failed()) return;
  }
  if (is_entity(r.kind)) check_entity(r);
  check_xdata(r);
}

void Checker::check_names() {
  for (int t = 0; t < kTableCount; ++t) {
    // A fresh set for each table: a layer and a style may share a name, but two layers may not.
    std::unordered_set<std::string> seen;
    for (uint32_t i : d_.tables[t].records) {
      const Record& r = d_.at(i);
      // Skipped records take no part, so a passed-over duplicate does not make the name of the
      // record that is kept count as in use.
      if (r.skip) continue;
      // A style that loads a shape file has no name.
      if (TableKind(t) == TableKind::Style && r.name().empty() && (r.flags() & 1) != 0) continue;
      const std::string fault = table_name_fault(r.name(), TableKind(t));
      if (!fault.empty()) return fail(WriteError::BadName, r, 2, fault);
      // Names are compared in upper case, so "Walls" and "WALLS" collide. Viewports are exempt
      // because several VPORT records may carry one name, as the tiles of "*Active" do.
      if (TableKind(t) != TableKind::VPort && !seen.insert(upper_case(r.name())).second)
        return fail(WriteError::NameInUse, r, 2, "the name is in use");
    }
  }
}

// Names come first, then tables, blocks, objects and header variables. A fault from check_names is
// returned by the test at the end of the first table's pass, and fail keeps that pass from
// replacing it.
WriteStatus Checker::run() {
  check_names();
  for (const Table& t : d_.tables) {
    // A table whose control is kNone has no control record to check.
    if (t.control != kNone) check_record(d_.at(t.control));
    for (uint32_t i : t.records)
      if (is_written_table_record(d_.at(i))) check_record(d_.at(i));
    if (failed()) return status_;
  }
  for (const Block& b : d_.blocks)
    for (uint32_t i : b.entities) {
      check_record(d_.at(i));
      if (failed()) return status_;
    }
  for (uint32_t i : d_.objects) {
    check_record(d_.at(i));
    if (failed()) return status_;
  }
  // fail words its message from a Record, which a header variable does not have, so the status is
  // set directly. The returns above ensure that no earlier fault is overwritten. Only reals and
  // points are tested here.
  for (size_t i = 0; i < d_.header.size(); ++i) {
    const Group& g = d_.header.value_at(i);
    if (g.type == ValueType::Real && !std::isfinite(g.real)) {
      status_.error = WriteError::BadValue;
      status_.message = "Header variable " + std::string(d_.header.name_at(i)) + ": the value is not a finite number";
      break;
    }
    if (g.type == ValueType::Point && !(std::isfinite(g.point[0]) && std::isfinite(g.point[1]) && std::isfinite(g.point[2]))) {
      status_.error = WriteError::BadValue;
      status_.message = "Header variable " + std::string(d_.header.name_at(i)) + ": the value is not a finite number";
      break;
    }
  }
  return status_;
}

}  // namespace

// Returns the reason as a phrase that check_names puts into its message, or an empty string for a
// usable name. The length is counted in bytes, so a "\U+00E9" escape takes seven of the 255.
std::string table_name_fault(std::string_view name, TableKind t) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxNameBytes) return "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
  const bool star_allowed = t == TableKind::BlockRecord || t == TableKind::VPort;
  for (size_t i = 0; i < name.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up are not taken for negative values and refused as
    // control characters.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return "the name holds a control character";
    // Only a leading star with something after it passes: "*Model_Space" is accepted, while a lone
    // "*" falls through to the forbidden characters.
    if (c == '*' && i == 0 && star_allowed && name.size() > 1) continue;
    // "\U+hhhh" is how the model keeps a character outside the code page.
    if (c == '\\' && unicode_escape_at(name, i)) {
      // Six here and one from the loop step over the whole escape: in "A\U+00E9B" i goes from 1 to
      // 8, the "B". Any other backslash is refused below.
      i += 6;
      continue;
    }
    if (std::string_view("<>/\\\":;?*|=`").find(char(c)) != std::string_view::npos)
      return std::string("the name holds \"") + char(c) + "\"";
  }
  return {};
}

// The second test matches the exemption in check_names: a nameless shape-file style escapes the
// name rules, but run still checks its groups and references.
bool is_written_table_record(const Record& r) {
  return !r.skip || (r.kind == Kind::Style && r.name().empty() && (r.flags() & 1) != 0);
}

// Results run from 0 to 31, so -1000 cannot be mistaken for an index; the checks above compare
// against that very number.
int32_t lineweight_index(int32_t weight) {
  if (weight == -1) return 29;
  if (weight == -2) return 30;
  if (weight == -3) return 31;
  for (int32_t i = 0; i < 24; ++i)
    if (kWeights[i] == weight) return i;
  return -1000;
}

// Sums a fixed cost per group plus the length of strings and chunks. An application, the string
// "HELLO" and a 1070 come to 10 + 9 + 3 = 22 bytes.
size_t xdata_bytes(const Record& r) {
  size_t n = 0;
  for (const Group& g : r.xdata) {
    const size_t len = g.type == ValueType::Text || g.type == ValueType::Binary ? r.text_of(g).size() : 0;
    switch (g.code) {
      // The name's length does not count, because a handle takes its place.
      case 1001: n += 2 + 8; break;  // size and application handle
      case 1000: n += 1 + 1 + 2 + len; break;
      case 1002: n += 1 + 1; break;
      // A 1003 group is counted like a 1005, as eight bytes of handle, however long its text is.
      case 1003:
      case 1005: n += 1 + 8; break;
      case 1004: n += 1 + 1 + len; break;
      case 1070: n += 1 + 2; break;
      case 1071: n += 1 + 4; break;
      default:
        // Three doubles for a point, one for any other value.
        n += 1 + (g.type == ValueType::Point ? 24 : 8);
        break;
    }
  }
  return n;
}

// The Checker is a temporary, but run returns its status by value, so the result outlives it.
WriteStatus check_for_writing(const Drawing& d) { return Checker(d).run(); }

}  // namespace dwgkit
