// The DXF front end: sections, tables, blocks, entities and objects of an
// ASCII or binary DXF file into the drawing model.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "dwgkit/codepage.h"
#include "dwgkit/dxf_tags.h"
#include "dwgkit/front_ends.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/viewport_view.h"

namespace dwgkit {
namespace {

constexpr size_t kMaxWarnings = 200;
constexpr uint32_t kNoName = 0xFFFFFFFFu;

// The group codes that read_record_groups takes apart from the record's
// other groups (outside extended data): the handle, owner, reactors and
// extension dictionary, subclass markers, application groups, extended
// data's start, and the common entity properties.
struct TakenApart {
  bool code[1072] = {};
  constexpr TakenApart() {
    for (int c : {5, 105, 330, 360, 100, 102, 1001, 8, 6, 62, 420, 370, 48, 60, 67, 347, 390, 440, 210}) code[c] = true;
  }
};
constexpr TakenApart kTakenApart;

// The codes whose groups, outside extended data, are kept as they come and
// hold numbers: read_record_groups takes such a tag in a plain form in one
// pass.
struct PlainGroups {
  bool code[dxf_scan::kListedCodes] = {};
  constexpr PlainGroups() {
    for (uint32_t c = 0; c < dxf_scan::kListedCodes; ++c) {
      const ValueType type = value_type_of_code(int32_t(c));
      code[c] = !kTakenApart.code[c] && (type == ValueType::Real || type == ValueType::Point ||
                                         type == ValueType::Integer || type == ValueType::Boolean);
    }
  }
};
constexpr PlainGroups kPlainGroups;
constexpr bool kNoPlainGroups[dxf_scan::kListedCodes] = {};  // extended data

// Whether two names are equal, compared in place: the names compared while
// records are read are short, where a library compare costs more than the
// bytes.
inline bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool version_at_least(std::string_view version, std::string_view tag) {
  return version.size() == 6 && version.substr(0, 2) == "AC" && version >= tag;
}

class DxfReader {
 public:
  DxfReader(paged_file& f, Drawing& d, ProgressSteps& progress, FrontEndError& err)
      : tags_(f), d_(d), progress_(progress), err_(err) {}

  bool run();

 private:
  enum class Next { Tag, End, Stop };

  struct BlockBuild {
    Block block;
    uint32_t endblk = kNone;
    bool has_begin = false;
  };
  DxfTagReader tags_;
  Drawing& d_;
  ProgressSteps& progress_;
  FrontEndError& err_;
  TextEncoder encoder_;
  bool utf8_ = false;
  bool stopped_ = false;   // the rest of the file cannot be read
  bool cut_short_ = false;
  size_t tags_read_ = 0;
  int64_t run_tags_to_progress_ = 0;  // tags of the open run up to the progress's next step
  size_t dropped_warnings_ = 0;
  bool dropped_damage_ = false;  // a warning left out of the list told of damage
  bool section_open_ = false;    // inside a named section, its end not yet read
  bool saw_entities_ = false;    // an ENTITIES section was read
  std::string scratch_;
  bool any_content_ = false;
  bool saw_section_ = false;

  std::unordered_map<std::string, uint32_t> name_ids_;
  std::vector<std::string> names_;
  std::string last_name_;  // as the file wrote it
  uint32_t last_name_id_ = kNoName;
  // The record being read: its groups grow straight in the drawing's arena
  // (an open list of the arena, closed when the record is complete); its
  // extended data and texts in lists kept from record to record, copied
  // into the arena when the record is complete. Reading a record allocates
  // nothing.
  struct OpenGroups {
    Group* values = nullptr;
    size_t size = 0;
    size_t room = 0;
  };
  OpenGroups groups_;
  GroupList staged_xdata_;
  TextPool staged_texts_;
  // Points of the record being read whose x came without its y (positions in
  // its groups): old files write a LINE's groups as 10, 11, 20, 21, 30, 31.
  struct LoneX {
    size_t position;
    bool y_given = false;
  };
  std::vector<LoneX> lone_x_;
  bool last_point_has_y_ = false;  // set by read_point
  // Kinds and kept names (TypeName) of the record names met, by the name as
  // the file wrote it, and numbers of the layer and line-type names met, in
  // small tables indexed by the name's length and its first and last letters.
  struct KnownName {
    std::string name;
    Kind kind = Kind::Unknown;
    TypeName type;
    bool used = false;
  };
  std::array<KnownName, 64> known_names_;
  struct NamedId {
    std::string name;
    uint32_t id = kNoName;
  };
  std::array<NamedId, 64> name_ids_met_;
  static size_t slot_of(std::string_view name) {
    return (size_t(static_cast<unsigned char>(name.front())) + 7 * name.size() +
            3 * size_t(static_cast<unsigned char>(name.back()))) & 63;
  }
  std::vector<BlockBuild> blocks_;
  std::unordered_map<std::string, size_t> block_index_;  // upper-case name
  size_t model_ = SIZE_MAX, paper_ = SIZE_MAX;

  // Damage (something of the drawing left out) and notices (nothing lost).
  void warn(std::string text, Warning::Kind kind = Warning::Kind::damage);
  void notice(std::string text) { warn(std::move(text), Warning::Kind::notice); }
  uint32_t add(Record&& r);
  Record& new_record();
  // The kind and kept name of a record name (not empty).
  const KnownName& known_name(std::string_view name);
  // Gives the record the DXF name the file wrote and that name's kind.
  void name_record(Record& r, std::string_view name) {
    // Records in a row mostly have names met before.
    if (!name.empty()) {
      const KnownName& k = known_names_[slot_of(name)];
      if (k.used && same_name(k.name, name)) {
        r.kind = k.kind;
        r.type = k.type;
        return;
      }
    }
    name_new_record(r, name);
  }
  void name_new_record(Record& r, std::string_view name);
  // The next tag (comments passed over); inline where a record's groups are
  // read, the rest of the reader calls it.
  Next next(Tag& t) { return next_tag(t); }
  [[gnu::always_inline]] Next next_tag(Tag& t) {
    if (stopped_) return Next::Stop;
    const DxfTagReader::Status s = tags_.next(t);
    if (s == DxfTagReader::Status::Ok) {
      if ((++tags_read_ & 4095) == 0) progress_.at(tags_.position());
      if (t.code != 999) return Next::Tag;
    }
    return next_after(s, t);
  }
  Next next_after(DxfTagReader::Status s, Tag& t);
  // The text in the drawing's code page (UTF-8 texts of newer files
  // converted; others as they are).
  std::string_view convert(std::string_view text) { return utf8_ ? convert_utf8(text) : text; }
  std::string_view convert_utf8(std::string_view text);
  // Entities in a row mostly name the same layer: the last name's number is
  // kept, and those of the names met lately.
  uint32_t name_id(std::string_view name) {
    return last_name_id_ != kNoName && same_name(name, last_name_) ? last_name_id_ : other_name_id(name);
  }
  uint32_t other_name_id(std::string_view name);
  uint32_t find_name_id(std::string_view name);
  // An entity's layer or line type while the file is read: the number of the
  // name it gives plus one (resolve_names() makes it a handle).
  Handle name_number(std::string_view name) { return Handle(name_id(name)) + 1; }

  void read_header();
  void read_classes();
  void read_tables();
  void read_blocks();
  void read_entities();
  void read_objects();
  void skip_section(std::string_view name);
  // Reads the groups after a record's 0 tag up to the next 0 tag.
  void read_record(Record& r, bool entity);
  void read_record_groups(Record& r, bool entity);
  void add_group(const Record& r, const Tag& t, bool xdata);
  // Reads the tags of an open run of the page (see DxfTagReader::PageRun)
  // while they are plain numbers of codes plain[] marks, each kept as a
  // group as add_group() keeps such a tag, or (header: an entity's tags
  // before its second subclass, outside extended data) its layer, line type
  // or colour, taken into r's entity header as read_record_groups() takes
  // them; closes the run. Tag: the run ended at another tag read as next()
  // reads it (in t, counted); Closed: the run was closed by a y or z read as
  // next() reads it; None: the next tag is left for next().
  enum class RunEnd { None, Tag, Closed };
  RunEnd read_plain_run(DxfTagReader::PageRun& run, const bool* plain, bool header, Record& r, Tag& t);
  // A group of a code kPlainGroups marks, its number read in the plain form;
  // a point's y and z are read from the open run as it goes. False when the
  // run had to be closed to read them (they are read as next() reads them).
  [[gnu::always_inline]] bool add_plain_group(uint32_t code, const dxf_scan::PlainNumber& n,
                                              DxfTagReader::PageRun& run);
  // A run of the page's tags opened and closed: the tags it read are
  // counted as read when it is closed.
  bool open_run(DxfTagReader::PageRun& run) {
    if (!tags_.open_run(run)) return false;
    run_tags_to_progress_ = int64_t(4096 - (tags_read_ & 4095));
    return true;
  }
  void close_run(const DxfTagReader::PageRun& run) {
    tags_read_ += size_t(run.tags);
    tags_.close_run(run);
  }
  // After each tag of a run: the progress is told its position at every
  // 4096th tag read, as next_tag() tells it.
  [[gnu::always_inline]] void count_run_tag(DxfTagReader::PageRun& run) {
    if (run.tags != run_tags_to_progress_) return;
    close_run(run);
    progress_.at(tags_.position());
    open_run(run);  // nothing was given back: the run goes on from there
  }
  // An entity's layer (8), line type (6) or colour (62) taken into its
  // header; false for a tag of another code.
  [[gnu::always_inline]] bool take_layer_linetype_colour(EntityHeader& e, const Tag& t) {
    switch (t.code) {
      case 8: e.layer = name_number(convert(t.text)); return true;
      case 6: e.linetype = name_number(convert(t.text)); return true;
      case 62: e.colour = int16_t(t.integer); return true;
      default: return false;
    }
  }
  [[gnu::noinline]] void warn_bad_value(const Record& r, const Tag& t);
  [[gnu::always_inline]] Group& new_group(int32_t code, ValueType type, bool xdata);
  void put_text(Group& g, std::string_view text);
  // The y and z that follow a point's x of the code (see read_point below),
  // read from the run while it is open (open: cleared when it had to be
  // closed).
  [[gnu::always_inline]] bool read_point(int32_t code, double x, double xyz[3], DxfTagReader::PageRun& run,
                                         bool& open);
  bool read_point(const Tag& x, double xyz[3]);
  enum class Coordinate { Given, Absent, Ended };
  [[gnu::always_inline]] Coordinate read_coordinate(int32_t code, double& value, DxfTagReader::PageRun& run,
                                                    bool& open) {
    // (No run is open once the reading has stopped.)
    if (open && DxfTagReader::real_in_run(run, code, value)) {
      count_run_tag(run);
      return Coordinate::Given;
    }
    if (open) {
      close_run(run);
      open = false;
    }
    return read_coordinate_tag(code, value);
  }
  Coordinate read_coordinate_tag(int32_t code, double& value);
  bool complete_lone_point(int32_t code, double value);
  // Whether the tag ends the section (its ENDSEC, or the next section's or
  // the file's start after a section without one); the tags of the
  // records within it, most of them, are told apart in place.
  bool section_end(const Tag& t, std::string_view section) {
    return t.code == 0 && (t.text == "ENDSEC" || t.text == "SECTION" || t.text == "EOF") && ends_section(t, section);
  }
  bool ends_section(const Tag& t, std::string_view section);

  size_t block_named(std::string_view name);
  size_t space_block(bool paper);
  void add_entity(BlockBuild& b, uint32_t index);
  void resolve_names();
  void assemble_blocks();
};

void DxfReader::warn(std::string text, Warning::Kind kind) {
  if (d_.warnings.size() >= kMaxWarnings) {
    ++dropped_warnings_;
    dropped_damage_ |= kind == Warning::Kind::damage;
    return;
  }
  d_.warnings.push_back({std::move(text), kind});
}

uint32_t DxfReader::add(Record&& r) { return d_.add(std::move(r)); }

// A new record at the end of the drawing's records, to be read in place.
Record& DxfReader::new_record() { return d_.records.emplace_back(); }

const DxfReader::KnownName& DxfReader::known_name(std::string_view name) {
  KnownName& k = known_names_[slot_of(name)];
  if (!k.used || !same_name(k.name, name)) {
    k.name.assign(name);
    k.kind = kind_of_name(name);
    k.type = TypeName(name);
    k.used = true;
  }
  return k;
}

void DxfReader::name_new_record(Record& r, std::string_view name) {
  if (name.empty()) {
    r.type = TypeName();
    r.kind = kind_of_name(name);
    return;
  }
  const KnownName& k = known_name(name);
  r.kind = k.kind;
  r.type = k.type;
}

// What follows a read that gave no tag for next(): a comment (999, counted
// already) is passed over, an end or damage ends the reading or skips to
// the next record.
DxfReader::Next DxfReader::next_after(DxfTagReader::Status s, Tag& t) {
  for (;;) {
    switch (s) {
      case DxfTagReader::Status::Ok:
        if (t.code != 999) return Next::Tag;
        break;
      case DxfTagReader::Status::End:
        return Next::End;
      case DxfTagReader::Status::TooLong:
        warn("Reading stopped at " + tags_.place() + ": a line is too long");
        stopped_ = true;
        return Next::Stop;
      case DxfTagReader::Status::BadCode:
        if (tags_read_ == 0) {
          stopped_ = true;
          return Next::Stop;
        }
        if (tags_.resync()) {
          warn("Bad group code \"" + std::string(tags_.bad_line()) + "\" at " + tags_.place() +
               "; skipped to the next record");
          // The caller sees a record boundary and goes on from there.
          break;
        }
        warn("Bad group code \"" + std::string(tags_.bad_line()) + "\" at " + tags_.place() +
             "; the rest of the file is skipped");
        stopped_ = true;
        return Next::Stop;
    }
    s = tags_.next(t);
    if (s == DxfTagReader::Status::Ok && (++tags_read_ & 4095) == 0) progress_.at(tags_.position());
  }
}

std::string_view DxfReader::convert_utf8(std::string_view text) {
  bool plain = true;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      plain = false;
      break;
    }
  if (plain) return text;
  scratch_.clear();
  encoder_.append_utf8(scratch_, text);
  return scratch_;
}

uint32_t DxfReader::other_name_id(std::string_view name) {
  last_name_.assign(name);
  if (name.empty()) return last_name_id_ = find_name_id(name);
  NamedId& met = name_ids_met_[slot_of(name)];
  if (met.id == kNoName || !same_name(met.name, name)) {
    met.name.assign(name);
    met.id = find_name_id(name);
  }
  return last_name_id_ = met.id;
}



uint32_t DxfReader::find_name_id(std::string_view name) {
  std::string key = upper_case(name);
  auto it = name_ids_.find(key);
  if (it != name_ids_.end()) return it->second;
  uint32_t id = uint32_t(names_.size());
  names_.emplace_back(name);
  name_ids_.emplace(std::move(key), id);
  return id;
}

// The y and z that follow a point's x (codes x + 10 and x + 20); true when a
// z came. A tag that is neither is left for the next read.
inline bool DxfReader::read_point(int32_t code, double x, double xyz[3], DxfTagReader::PageRun& run, bool& open) {
  xyz[0] = x;
  xyz[1] = xyz[2] = 0;
  last_point_has_y_ = false;
  if (read_coordinate(code + 10, xyz[1], run, open) != Coordinate::Given) return false;
  last_point_has_y_ = true;
  return read_coordinate(code + 20, xyz[2], run, open) == Coordinate::Given;
}

bool DxfReader::read_point(const Tag& x, double xyz[3]) {
  // Tags read by next(): a run of the page for the y and z alone.
  DxfTagReader::PageRun run;
  bool open = !stopped_ && open_run(run);
  const bool has_z = read_point(x.code, x.real, xyz, run, open);
  if (open) close_run(run);
  return has_z;
}

// The next tag's real when it has the code (a coordinate of a point); a tag
// of another code is left for the next read. (read_coordinate takes the
// common form straight from the page.)
DxfReader::Coordinate DxfReader::read_coordinate_tag(int32_t code, double& value) {
  Tag u;
  if (next(u) != Next::Tag) return Coordinate::Ended;
  if (u.code != code) {
    tags_.unget(u);
    return Coordinate::Absent;
  }
  if (u.bad_value)
    warn("Bad value \"" + std::string(u.text.substr(0, 40)) + "\" for group " + std::to_string(u.code) + " at " +
         tags_.place());
  value = u.real;
  return Coordinate::Given;
}

// A y or z code after its point's x had come alone (the point's other groups
// between them): the y goes into the last point of that x code still without
// one, the z into the last point of that x code whose y came so. True when
// the value was taken.
bool DxfReader::complete_lone_point(int32_t code, double value) {
  const bool y = is_point_code(code - 10);
  const bool z = !y && is_point_code(code - 20);
  if (!y && !z) return false;
  for (size_t k = lone_x_.size(); k-- > 0;) {
    LoneX& lone = lone_x_[k];
    Group& g = groups_.values[lone.position];
    if (y && g.code == code - 10 && !lone.y_given) {
      g.point[1] = value;
      lone.y_given = true;
      return true;
    }
    if (z && g.code == code - 20 && lone.y_given && !g.has_z) {
      g.point[2] = value;
      g.has_z = true;
      return true;
    }
  }
  return false;
}

bool DxfReader::ends_section(const Tag& t, std::string_view section) {
  if (t.text == "ENDSEC") {
    section_open_ = false;
    return true;
  }
  if (t.text == "SECTION" || t.text == "EOF") {
    // The next section or the end follows: nothing of this one is lost.
    notice("The " + std::string(section) + " section has no ENDSEC (" + tags_.place() + ")");
    section_open_ = false;
    tags_.unget(t);
    return true;
  }
  return false;
}

bool DxfReader::run() {
  Tag t;
  bool saw_eof = false;
  size_t stray_warning = SIZE_MAX;  // the warning of groups outside any section
  bool warned_stray = false;
  for (;;) {
    Next n = next(t);
    if (n != Next::Tag) break;
    if (t.code == 0 && t.text == "EOF") {
      saw_eof = true;
      break;
    }
    if (t.code == 0 && t.text == "SECTION") {
      saw_section_ = true;
      if (next(t) != Next::Tag) break;
      if (t.code != 2) {
        warn("A section without a name at " + tags_.place());
        tags_.unget(t);
        continue;
      }
      std::string name(t.text);
      section_open_ = true;
      if (name == "HEADER") read_header();
      else if (name == "CLASSES") read_classes();
      else if (name == "TABLES") read_tables();
      else if (name == "BLOCKS") read_blocks();
      else if (name == "ENTITIES") read_entities();
      else if (name == "OBJECTS") read_objects();
      else skip_section(name);
      continue;
    }
    // Values outside any section (header variables of a section whose
    // start is missing) draw nothing; a record among them (a code 0 other
    // than a section's end) is an entity or object left out.
    const bool record = t.code == 0 && t.text != "ENDSEC";
    if (!warned_stray) {
      stray_warning = d_.warnings.size() < kMaxWarnings ? d_.warnings.size() : SIZE_MAX;
      warn("Groups outside any section skipped at " + tags_.place(),
           record ? Warning::Kind::damage : Warning::Kind::notice);
      warned_stray = true;
    } else if (record) {
      if (stray_warning != SIZE_MAX) d_.warnings[stray_warning].kind = Warning::Kind::damage;
      else dropped_damage_ = true;
    }
  }
  if (tags_read_ == 0 || (stopped_ && !any_content_ && d_.header.size() == 0)) {
    err_.error = tags_read_ == 0 && !tags_.binary() ? LoadError::NotADrawing : LoadError::Damaged;
    err_.message = err_.error == LoadError::NotADrawing ? "The file is neither DWG nor DXF"
                                                        : "The file is damaged at " + tags_.place();
    return false;
  }
  if (!saw_section_) {
    err_.error = LoadError::NotADrawing;
    err_.message = "The file is neither DWG nor DXF (no DXF section)";
    return false;
  }
  if (!any_content_ && d_.header.size() == 0) {
    err_.error = LoadError::NoContent;
    err_.message = "The file holds no drawing";
    return false;
  }
  // A file that ends inside a section or a record, or before its entities,
  // was cut and lost what followed; one whose last section was closed after
  // the entities only lacks its end marker.
  if (!saw_eof && !stopped_) {
    if (cut_short_ || section_open_ || !saw_entities_) warn("The file is cut short at " + tags_.place());
    else notice("The file has no EOF");
  }
  if (!d_.header.has("$DWGCODEPAGE")) d_.header.set_integer("$DWGCODEPAGE", 3, kAnsi1252);
  resolve_names();
  // R12 files keep a viewport's view in its extended data.
  for (Record& r : d_.records)
    if (r.kind == Kind::Viewport && r.find(45) == nullptr) view_from_mview_data(r, d_);
  assemble_blocks();
  if (dropped_warnings_ > 0)
    d_.warnings.push_back({"... and " + std::to_string(dropped_warnings_) + " more warnings",
                           dropped_damage_ ? Warning::Kind::damage : Warning::Kind::notice});
  return true;
}

void DxfReader::skip_section(std::string_view name) {
  Tag t;
  while (next(t) == Next::Tag)
    if (section_end(t, name)) return;
}

void DxfReader::read_header() {
  Tag t;
  std::string name;
  while (next(t) == Next::Tag) {
    if (section_end(t, "HEADER")) return;
    if (t.code != 9) continue;  // a further group of the last variable: ignored
    name = std::string(t.text);
    if (next(t) != Next::Tag) return;
    if (t.code == 0 || t.code == 9) {
      tags_.unget(t);
      continue;
    }
    Group g;
    g.code = int16_t(t.code);
    g.type = t.type;
    if (t.bad_value) warn("Bad value \"" + std::string(t.text) + "\" of " + name + " at " + tags_.place());
    if (name == "$DWGCODEPAGE" && t.type == ValueType::Text) {
      int32_t number = codepage_number(t.text);
      if (number < 0) {
        notice("Unknown code page \"" + std::string(t.text) + "\"; ANSI_1252 is used");
        number = kAnsi1252;
      }
      d_.header.set_integer(name, 3, number);
      encoder_ = TextEncoder(number);
      continue;
    }
    switch (t.type) {
      case ValueType::Text:
        if (t.code == 5 || t.code == 105) {  // $HANDSEED
          uint64_t h = 0;
          if (!parse_hex_handle(t.text, h)) warn("Bad handle \"" + std::string(t.text) + "\" of " + name);
          d_.header.set_handle(name, int16_t(t.code), h);
        } else {
          d_.header.set_text(name, int16_t(t.code), convert(t.text));
        }
        if (name == "$ACADVER") {
          std::string_view v = t.text;
          utf8_ = version_at_least(v, "AC1021");
          if (!(v.size() == 6 && v.substr(0, 3) == "AC1") && !(v.size() >= 5 && v.substr(0, 3) == "AC2"))
            notice("Unknown version \"" + std::string(v) + "\"");
          else if (version_at_least(v, "AC1033"))
            notice("Version " + std::string(v) + " is newer than the kit knows; it is read as AC1032");
        }
        break;
      case ValueType::Point: {
        double xyz[3];
        bool has_z = read_point(t, xyz);
        d_.header.set_point(name, int16_t(t.code), xyz[0], xyz[1], xyz[2], has_z);
        break;
      }
      case ValueType::Real: d_.header.set_real(name, int16_t(t.code), t.real); break;
      case ValueType::Integer:
      case ValueType::Boolean: d_.header.set_integer(name, int16_t(t.code), t.integer); break;
      case ValueType::Handle: d_.header.set_handle(name, int16_t(t.code), Handle(t.integer)); break;
      case ValueType::Binary: {
        Group b;
        b.code = int16_t(t.code);
        b.type = ValueType::Binary;
        d_.header.set(name, b, t.text);
        break;
      }
    }
  }
}

// A new group at the end of the record's groups or extended data.
inline Group& DxfReader::new_group(int32_t code, ValueType type, bool xdata) {
  Group* g;
  if (xdata) {
    g = &staged_xdata_.emplace_back();
  } else {
    if (groups_.size == groups_.room) groups_.values = d_.arena.grow_list(groups_.values, groups_.size, groups_.room);
    g = new (&groups_.values[groups_.size++]) Group();
  }
  g->code = int16_t(code);
  g->type = type;
  return *g;
}

void DxfReader::put_text(Group& g, std::string_view text) {
  g.text.offset = uint32_t(staged_texts_.size());
  g.text.length = uint32_t(text.size());
  staged_texts_.append(text);
}

void DxfReader::warn_bad_value(const Record& r, const Tag& t) {
  warn("Bad value \"" + std::string(t.text.substr(0, 40)) + "\" for group " + std::to_string(t.code) + " of a " +
       r.type + " at " + tags_.place());
}

void DxfReader::add_group(const Record& r, const Tag& t, bool xdata) {
  if (t.bad_value) warn_bad_value(r, t);
  switch (t.type) {
    case ValueType::Text: put_text(new_group(t.code, ValueType::Text, xdata), convert(t.text)); break;
    case ValueType::Binary: put_text(new_group(t.code, ValueType::Binary, xdata), t.text); break;
    case ValueType::Real:
      if (!xdata && complete_lone_point(t.code, t.real)) break;
      new_group(t.code, ValueType::Real, xdata).real = t.real;
      break;
    case ValueType::Integer: new_group(t.code, ValueType::Integer, xdata).integer = t.integer; break;
    case ValueType::Boolean:
      if (xdata) new_group(t.code, ValueType::Integer, true).integer = t.integer;
      else new_group(t.code, ValueType::Boolean, false).integer = t.integer != 0 ? 1 : 0;
      break;
    case ValueType::Handle: new_group(t.code, ValueType::Handle, xdata).handle = Handle(t.integer); break;
    case ValueType::Point: {
      double xyz[3];
      const bool has_z = read_point(t, xyz);
      Group& g = new_group(t.code, ValueType::Point, xdata);
      g.point[0] = xyz[0];
      g.point[1] = xyz[1];
      g.point[2] = xyz[2];
      g.has_z = has_z;
      if (!xdata && !last_point_has_y_) lone_x_.push_back({groups_.size - 1});
      break;
    }
  }
}

// What add_group does with the tag of such a number (never a bad value).
inline bool DxfReader::add_plain_group(uint32_t code, const dxf_scan::PlainNumber& n, DxfTagReader::PageRun& run) {
  const int32_t c = int32_t(code);
  bool open = true;
  switch (dxf_scan::kCodeTypes.type[code]) {
    case ValueType::Real: {
      const double value = dxf_scan::plain_real(n);
      // (No point of the record waits for its y or z: most records.)
      if (!lone_x_.empty() && complete_lone_point(c, value)) break;
      new_group(c, ValueType::Real, false).real = value;
      break;
    }
    case ValueType::Integer: new_group(c, ValueType::Integer, false).integer = dxf_scan::plain_integer(n); break;
    case ValueType::Boolean:
      new_group(c, ValueType::Boolean, false).integer = dxf_scan::plain_integer(n) != 0 ? 1 : 0;
      break;
    case ValueType::Point: {
      double xyz[3];
      const bool has_z = read_point(c, dxf_scan::plain_real(n), xyz, run, open);
      Group& g = new_group(c, ValueType::Point, false);
      g.point[0] = xyz[0];
      g.point[1] = xyz[1];
      g.point[2] = xyz[2];
      g.has_z = has_z;
      if (!last_point_has_y_) lone_x_.push_back({groups_.size - 1});
      break;
    }
    default: break;
  }
  return open;
}

DxfReader::RunEnd DxfReader::read_plain_run(DxfTagReader::PageRun& run, const bool* plain, bool header, Record& r,
                                             Tag& t) {
  for (;;) {
    uint32_t code;
    dxf_scan::PlainNumber n;
    const DxfTagReader::InPage got = DxfTagReader::group_in_run(run, plain, code, n, t);
    if (got == DxfTagReader::InPage::None) {
      close_run(run);
      return RunEnd::None;
    }
    count_run_tag(run);
    if (got == DxfTagReader::InPage::Tag) {
      // Most entities name their layer, many their line type and colour (a
      // number in the page is never a bad one).
      if (header && take_layer_linetype_colour(r.entity, t)) continue;
      close_run(run);
      return RunEnd::Tag;
    }
    if (!add_plain_group(code, n, run)) return RunEnd::Closed;
  }
}

// The groups are read straight into the drawing's arena; the extended data
// and the texts are copied there once the record is complete. The record's
// lists are empty before.
void DxfReader::read_record(Record& r, bool entity) {
  groups_.values = d_.arena.open_list<Group>(groups_.room);
  groups_.size = 0;
  staged_xdata_.clear();
  staged_texts_.clear();
  read_record_groups(r, entity);
  r.groups.view(d_.arena.close_list(groups_.values, groups_.size), groups_.size);
  r.xdata.view(d_.arena.copy(staged_xdata_.data(), staged_xdata_.size()), staged_xdata_.size());
  r.texts.view(d_.arena.copy(staged_texts_.data(), staged_texts_.size()), staged_texts_.size());
  d_.arena.pack(r.reactors);
  d_.arena.pack(r.entity.rare_list);
}

void DxfReader::read_record_groups(Record& r, bool entity) {
  lone_x_.clear();
  Tag t;
  int subclasses = 0;
  bool in_xdata = false;
  int app_group = 0;  // 1 reactors, 2 extension dictionary, 3 another application's group
  const bool dimstyle = r.kind == Kind::DimStyle;
  for (;;) {
    // Most tags are read in runs straight from the page, and most of those
    // hold a number in its plain form that is kept as a group as it comes;
    // a run ends at any other tag (read from the page too where it can be),
    // and a tag that cannot be read from the page is read by next_tag.
    if (stopped_) break;
    RunEnd end = RunEnd::None;
    DxfTagReader::PageRun run;
    if (open_run(run))
      end = read_plain_run(run, in_xdata ? kNoPlainGroups : kPlainGroups.code, entity && subclasses <= 1 && !in_xdata,
                           r, t);
    if (end == RunEnd::Closed) continue;
    if (end == RunEnd::Tag) {
      if (t.code == 999) continue;  // a comment
    } else if (next_tag(t) != Next::Tag) {
      break;
    }
    if (t.code == 0) {
      tags_.unget(t);
      return;
    }
    // Most groups are none of the ones taken apart below.
    if (!in_xdata && uint32_t(t.code) < 1072 && !kTakenApart.code[t.code]) {
      add_group(r, t, false);
      continue;
    }
    if (t.code == 1001) in_xdata = true;
    if (in_xdata) {
      if (t.code >= 1000) {
        add_group(r, t, true);
        continue;
      }
      in_xdata = false;  // a writer went on with ordinary groups
    }
    if (t.code == 102) {
      if (!t.text.empty() && t.text[0] == '{') {
        app_group = t.text == "{ACAD_REACTORS" ? 1 : t.text == "{ACAD_XDICTIONARY" ? 2 : 3;
        if (app_group == 3) add_group(r, t, false);
      } else {
        if (app_group == 3) add_group(r, t, false);
        app_group = 0;
      }
      continue;
    }
    if (app_group == 1 && t.code == 330) {
      r.reactors.push_back(Handle(t.integer));
      continue;
    }
    if (app_group == 2 && t.code == 360) {
      r.xdictionary = Handle(t.integer);
      continue;
    }
    // The handle: group 5, but 105 in DIMSTYLE records (whose group 5 is a block name in R12).
    if (r.handle == 0 && t.code == (dimstyle ? 105 : 5)) {
      uint64_t h = 0;
      if (!parse_hex_handle(t.text, h)) warn("Bad handle \"" + std::string(t.text.substr(0, 20)) + "\" at " + tags_.place());
      r.handle = h;
      continue;
    }
    if (t.code == 330 && subclasses == 0 && r.owner == 0 && app_group == 0) {
      r.owner = Handle(t.integer);
      continue;
    }
    if (t.code == 100) {
      ++subclasses;
      add_group(r, t, false);
      continue;
    }
    if (entity) {
      EntityHeader& e = r.entity;
      if (subclasses <= 1) {
        if (take_layer_linetype_colour(e, t)) continue;
        switch (t.code) {
          case 420: e.edit_rare().true_colour = int32_t(t.integer & 0xFFFFFF); continue;
          case 370: e.lineweight = int16_t(t.integer); continue;
          case 48: e.linetype_scale = t.real; continue;
          case 60: e.invisible = t.integer != 0; continue;
          case 67: e.paper_space = t.integer != 0; continue;
          case 347: e.edit_rare().material = Handle(t.integer); continue;
          case 390: e.edit_rare().plot_style = Handle(t.integer); continue;
          case 440: e.edit_rare().transparency = int32_t(t.integer); continue;
          default: break;
        }
      }
      if (t.code == 210 && !e.rare().has_extrusion) {
        if (t.bad_value) warn_bad_value(r, t);
        double xyz[3];
        read_point(t, xyz);
        e.edit_rare().has_extrusion = true;
        e.edit_rare().extrusion = {xyz[0], xyz[1], xyz[2]};
        continue;
      }
    }
    add_group(r, t, false);
  }
  if (!stopped_) cut_short_ = true;
}

void DxfReader::read_classes() {
  Tag t;
  while (next(t) == Next::Tag) {
    if (section_end(t, "CLASSES")) return;
    if (t.code != 0) continue;
    Record r;
    r.type = std::string(t.text);
    read_record(r, false);
    if (r.type != "CLASS") continue;
    ClassDef c;
    c.dxf_name = std::string(r.text(1));
    c.cpp_name = std::string(r.text(2));
    c.app_name = std::string(r.text(3));
    c.proxy_flags = int32_t(r.integer(90));
    c.instance_count = int32_t(r.integer(91));
    c.was_proxy = r.integer(280) != 0;
    c.is_entity = r.integer(281) != 0;
    d_.classes.push_back(std::move(c));
  }
}

void DxfReader::read_tables() {
  Tag t;
  while (next(t) == Next::Tag) {
    if (section_end(t, "TABLES")) return;
    if (t.code != 0) continue;
    if (t.text != "TABLE") {
      warn("A " + std::string(t.text) + " outside a table skipped at " + tags_.place());
      Record skip;
      read_record(skip, false);
      continue;
    }
    Record control;
    control.kind = Kind::TableControl;
    control.type = "TABLE";
    read_record(control, false);
    std::string table_type(control.text(2));
    Kind record_kind = kind_of_name(table_type);
    TableKind tk{};
    bool known = table_of_kind(record_kind, tk);
    uint32_t control_index = add(std::move(control));
    if (known && d_.table(tk).control == kNone) d_.table(tk).control = control_index;
    if (!known) warn("Unknown table \"" + table_type + "\" skipped");
    any_content_ = true;
    while (next(t) == Next::Tag) {
      if (t.code != 0) continue;
      if (t.text == "ENDTAB") break;
      if (t.text == "TABLE" || t.text == "ENDSEC" || t.text == "SECTION" || t.text == "EOF") {
        notice("The " + table_type + " table has no ENDTAB (" + tags_.place() + ")");
        tags_.unget(t);
        break;
      }
      Record r;
      name_record(r, t.text);
      read_record(r, false);
      if (!known || r.kind != record_kind) {
        if (known) warn("A " + r.type + " in the " + table_type + " table skipped at " + tags_.place());
        continue;
      }
      d_.table(tk).records.push_back(add(std::move(r)));
    }
  }
}

size_t DxfReader::block_named(std::string_view name) {
  std::string key = upper_case(name);
  auto it = block_index_.find(key);
  if (it != block_index_.end()) return it->second;
  BlockBuild b;
  b.block.name = std::string(name);
  blocks_.push_back(std::move(b));
  block_index_.emplace(std::move(key), blocks_.size() - 1);
  return blocks_.size() - 1;
}

size_t DxfReader::space_block(bool paper) {
  size_t& cached = paper ? paper_ : model_;
  if (cached != SIZE_MAX) return cached;
  const char* names[2] = {paper ? "*PAPER_SPACE" : "*MODEL_SPACE", paper ? "$PAPER_SPACE" : "$MODEL_SPACE"};
  for (const char* n : names) {
    auto it = block_index_.find(n);
    if (it != block_index_.end()) return cached = it->second;
  }
  return cached = block_named(paper ? "*Paper_Space" : "*Model_Space");
}

void DxfReader::add_entity(BlockBuild& b, uint32_t index) {
  b.block.entities.push_back(index);
  any_content_ = true;
}

void DxfReader::read_blocks() {
  Tag t;
  size_t current = SIZE_MAX;
  bool skipping = false;  // inside a second definition of a block name
  while (next(t) == Next::Tag) {
    if (section_end(t, "BLOCKS")) return;
    if (t.code != 0) continue;
    Record r;
    name_record(r, t.text);
    read_record(r, true);
    if (r.kind == Kind::Block) {
      std::string_view name = r.text(2);
      if (name.empty()) name = r.text(3);
      std::string block_name(name);
      auto it = block_index_.find(upper_case(block_name));
      if (block_name.empty() || (it != block_index_.end() && blocks_[it->second].has_begin)) {
        // References by name take the first definition: a second one is
        // never drawn, a nameless one cannot be.
        warn("A second or nameless block definition \"" + block_name + "\" skipped at " + tags_.place(),
             block_name.empty() ? Warning::Kind::damage : Warning::Kind::notice);
        current = SIZE_MAX;
        skipping = true;
        continue;
      }
      skipping = false;
      current = block_named(block_name);
      BlockBuild& b = blocks_[current];
      b.has_begin = true;
      b.block.flags = int32_t(r.integer(70));
      uint32_t at = add(std::move(r));
      b.block.entities.insert(b.block.entities.begin(), at);
      any_content_ = true;
      continue;
    }
    if (skipping) {
      if (r.kind == Kind::EndBlk) skipping = false;
      continue;
    }
    if (current == SIZE_MAX) {
      warn("A " + r.type + " outside a block definition skipped at " + tags_.place());
      continue;
    }
    uint32_t at = add(std::move(r));
    if (d_.at(at).kind == Kind::EndBlk) {
      blocks_[current].endblk = at;
      current = SIZE_MAX;
    } else {
      add_entity(blocks_[current], at);
    }
  }
}

void DxfReader::read_entities() {
  saw_entities_ = true;
  Tag t;
  size_t sequence_block = SIZE_MAX;  // the block of the POLYLINE or INSERT whose sub-entities follow
  while (next_tag(t) == Next::Tag) {
    if (t.code != 0) continue;
    if (section_end(t, "ENTITIES")) return;
    // Read in place: nothing else adds records while an entity is read.
    Record& r = new_record();
    name_record(r, t.text);
    read_record(r, true);
    if (r.kind == Kind::Block || r.kind == Kind::EndBlk) {
      // A block's start or end marker draws nothing; the entities after it
      // are still read.
      notice("A " + r.type + " in the ENTITIES section skipped at " + tags_.place());
      d_.records.pop_back();
      continue;
    }
    bool sub = r.kind == Kind::Vertex || r.kind == Kind::Attrib || r.kind == Kind::SeqEnd;
    size_t b = sub && sequence_block != SIZE_MAX ? sequence_block : space_block(r.entity.paper_space);
    if (r.kind == Kind::Polyline || r.kind == Kind::Insert) sequence_block = b;
    else if (!sub || r.kind == Kind::SeqEnd) sequence_block = SIZE_MAX;
    add_entity(blocks_[b], uint32_t(d_.records.size() - 1));
  }
}

void DxfReader::read_objects() {
  Tag t;
  while (next(t) == Next::Tag) {
    if (section_end(t, "OBJECTS")) return;
    if (t.code != 0) continue;
    Record r;
    name_record(r, t.text);
    if (r.kind == Kind::Unknown || is_entity(r.kind) || is_table_record(r.kind)) r.kind = Kind::OtherObject;
    read_record(r, false);
    d_.objects.push_back(add(std::move(r)));
    any_content_ = true;
  }
}

// Layer and line-type names of entities become handles; a layer or line type
// that the tables lack is made up (layer colour 7, line type CONTINUOUS; a
// line type without a pattern).
void DxfReader::resolve_names() {
  d_.ensure_default_records();
  std::vector<uint32_t> layer_of(names_.size(), kNone), linetype_of(names_.size(), kNone);
  auto index_table = [&](TableKind tk, std::vector<uint32_t>& out) {
    for (uint32_t i : d_.table(tk).records) {
      auto it = name_ids_.find(upper_case(d_.at(i).name()));
      if (it != name_ids_.end() && out[it->second] == kNone) out[it->second] = i;
    }
  };
  index_table(TableKind::Layer, layer_of);
  index_table(TableKind::LType, linetype_of);
  // While the file is read, an entity's layer and line type hold the number
  // of the name it gave plus one (0: none given), so that the names need no
  // list of their own beside the records. Only entities read from the file
  // (and kept) hold such numbers: every other record has 0 there until now.
  std::vector<char> used_layer(names_.size(), 0), used_linetype(names_.size(), 0);
  for (const Record& r : d_.records) {
    if (r.entity.layer != 0) used_layer[r.entity.layer - 1] = 1;
    if (r.entity.linetype != 0) used_linetype[r.entity.linetype - 1] = 1;
  }
  for (uint32_t id = 0; id < names_.size(); ++id) {
    if (used_linetype[id] && linetype_of[id] == kNone) {
      Record r;
      r.kind = Kind::LType;
      r.type = "LTYPE";
      r.add_text(2, names_[id]);
      r.add_integer(70, 0);
      r.add_text(3, "");
      r.add_integer(72, 65);
      r.add_integer(73, 0);
      r.add_real(40, 0);
      linetype_of[id] = d_.add(std::move(r));
      d_.table(TableKind::LType).records.push_back(linetype_of[id]);
    }
    if (used_layer[id] && layer_of[id] == kNone) {
      Record r;
      r.kind = Kind::Layer;
      r.type = "LAYER";
      r.add_text(2, names_[id]);
      r.add_integer(70, 0);
      r.add_integer(62, 7);
      r.add_text(6, "CONTINUOUS");
      layer_of[id] = d_.add(std::move(r));
      d_.table(TableKind::Layer).records.push_back(layer_of[id]);
    }
  }
  d_.assign_missing_handles();
  // The handle of each name used (the records made up above hold no name
  // numbers).
  std::vector<Handle> layer_handle(names_.size(), 0), linetype_handle(names_.size(), 0);
  for (uint32_t id = 0; id < names_.size(); ++id) {
    if (used_layer[id]) layer_handle[id] = d_.at(layer_of[id]).handle;
    if (used_linetype[id]) linetype_handle[id] = d_.at(linetype_of[id]).handle;
  }
  for (Record& r : d_.records) {
    EntityHeader& e = r.entity;
    if (e.layer != 0) e.layer = layer_handle[e.layer - 1];
    if (e.linetype != 0) e.linetype = linetype_handle[e.linetype - 1];
  }
}

void DxfReader::assemble_blocks() {
  for (BlockBuild& b : blocks_) {
    if (b.endblk != kNone) b.block.entities.push_back(b.endblk);
    else if (b.has_begin) {
      notice("Block " + b.block.name + " has no ENDBLK");
      Record end;
      end.kind = Kind::EndBlk;
      end.type = "ENDBLK";
      if (!b.block.entities.empty()) end.entity = d_.at(b.block.entities.front()).entity;
      if (end.entity.rare().has_extrusion) end.entity.edit_rare().has_extrusion = false;
      b.block.entities.push_back(d_.add(std::move(end)));
    }
    d_.blocks.push_back(std::move(b.block));
  }
}

}  // namespace

bool read_dxf(paged_file& f, Drawing& d, ProgressSteps& progress, FrontEndError& err) {
  d.records.reserve(size_t(paged_length(&f) / 256) + 64);  // a record takes some 150 to 600 bytes of file
  DxfReader reader(f, d, progress, err);
  return reader.run();
}

}  // namespace dwgkit
