// The front end of DWG files before R13 (AC1.50, AC2.10 and AC1001 to AC1003 = 2.x,
// AC1004 = R9, AC1006 = R10, AC1009 = R11/R12): a flat header of fixed
// places, shorter in the earlier releases, table sections of fixed-size
// records and entity sections of records that each give their own length.
// Before R10 the records have no handles, their points lie at the entity's
// elevation and there are no UCS, viewport or application tables. The records go
// into the model as the R12 DXF of the same drawing gives them (angles in
// degrees, names instead of table numbers), so the reader sees no difference.
//
// Every read is checked against the end of its record and of the file: a
// record that runs past either is skipped with a warning, a header whose
// section places lie outside the file ends the load with "The file is
// damaged at byte N".
#include "dwgkit/dwg_old.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dwgkit/codepage.h"
#include "dwgkit/dwg_version.h"
#include "dwgkit/text_utils.h"

namespace dwgkit {
namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// Entity kinds by their number in the entity records.
enum OldKind : int32_t {
  kLine = 1,
  kPoint = 2,
  kCircle = 3,
  kShape = 4,
  kText = 7,
  kArc = 8,
  kTrace = 9,
  kSolid = 11,
  kBlock = 12,
  kEndBlk = 13,
  kInsert = 14,
  kAttDef = 15,
  kAttrib = 16,
  kSeqEnd = 17,
  kJump = 18,
  kPolyline = 19,
  kVertex = 20,
  kLine3d = 21,
  kFace3d = 22,
  kDimension = 23,
  kViewport = 24,
};

// Entity mode bits (the byte after the kind).
constexpr uint8_t kHasAttributes = 0x80, kHasExtra = 0x40, kHasHandle = 0x20, kHasThickness = 0x08,
                  kHasElevation = 0x04, kHasLinetype = 0x02, kHasColour = 0x01;

// A bounded reader over part of the file: a read past the end gives zeros
// and marks the reader bad, so a record is checked once after it is read.
class OldCursor {
 public:
  OldCursor(const std::vector<uint8_t>& b, size_t pos, size_t end) : b_(b), pos_(pos), end_(end) {
    if (end_ > b_.size()) end_ = b_.size();
    limit(end_);
  }
  // Ends the reader earlier (at the end of a record).
  void limit(size_t end) {
    if (end < end_) end_ = end;
    if (pos_ > end_) {
      bad_ = true;
      pos_ = end_;
    }
  }
  size_t pos() const { return pos_; }
  bool bad() const { return bad_; }
  bool take(size_t n) {
    if (bad_ || n > end_ - pos_) {
      bad_ = true;
      pos_ = end_;
      return false;
    }
    pos_ += n;
    return true;
  }
  uint8_t u8() { return take(1) ? b_[pos_ - 1] : 0; }
  int8_t i8() { return int8_t(u8()); }
  uint16_t u16() { return take(2) ? uint16_t(b_[pos_ - 2] | b_[pos_ - 1] << 8) : 0; }
  int16_t i16() { return int16_t(u16()); }
  uint32_t u32() {
    if (!take(4)) return 0;
    const uint8_t* p = &b_[pos_ - 4];
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  double f64() {
    if (!take(8)) return 0;
    double v;
    std::memcpy(&v, &b_[pos_ - 8], 8);
    return v;
  }
  // A text of n bytes, ending at its first NUL.
  std::string text(size_t n) {
    if (!take(n)) return {};
    const char* p = reinterpret_cast<const char*>(&b_[pos_ - n]);
    return std::string(p, strnlen(p, n));
  }
  // A text given by a 16-bit length before it.
  std::string counted_text() {
    int16_t n = i16();
    return n > 0 ? text(size_t(n)) : std::string();
  }

 private:
  const std::vector<uint8_t>& b_;
  size_t pos_, end_;
  bool bad_ = false;
};

// What every entity record starts with.
struct Prefix {
  int32_t kind = 0;
  uint8_t mode = 0;
  size_t start = 0, size = 0;
  int32_t layer = 0;
  uint8_t opt2 = 0, opt3 = 0;
  int32_t colour = 256;
  int32_t linetype = -1;  // -1 by layer, -2 by block, else the table number
  double thickness = 0, elevation = 0;
  // Option bits numbered 1..8 from the high bit, as the descriptions number
  // them.
  bool f2(int n) const { return opt2 & (0x80 >> (n - 1)); }
  bool f3(int n) const { return opt3 & (0x80 >> (n - 1)); }
};

// The option bits of the values TEXT, ATTDEF and ATTRIB share (0 none).
struct TextBits {
  int angle, width, oblique, style, generation, halign, second, extrusion3, valign3;
};

// How a header variable is stored at its place: a real (group 40), an
// angle in radians (group 50, in degrees), a 16-bit word or a byte (group
// 70), the colour (group 62), a 3-D or 2-D point (group 10), a text of fixed
// size (group 1), a date as days and milliseconds (group 40) or the handle
// seed (eight bytes, high byte first; group 5).
enum class OldVarKind : uint8_t { kReal, kAngle, kWord, kByte, kColour, kPoint3, kPoint2, kText, kDate, kHandleSeed };

// One header variable: its name, how and where it is stored (a text's size
// in bytes), and the first release level that has it (0 every release; a
// place past the end of a release's header leaves the variable out too).
struct OldHeaderVar {
  const char* name;
  OldVarKind kind;
  uint16_t offset;
  uint8_t text_size = 0;
  uint8_t first_level = 0;
};

struct TablePlace {
  uint16_t item_size = 0, items = 0;
  uint32_t begin = 0;
};

class OldDwgReader {
 public:
  OldDwgReader(const std::vector<uint8_t>& b, Drawing& d, FrontEndError& err, const OldRelease& release)
      : b_(b),
        d_(d),
        err_(err),
        tag_(release.tag),
        header_end_(release.header_end),
        level_(release.level),
        r10_(release.level >= 10),
        r11_(release.level >= 11) {}
  bool run(ProgressSteps& progress);

 private:
  friend class OldEntityDecoder;
  const std::vector<uint8_t>& b_;
  Drawing& d_;
  FrontEndError& err_;
  const char* tag_;
  size_t header_end_;  // the header variables end here
  int32_t level_;      // the release level: 2, 9, 10 or 11
  bool r10_, r11_;     // R10 and later: handles, 3-D points, extrusions; R11 and later: the R11 additions
  std::vector<uint32_t> layers_, linetypes_, styles_, dimstyles_;
  std::vector<std::string> block_names_;
  std::vector<uint32_t> block_offsets_;  // where each block's BLOCK lies in the block section
  Handle bylayer_ = 0, byblock_ = 0;
  std::map<int32_t, int32_t> unknown_kinds_;
  size_t records_left_ = 0;                 // bounds the entity records read (jumps may revisit)
  size_t extra_start_ = 0, extra_end_ = 0;  // the section jumps lead to

  bool damaged(size_t at, const std::string& what) {
    err_.error = LoadError::Damaged;
    err_.message = "The file is damaged at byte " + std::to_string(at) + " (" + what + ")";
    return false;
  }
  TablePlace place(size_t at) {
    OldCursor c(b_, at, b_.size());
    TablePlace t;
    t.item_size = c.u16();
    t.items = c.u16();
    c.take(2);
    t.begin = c.u32();
    return t;
  }
  void read_header();
  void read_header_var(const OldHeaderVar& v);
  void read_tables();
  template <typename Fill>
  void read_table(TablePlace t, const char* name, size_t needs, Fill fill);
  void read_entities(size_t begin, size_t end, Block* space, bool block_section);
  bool read_prefix(OldCursor& c, Prefix& p);
  bool decode(OldCursor& c, const Prefix& p, Record& r);
  void set_header(Record& r, const Prefix& p);
  std::string name_of(const std::vector<uint32_t>& table, int32_t i) const {
    return i >= 0 && size_t(i) < table.size() ? std::string(d_.at(table[size_t(i)]).name()) : std::string();
  }
};

// The decoding of one entity record: the reader over the record's body
// (c), what the record starts with (p), the record it fills (r) and the
// ways its points and common values are read; one function a family of
// entity kinds, each false for a record to skip.
class OldEntityDecoder {
 public:
  OldEntityDecoder(OldDwgReader& reader, OldCursor& c, const Prefix& p, Record& r)
      : reader_(reader), c(c), p(p), r(r), z(p.elevation), r10_(reader.r10_), r11_(reader.r11_) {}
  bool decode();

 private:
  OldDwgReader& reader_;
  OldCursor& c;
  const Prefix& p;
  Record& r;
  const double z;  // the entity's elevation
  const bool r10_, r11_;

  void p2(int16_t code) {
    double x = c.f64(), y = c.f64();
    r.add_point(code, x, y, z);
  }
  void p3(int16_t code) {
    double x = c.f64(), y = c.f64(), zz = c.f64();
    r.add_point(code, x, y, zz);
  }
  // Points that carry their own z unless the elevation bit says they are flat.
  void own(int16_t code) {
    double x = c.f64(), y = c.f64();
    double zz = (p.mode & kHasElevation) ? 0 : c.f64();
    r.add_point(code, x, y, zz);
  }
  // Before R10: a point whose z follows when its option bit says so.
  void z_if(int16_t code, bool has_z) {
    double x = c.f64(), y = c.f64();
    double zz = has_z ? c.f64() : z;
    r.add_point(code, x, y, zz);
  }
  // The definition points of a dimension: 3-D in R11, their own z in R10, at
  // the elevation before.
  void dim_point(int16_t code) {
    if (r11_)
      p3(code);
    else if (r10_)
      own(code);
    else
      p2(code);
  }
  void extrusion() {
    double x = c.f64(), y = c.f64(), zz = c.f64();
    r.entity.edit_rare().has_extrusion = true;
    r.entity.edit_rare().extrusion = {x, y, zz};
  }
  void thickness() {
    if (p.thickness != 0) r.add_real(39, p.thickness);
  }
  void named(int16_t code, const std::vector<uint32_t>& table, int32_t i) {
    std::string n = reader_.name_of(table, i);
    if (!n.empty()) r.add_text(code, n);
  }
  // TEXT, ATTDEF and ATTRIB share their tail; the option bits differ by kind.
  void text_tail(const TextBits& t) {
    if (p.f2(t.angle)) r.add_real(50, c.f64() * kDegrees);
    if (p.f2(t.width)) r.add_real(41, c.f64());
    if (p.f2(t.oblique)) r.add_real(51, c.f64() * kDegrees);
    if (p.f2(t.style)) named(7, reader_.styles_, c.u8());
    if (p.f2(t.generation)) r.add_integer(71, c.u8());
    if (p.f2(t.halign)) r.add_integer(72, c.u8());
    if (p.f2(t.second)) p2(11);
    if (r11_ && t.extrusion3 && p.f3(t.extrusion3)) extrusion();
    if (r11_ && t.valign3 && p.f3(t.valign3)) r.add_integer(74, c.u8());
  }

  bool line();
  bool point();
  bool circle_or_arc();
  bool shape();
  bool trace_or_solid();
  bool face3d();
  bool text();
  bool attribute();
  bool insert();
  bool polyline();
  bool vertex();
  bool dimension();
  bool viewport();
};

Record table_record(Kind kind, const char* type, const std::string& name, int32_t flags) {
  Record r;
  r.kind = kind;
  r.type = type;
  r.add_text(2, name);
  r.add_integer(70, flags);
  return r;
}

void OldDwgReader::read_header() {
  Header& h = d_.header;
  h.set_text("$ACADVER", 1, tag_);
  // The header variables in the order they are read.
  using enum OldVarKind;
  static constexpr OldHeaderVar vars[] = {
      {"$INSBASE", kPoint3, 0x5e}, {"$EXTMIN", kPoint3, 0x78}, {"$EXTMAX", kPoint3, 0x90}, {"$LIMMIN", kPoint2, 0xa8},
      {"$LIMMAX", kPoint2, 0xb8}, {"$VIEWCTR", kPoint2, 0xc8}, {"$VIEWSIZE", kReal, 0xe0}, {"$SNAPMODE", kWord, 0xe8},
      {"$SNAPUNIT", kPoint2, 0xea}, {"$SNAPBASE", kPoint2, 0xfa}, {"$SNAPANG", kAngle, 0x10a},
      {"$SNAPSTYLE", kWord, 0x112}, {"$SNAPISOPAIR", kWord, 0x114}, {"$GRIDMODE", kWord, 0x116},
      {"$GRIDUNIT", kPoint2, 0x118}, {"$ORTHOMODE", kWord, 0x128}, {"$REGENMODE", kWord, 0x12a},
      {"$FILLMODE", kWord, 0x12c}, {"$QTEXTMODE", kWord, 0x12e}, {"$DRAGMODE", kWord, 0x130},
      {"$LTSCALE", kReal, 0x132}, {"$TEXTSIZE", kReal, 0x13a}, {"$TRACEWID", kReal, 0x142}, {"$LUNITS", kWord, 0x164},
      {"$LUPREC", kWord, 0x166}, {"$AXISMODE", kWord, 0x168}, {"$AXISUNIT", kPoint2, 0x16a},
      {"$SKETCHINC", kReal, 0x17a}, {"$FILLETRAD", kReal, 0x182}, {"$AUNITS", kWord, 0x18a},
      {"$AUPREC", kWord, 0x18c}, {"$OSMODE", kWord, 0x190}, {"$ATTMODE", kWord, 0x192}, {"$MENU", kText, 0x194, 15},
      {"$DIMSCALE", kReal, 0x1a3}, {"$DIMASZ", kReal, 0x1ab}, {"$DIMEXO", kReal, 0x1b3}, {"$DIMDLI", kReal, 0x1bb},
      {"$DIMEXE", kReal, 0x1c3}, {"$DIMTP", kReal, 0x1cb}, {"$DIMTM", kReal, 0x1d3}, {"$DIMTXT", kReal, 0x1db},
      {"$DIMCEN", kReal, 0x1e3}, {"$DIMTSZ", kReal, 0x1eb}, {"$DIMRND", kReal, 0x2e6}, {"$DIMDLE", kReal, 0x2ee},
      {"$DIMALTF", kReal, 0x3c5}, {"$DIMLFAC", kReal, 0x3cd}, {"$DIMTVP", kReal, 0x4c3}, {"$DIMTOL", kByte, 0x1f3},
      {"$DIMLIM", kByte, 0x1f4}, {"$DIMTIH", kByte, 0x1f5}, {"$DIMTOH", kByte, 0x1f6}, {"$DIMSE1", kByte, 0x1f7},
      {"$DIMSE2", kByte, 0x1f8}, {"$DIMTAD", kByte, 0x1f9}, {"$DIMZIN", kByte, 0x2e5}, {"$DIMALT", kByte, 0x3a1},
      {"$DIMALTD", kByte, 0x3a2}, {"$DIMASO", kByte, 0x3a3}, {"$DIMSHO", kByte, 0x3a4}, {"$DIMTOFL", kByte, 0x47d},
      {"$DIMSAH", kByte, 0x4c0}, {"$DIMTIX", kByte, 0x4c1}, {"$DIMSOXD", kByte, 0x4c2}, {"$DIMBLK", kText, 0x2f6, 33},
      {"$DIMPOST", kText, 0x3a5, 16}, {"$DIMAPOST", kText, 0x3b5, 16}, {"$DIMBLK1", kText, 0x47e, 33},
      {"$DIMBLK2", kText, 0x49f, 33}, {"$LIMCHECK", kWord, 0x1fa}, {"$ELEVATION", kReal, 0x229},
      {"$THICKNESS", kReal, 0x231}, {"$VIEWDIR", kPoint3, 0x239}, {"$BLIPMODE", kWord, 0x2e3},
      {"$COORDS", kWord, 0x319}, {"$CECOLOR", kColour, 0x31b}, {"$TDCREATE", kDate, 0x31f},
      {"$TDUPDATE", kDate, 0x327}, {"$TDINDWG", kDate, 0x32f}, {"$TDUSRTIMER", kDate, 0x337},
      {"$USRTIMER", kWord, 0x33f}, {"$FASTZOOM", kWord, 0x341}, {"$SKPOLY", kWord, 0x343},
      {"$ANGBASE", kAngle, 0x353}, {"$ANGDIR", kWord, 0x35b}, {"$PDMODE", kWord, 0x35d}, {"$PDSIZE", kReal, 0x35f},
      {"$PLINEWID", kReal, 0x367}, {"$USERI1", kWord, 0x36f}, {"$USERR1", kReal, 0x379}, {"$USERI2", kWord, 0x371},
      {"$USERR2", kReal, 0x381}, {"$USERI3", kWord, 0x373}, {"$USERR3", kReal, 0x389}, {"$USERI4", kWord, 0x375},
      {"$USERR4", kReal, 0x391}, {"$USERI5", kWord, 0x377}, {"$USERR5", kReal, 0x399}, {"$SPLINESEGS", kWord, 0x3d5},
      {"$SPLFRAME", kWord, 0x3d7}, {"$ATTREQ", kWord, 0x3d9}, {"$ATTDIA", kWord, 0x3db}, {"$CHAMFERA", kReal, 0x3dd},
      {"$CHAMFERB", kReal, 0x3e5}, {"$MIRRTEXT", kWord, 0x3ed}, {"$UCSORG", kPoint3, 0x3fb},
      {"$UCSXDIR", kPoint3, 0x413}, {"$UCSYDIR", kPoint3, 0x42b}, {"$HANDLING", kWord, 0x4ec},
      {"$HANDSEED", kHandleSeed, 0x4ee}, {"$SURFU", kWord, 0x4f6}, {"$SURFV", kWord, 0x4f8},
      {"$SURFTYPE", kWord, 0x4fa}, {"$SURFTAB1", kWord, 0x4fc}, {"$SURFTAB2", kWord, 0x4fe},
      {"$FLATLAND", kWord, 0x50a}, {"$SPLINETYPE", kWord, 0x50c}, {"$UCSICON", kWord, 0x50e},
      {"$WORLDVIEW", kWord, 0x51c, 0, 11}, {"$PSLTSCALE", kWord, 0x156, 0, 11}, {"$TREEDEPTH", kWord, 0x158, 0, 11},
      {"$DIMCLRD", kWord, 0x531, 0, 11}, {"$DIMCLRE", kWord, 0x533, 0, 11}, {"$DIMCLRT", kWord, 0x535, 0, 11},
      {"$SHADEDGE", kWord, 0x537, 0, 11}, {"$SHADEDIF", kWord, 0x539, 0, 11}, {"$UNITMODE", kWord, 0x53d, 0, 11},
      {"$DIMTFAC", kReal, 0x5df, 0, 11}, {"$PUCSORG", kPoint3, 0x5e7, 0, 11}, {"$PUCSXDIR", kPoint3, 0x5ff, 0, 11},
      {"$PUCSYDIR", kPoint3, 0x617, 0, 11}, {"$TILEMODE", kWord, 0x631, 0, 11}, {"$PLIMCHECK", kWord, 0x633, 0, 11},
      {"$PEXTMIN", kPoint3, 0x637, 0, 11}, {"$PEXTMAX", kPoint3, 0x64f, 0, 11}, {"$PLIMMIN", kPoint2, 0x667, 0, 11},
      {"$PLIMMAX", kPoint2, 0x677, 0, 11}, {"$PINSBASE", kPoint3, 0x687, 0, 11}, {"$MAXACTVP", kWord, 0x6a9, 0, 11},
      {"$DIMGAP", kReal, 0x6ab, 0, 11}, {"$PELEVATION", kReal, 0x6b3, 0, 11},
  };
  for (const OldHeaderVar& v : vars)
    if (level_ >= v.first_level) read_header_var(v);
  int32_t codepage = kAnsi1252;
  if (r11_) {
    // The drawing's code page, numbered in the order of this list.
    static const char* const pages[] = {
        "ANSI_1252", "ASCII",     "ISO8859-1", "ISO8859-2", "ISO8859-3", "ISO8859-4", "ISO8859-5", "ISO8859-6",
        "ISO8859-7", "ISO8859-8", "ISO8859-9", "DOS437",    "DOS850",    "DOS852",    "DOS855",    "DOS857",
        "DOS860",    "DOS861",    "DOS863",    "DOS864",    "DOS865",    "DOS869",    "DOS932",    "MACINTOSH",
        "BIG5",      "KSC5601",   "JOHAB",     "DOS866",    "ANSI_1250",
    };
    uint16_t n = OldCursor(b_, 0x3f9, header_end_).u16();
    int32_t number = n < std::size(pages) ? codepage_number(pages[n]) : -1;
    if (number < 0)
      d_.notice("Unknown code page number " + std::to_string(n) + "; ANSI_1252 is used");
    else
      codepage = number;
  }
  h.set_integer("$DWGCODEPAGE", 3, codepage);
}

// One header variable, left out when its place lies past the end of this
// release's header.
void OldDwgReader::read_header_var(const OldHeaderVar& v) {
  // The bytes each kind takes at its place, in the order of OldVarKind (a
  // text gives its own size).
  static constexpr uint8_t kStoredSize[] = {8, 8, 2, 1, 2, 24, 16, 0, 8, 8};
  const size_t size = v.kind == OldVarKind::kText ? v.text_size : kStoredSize[size_t(v.kind)];
  if (v.offset + size > header_end_) return;
  Header& h = d_.header;
  OldCursor c(b_, v.offset, header_end_);
  switch (v.kind) {
    case OldVarKind::kReal: h.set_real(v.name, 40, c.f64()); break;
    case OldVarKind::kAngle: h.set_real(v.name, 50, c.f64() * kDegrees); break;
    case OldVarKind::kWord: h.set_integer(v.name, 70, c.i16()); break;
    case OldVarKind::kByte: h.set_integer(v.name, 70, c.i8()); break;
    case OldVarKind::kColour: h.set_integer(v.name, 62, c.i16()); break;
    case OldVarKind::kPoint3: {
      double x = c.f64(), y = c.f64(), z = c.f64();
      h.set_point(v.name, 10, x, y, z, true);
      break;
    }
    case OldVarKind::kPoint2: {
      double x = c.f64(), y = c.f64();
      h.set_point(v.name, 10, x, y, 0, false);
      break;
    }
    case OldVarKind::kText: h.set_text(v.name, 1, c.text(v.text_size)); break;
    case OldVarKind::kDate: {
      double days = c.u32();
      double ms = c.u32();
      h.set_real(v.name, 40, days + ms / 86400000.0);
      break;
    }
    case OldVarKind::kHandleSeed: {
      Handle seed = 0;
      for (int i = 0; i < 8; ++i) seed = seed << 8 | c.u8();
      h.set_handle(v.name, 5, seed);
      break;
    }
  }
}

// Reads the records of one table: each lies item_size bytes after the one
// before and needs at least `needs` bytes; a table whose records run past the
// file keeps those that lie inside it.
template <typename Fill>
void OldDwgReader::read_table(TablePlace t, const char* name, size_t needs, Fill fill) {
  if (t.items == 0) return;
  if (t.item_size < needs) {
    d_.warn("The file is damaged: the " + std::string(name) + " table's records are " + std::to_string(t.item_size) +
            " bytes long; the table is skipped");
    return;
  }
  for (uint32_t i = 0; i < t.items; ++i) {
    size_t at = size_t(t.begin) + size_t(i) * t.item_size;
    if (at > b_.size() || b_.size() - at < t.item_size) {
      d_.warn("The file is damaged at byte " + std::to_string(at) + ": the " + name + " table is cut short after " +
              std::to_string(i) + " records");
      return;
    }
    OldCursor c(b_, at, at + t.item_size);
    fill(c);
  }
}

void OldDwgReader::read_tables() {
  const size_t used = r11_ ? 2 : 0;  // R11 records keep a use count after the name
  auto add = [&](TableKind tk, Record&& r) {
    uint32_t i = d_.add(std::move(r));
    d_.table(tk).records.push_back(i);
    return i;
  };
  // Blocks: only the name and where the BLOCK lies; the definitions come with
  // the block section.
  read_table(place(0x2c), "BLOCK", 1 + 32 + used + 4, [&](OldCursor& c) {
    c.u8();
    block_names_.push_back(c.text(32));
    c.take(used);
    block_offsets_.push_back(c.u32() & 0x00FFFFFF);
  });
  read_table(place(0x4a), "LTYPE", 1 + 32 + used + 48 + 2 + 8 + 12 * 8, [&](OldCursor& c) {
    int32_t flags = c.u8();
    std::string name = c.text(32);
    c.take(used);
    Record r = table_record(Kind::LType, "LTYPE", name, flags & 0x40);
    r.add_text(3, c.text(48));
    r.add_integer(72, c.u8());
    int32_t dashes = c.u8();
    r.add_integer(73, dashes);
    r.add_real(40, c.f64());
    for (int32_t k = 0; k < dashes && k < 12; ++k) r.add_real(49, c.f64());
    linetypes_.push_back(add(TableKind::LType, std::move(r)));
  });
  read_table(place(0x36), "LAYER", 1 + 32 + used + 4, [&](OldCursor& c) {
    int32_t flags = c.u8();
    std::string name = c.text(32);
    c.take(used);
    Record r = table_record(Kind::Layer, "LAYER", name, flags);
    r.add_integer(62, c.i16());
    int32_t lt = c.i16();
    std::string ltname = name_of(linetypes_, lt);
    r.add_text(6, ltname.empty() ? "CONTINUOUS" : ltname);
    layers_.push_back(add(TableKind::Layer, std::move(r)));
  });
  read_table(place(0x40), "STYLE", 1 + 32 + used + 8 * 3 + 1 + 8 + 128, [&](OldCursor& c) {
    int32_t flags = c.u8();
    std::string name = c.text(32);
    c.take(used);
    Record r = table_record(Kind::Style, "STYLE", name, flags);
    r.add_real(40, c.f64());
    r.add_real(41, c.f64());
    r.add_real(50, c.f64() * kDegrees);
    r.add_integer(71, c.u8());
    r.add_real(42, c.f64());
    r.add_text(3, c.text(64));
    r.add_text(4, c.text(64));
    styles_.push_back(add(TableKind::Style, std::move(r)));
  });
  read_table(place(0x54), "VIEW", 1 + 32 + used + 8 + 16 + 8 + 24, [&](OldCursor& c) {
    int32_t flags = c.u8();
    std::string name = c.text(32);
    c.take(used);
    Record r = table_record(Kind::View, "VIEW", name, flags);
    r.add_real(40, c.f64());
    double x = c.f64(), y = c.f64();
    r.add_point(10, x, y, 0, false);
    r.add_real(41, c.f64());
    double dx = c.f64(), dy = c.f64(), dz = c.f64();
    r.add_point(11, dx, dy, dz);
    add(TableKind::View, std::move(r));
  });
  if (r10_)
    read_table(place(0x3ef), "UCS", 1 + 32 + used + 72, [&](OldCursor& c) {
      int32_t flags = c.u8();
      std::string name = c.text(32);
      c.take(used);
      Record r = table_record(Kind::Ucs, "UCS", name, flags);
      for (int16_t code : {10, 11, 12}) {
        double x = c.f64(), y = c.f64(), z = c.f64();
        r.add_point(code, x, y, z);
      }
      add(TableKind::Ucs, std::move(r));
    });
  if (r10_)
    read_table(place(0x500), "VPORT", 1 + 32 + used + 16 * 2 + 24 * 2 + 8 * 2 + 16 + 8 * 4 + 2 * 8 + 8 + 16 * 3,
               [&](OldCursor& c) {
                 int32_t flags = c.u8();
                 std::string name = c.text(32);
                 c.take(used);
                 Record r = table_record(Kind::VPort, "VPORT", name, flags & 0x7F);
                 auto p2 = [&](int16_t code) {
                   double x = c.f64(), y = c.f64();
                   r.add_point(code, x, y, 0, false);
                 };
                 auto p3 = [&](int16_t code) {
                   double x = c.f64(), y = c.f64(), z = c.f64();
                   r.add_point(code, x, y, z);
                 };
                 p2(10);
                 p2(11);
                 p3(17);
                 p3(16);
                 r.add_real(51, c.f64() * kDegrees);
                 r.add_real(40, c.f64());
                 p2(12);
                 for (int16_t code : {41, 42, 43, 44}) r.add_real(code, c.f64());
                 for (int16_t code : {71, 72, 73, 74, 75, 76, 77, 78}) r.add_integer(code, c.i16());
                 r.add_real(50, c.f64() * kDegrees);
                 p2(13);
                 p2(14);
                 p2(15);
                 if (!(flags & 0x80)) add(TableKind::VPort, std::move(r));  // 0x80: deleted
               });
  const bool has_appid = r11_ || (r10_ && OldCursor(b_, 0x11, b_.size()).i16() == 160);
  if (has_appid)
    read_table(place(0x512), "APPID", 1 + 32, [&](OldCursor& c) {
      int32_t flags = c.u8();
      add(TableKind::AppId, table_record(Kind::AppId, "APPID", c.text(32), flags));
    });
  if (r11_)
    read_table(place(0x522), "DIMSTYLE", 1 + 32 + 2, [&](OldCursor& c) {
      int32_t flags = c.u8();
      std::string name = c.text(32);
      Record r = table_record(Kind::DimStyle, "DIMSTYLE", name, flags);
      dimstyles_.push_back(add(TableKind::DimStyle, std::move(r)));
    });
}

bool OldDwgReader::read_prefix(OldCursor& c, Prefix& p) {
  p.start = c.pos();
  p.kind = c.i8();
  p.mode = c.u8();
  p.size = size_t(c.u16());
  c.limit(p.start + p.size);
  if (p.kind == kJump) return !c.bad();
  p.layer = c.i16();
  p.opt2 = c.u8();
  p.opt3 = c.u8();
  // R10 and later: these give their own z and have no elevation field.
  const bool own_z = r10_ && (p.kind == kLine || p.kind == kPoint || p.kind == kFace3d);
  bool viewport = false;
  // R11: a flag byte, then the extended data (not read), when the mode says so.
  auto extra = [&]() {
    if (!r11_ || !(p.mode & kHasExtra)) return;
    uint8_t flags = c.u8();
    if (flags & 0x02) c.take(c.u16());
    viewport = (flags & 0x04) != 0;
  };
  if (p.kind != kVertex) extra();
  if (p.mode & kHasColour) p.colour = c.u8();
  if (p.mode & kHasLinetype) {
    int32_t lt = r11_ ? c.i16() : c.u8();
    p.linetype = lt == 256 ? -1 : lt == 255 ? -2 : lt;
  }
  if (r11_) {
    if (p.mode & kHasThickness) p.thickness = c.f64();
    if ((p.mode & kHasElevation) && !own_z) p.elevation = c.f64();
    if (p.kind == kVertex) extra();
  } else {
    if ((p.mode & kHasElevation) && !own_z) p.elevation = c.f64();
    if (p.mode & kHasThickness) p.thickness = c.f64();
  }
  if (r10_ && (p.mode & kHasHandle)) c.take(c.u8());
  if (viewport) c.u16();
  return !c.bad();
}

// The common properties: layer and line type by their table numbers, colour,
// thickness (as DXF gives it, group 39).
void OldDwgReader::set_header(Record& r, const Prefix& p) {
  EntityHeader& e = r.entity;
  if (p.layer >= 0 && size_t(p.layer) < layers_.size()) e.layer = d_.at(layers_[size_t(p.layer)]).handle;
  if (p.linetype == -1)
    e.linetype = bylayer_;
  else if (p.linetype == -2)
    e.linetype = byblock_;
  else if (size_t(p.linetype) < linetypes_.size())
    e.linetype = d_.at(linetypes_[size_t(p.linetype)]).handle;
  e.colour = int16_t(p.colour);
}

// The record of one entity, its groups in the order R12 DXF writes them.
// False for a kind the reader does not know.
bool OldDwgReader::decode(OldCursor& c, const Prefix& p, Record& r) {
  return OldEntityDecoder(*this, c, p, r).decode();
}

bool OldEntityDecoder::decode() {
  switch (p.kind) {
    case kLine:
    case kLine3d: return line();
    case kPoint: return point();
    case kCircle:
    case kArc: return circle_or_arc();
    case kShape: return shape();
    case kTrace:
    case kSolid: return trace_or_solid();
    case kFace3d: return face3d();
    case kText: return text();
    case kAttDef:
    case kAttrib: return attribute();
    case kInsert: return insert();
    case kPolyline: return polyline();
    case kVertex: return vertex();
    case kSeqEnd:
      r.kind = Kind::SeqEnd;
      r.type = "SEQEND";
      return true;
    case kDimension: return dimension();
    case kViewport: return viewport();
    default: return false;
  }
}

bool OldEntityDecoder::line() {
  r.kind = Kind::Line;
  r.type = "LINE";
  if (p.kind == kLine && r10_) {
    own(10);
    own(11);
  } else if (p.kind == kLine) {
    p2(10);  // before R10 at the elevation
    p2(11);
  } else if (r10_) {
    p3(10);
    p3(11);
  } else {
    z_if(10, p.f2(8));
    z_if(11, p.f2(7));
  }
  thickness();
  if (r10_ && p.f2(8)) extrusion();
  return true;
}

bool OldEntityDecoder::point() {
  r.kind = Kind::Point;
  r.type = "POINT";
  if (r10_)
    own(10);
  else
    p2(10);
  thickness();
  if (r10_ && p.f2(8)) extrusion();
  if (r11_ && p.f2(7)) r.add_real(50, c.f64() * kDegrees);
  return true;
}

bool OldEntityDecoder::circle_or_arc() {
  r.kind = p.kind == kArc ? Kind::Arc : Kind::Circle;
  r.type = p.kind == kArc ? "ARC" : "CIRCLE";
  p2(10);
  r.add_real(40, c.f64());
  thickness();
  if (p.kind == kArc) {
    r.add_real(50, c.f64() * kDegrees);
    r.add_real(51, c.f64() * kDegrees);
  }
  if (r10_ && p.f2(8)) extrusion();
  return true;
}

bool OldEntityDecoder::shape() {
  r.kind = Kind::Shape;
  r.type = "SHAPE";
  p2(10);
  r.add_real(40, c.f64());
  // The shape by its number in its file (the name lives in the shape file).
  r.add_text(2, std::to_string(c.u8()));
  thickness();
  if (p.f2(8)) r.add_real(50, c.f64() * kDegrees);
  if (p.f2(7)) c.u8();
  if (r11_ && p.f2(6)) r.add_real(41, c.f64());
  if (r11_ && p.f2(5)) r.add_real(51, c.f64() * kDegrees);
  return true;
}

bool OldEntityDecoder::trace_or_solid() {
  r.kind = p.kind == kSolid ? Kind::Solid : Kind::Trace;
  r.type = p.kind == kSolid ? "SOLID" : "TRACE";
  for (int16_t code : {10, 11, 12, 13}) p2(code);
  thickness();
  if (r11_ && p.kind == kSolid && p.f2(8)) extrusion();
  return true;
}

bool OldEntityDecoder::face3d() {
  r.kind = Kind::Face3d;
  r.type = "3DFACE";
  if (r10_) {
    for (int16_t code : {10, 11, 12, 13}) own(code);
  } else {
    for (int k = 0; k < 4; ++k) z_if(int16_t(10 + k), p.f2(8 - k));  // before R10 a z when its bit says so
  }
  int32_t edges = r10_ && p.f2(8) ? c.u16() : 0;
  r.add_integer(70, edges & 0x0F);
  return true;
}

bool OldEntityDecoder::text() {
  r.kind = Kind::Text;
  r.type = "TEXT";
  p2(10);
  r.add_real(40, c.f64());
  r.add_text(1, c.counted_text());
  thickness();
  text_tail({8, 7, 6, 5, 4, 3, 2, 0, 0});
  if (r11_ && p.f3(8)) r.add_integer(73, c.u8());
  return true;
}

bool OldEntityDecoder::attribute() {
  const bool def = p.kind == kAttDef;
  r.kind = def ? Kind::AttDef : Kind::Attrib;
  r.type = def ? "ATTDEF" : "ATTRIB";
  p2(10);
  r.add_real(40, c.f64());
  r.add_text(1, c.counted_text());
  if (def) r.add_text(3, c.counted_text());
  r.add_text(2, c.counted_text());
  r.add_integer(70, c.u8());
  thickness();
  text_tail({7, 6, 5, 4, 3, 2, 1, 8, 7});
  return true;
}

bool OldEntityDecoder::insert() {
  r.kind = Kind::Insert;
  r.type = "INSERT";
  if (p.mode & kHasAttributes) r.add_integer(66, 1);
  int32_t block = c.i16();
  if (block < 0 || size_t(block) >= reader_.block_names_.size()) {
    reader_.d_.warn("An INSERT at byte " + std::to_string(p.start) + " names block " + std::to_string(block) +
            ", which the block table lacks; it is skipped");
    return false;
  }
  r.add_text(2, reader_.block_names_[size_t(block)]);
  p2(10);
  if (p.f2(8)) r.add_real(41, c.f64());
  if (p.f2(7)) r.add_real(42, c.f64());
  if (p.f2(6)) r.add_real(50, c.f64() * kDegrees);
  if (p.f2(5)) r.add_real(43, c.f64());
  if (p.f2(4)) r.add_integer(70, c.u16());
  if (p.f2(3)) r.add_integer(71, c.u16());
  if (p.f2(2)) r.add_real(44, c.f64());
  if (p.f2(1)) r.add_real(45, c.f64());
  if (r10_ && p.f3(8)) extrusion();
  return true;
}

bool OldEntityDecoder::polyline() {
  r.kind = Kind::Polyline;
  r.type = "POLYLINE";
  r.add_integer(66, 1);
  r.add_point(10, 0, 0, z);
  thickness();
  r.add_integer(70, p.f2(8) ? c.u8() : 0);
  if (p.f2(7)) r.add_real(40, c.f64());
  if (p.f2(6)) r.add_real(41, c.f64());
  if (r10_ && p.f2(5)) extrusion();
  if (r10_ && p.f2(4)) r.add_integer(71, c.u16());
  if (r10_ && p.f2(3)) r.add_integer(72, c.u16());
  if (r11_ && p.f2(2)) r.add_integer(73, c.u16());
  if (r11_ && p.f2(1)) r.add_integer(74, c.u16());
  if (r11_ && p.f3(8)) r.add_integer(75, c.u16());
  return true;
}

bool OldEntityDecoder::vertex() {
  r.kind = Kind::Vertex;
  r.type = "VERTEX";
  if (!(r11_ && p.f3(2)))
    p2(10);
  else
    r.add_point(10, 0, 0, z);
  if (p.f2(8)) r.add_real(40, c.f64());
  if (p.f2(7)) r.add_real(41, c.f64());
  if (p.f2(6)) r.add_real(42, c.f64());
  r.add_integer(70, p.f2(5) ? c.u8() : 0);
  if (p.f2(4)) r.add_real(50, c.f64() * kDegrees);
  if (r11_) {
    if (p.f2(3)) r.add_integer(71, c.i16());
    if (p.f2(2)) r.add_integer(72, c.i16());
    if (p.f2(1)) r.add_integer(73, c.i16());
    if (p.f3(8)) r.add_integer(74, c.i16());
  }
  return true;
}

bool OldEntityDecoder::dimension() {
  r.kind = Kind::Dimension;
  r.type = "DIMENSION";
  int32_t block = c.i16();
  if (block >= 0 && size_t(block) < reader_.block_names_.size()) r.add_text(2, reader_.block_names_[size_t(block)]);
  dim_point(10);
  p2(11);
  if (r10_ && p.f2(8)) p2(12);
  if (p.f2(7)) r.add_integer(70, c.u8());
  if (p.f2(6)) r.add_text(1, c.counted_text());
  if (p.f2(5)) dim_point(13);
  if (p.f2(4)) dim_point(14);
  if (p.f2(3)) dim_point(15);
  if (p.f2(2)) p2(16);
  if (r10_ && p.f2(1)) {
    r.add_real(40, c.f64());
    r.add_real(50, c.f64() * kDegrees);
    if (r11_ && (p.mode & kHasElevation)) c.f64();
  }
  if (p.f3(8)) r.add_real(50, c.f64() * kDegrees);
  if (r11_) {
    if (p.f3(6)) r.add_real(53, c.f64() * kDegrees);
    if (p.f3(2)) extrusion();
    if (p.f3(1)) named(3, reader_.dimstyles_, c.i16());
  }
  return true;
}

bool OldEntityDecoder::viewport() {
  if (!r11_) return false;
  r.kind = Kind::Viewport;
  r.type = "VIEWPORT";
  p3(10);
  r.add_real(40, c.f64());
  r.add_real(41, c.f64());
  r.add_integer(69, c.i16());
  return true;

}

// Reads the entity records between begin and end into space (the model
// space), or, in the block section, into the block each BLOCK starts.
void OldDwgReader::read_entities(size_t begin, size_t end, Block* space, bool block_section) {
  size_t pos = begin;
  Block* current = space;
  Block scratch;  // a block the block table does not name: read, then dropped
  for (;;) {
    if (pos >= end) return;
    if (records_left_ == 0) {
      d_.warn("The file is damaged at byte " + std::to_string(pos) + ": its entity records go round in a loop");
      return;
    }
    --records_left_;
    OldCursor c(b_, pos, end);
    Prefix p;
    bool ok = read_prefix(c, p);
    if (p.size < 8 || p.size > end - pos) {
      d_.warn("The file is damaged at byte " + std::to_string(pos) + ": an entity record of " + std::to_string(p.size) +
              " bytes does not fit its section; the rest of the section is "
              "skipped");
      return;
    }
    const size_t next = pos + p.size;
    if (p.kind == kJump) {
      OldCursor j(b_, pos + 4, next);
      const size_t target = j.u32() & 0x00FFFFFF;
      // A jump continues the list further on in its section or in the extra
      // entity section, up to that section's end.
      if (target >= extra_start_ && target < extra_end_) {
        end = extra_end_;
      } else if (target <= pos || target >= end) {
        d_.warn("The file is damaged at byte " + std::to_string(pos) + ": a jump to byte " + std::to_string(target) +
                " leaves its section");
        return;
      }
      pos = target;
      continue;
    }
    if (!ok) {
      d_.warn("The file is damaged at byte " + std::to_string(pos) +
              ": an entity record runs past its end; it is skipped");
      pos = next;
      continue;
    }
    pos = next;
    if (p.kind < 0) continue;  // an erased entity
    OldCursor body(b_, c.pos(), next);
    if (block_section && p.kind == kBlock) {
      Record r;
      r.kind = Kind::Block;
      r.type = "BLOCK";
      set_header(r, p);
      size_t offset = p.start - begin;
      std::string name;
      int32_t flags = 0;
      for (size_t i = 0; i < block_offsets_.size(); ++i)
        if (block_offsets_[i] == offset) {
          name = block_names_[i];
          break;
        }
      double x = body.f64(), y = body.f64();
      if (r11_ && p.f2(7)) r.add_text(1, body.counted_text());
      if (r11_ && p.f2(6)) {
        std::string own = body.counted_text();
        if (name.empty()) name = own;
      }
      if (name.empty()) {
        d_.warn("A block definition at byte " + std::to_string(p.start) + " has no name; it is skipped");
        scratch = Block();
        current = &scratch;
        continue;
      }
      if (name[0] == '*') flags |= 1;
      r.add_text(2, name);
      r.add_integer(70, flags);
      r.add_point(10, x, y, p.elevation);
      r.add_text(3, name);
      d_.blocks.emplace_back();
      current = &d_.blocks.back();
      current->name = name;
      current->flags = flags;
      current->entities.push_back(d_.add(std::move(r)));
      continue;
    }
    if (block_section && current == nullptr) {
      d_.warn("An entity outside a block definition at byte " + std::to_string(p.start) + " is skipped");
      continue;
    }
    Record r;
    r.groups.reserve(6);  // most entities have no more: one allocation
    set_header(r, p);
    if (block_section && p.kind == kEndBlk) {
      r.kind = Kind::EndBlk;
      r.type = "ENDBLK";
      if (current != &scratch) current->entities.push_back(d_.add(std::move(r)));
      current = nullptr;
      continue;
    }
    if (!decode(body, p, r)) {
      if (p.kind != kInsert) ++unknown_kinds_[p.kind];
      continue;
    }
    if (body.bad()) {
      d_.warn("The file is damaged at byte " + std::to_string(p.start) + ": the " + r.type +
              " record runs past its end; it is skipped");
      continue;
    }
    if (current != &scratch) current->entities.push_back(d_.add(std::move(r)));
  }
}

bool OldDwgReader::run(ProgressSteps& progress) {
  const size_t header_end = header_end_;
  if (b_.size() < header_end) return damaged(b_.size(), "the header is cut short");
  OldCursor h(b_, 0x14, b_.size());
  const size_t entities_start = h.u32(), entities_end = h.u32();
  const size_t blocks_start = h.u32(), blocks_size = h.u32() & 0x00FFFFFF;
  const size_t extra_start = h.u32(), extra_size = h.u32() & 0x00FFFFFF;
  if (entities_start < header_end || entities_end < entities_start || entities_end > b_.size())
    return damaged(0x14, "the entity section lies outside the file");
  if (blocks_size > 0 &&
      (blocks_start < header_end || blocks_start > b_.size() || blocks_size > b_.size() - blocks_start))
    return damaged(0x1c, "the block section lies outside the file");
  if (extra_size > 0 && extra_start >= header_end && extra_start <= b_.size() &&
      extra_size <= b_.size() - extra_start) {
    extra_start_ = extra_start;
    extra_end_ = extra_start + extra_size;
  }
  records_left_ = b_.size() / 8 + 16;

  // Room for the records at once: an entity record takes some 30 to 100 bytes.
  const size_t table_records = b_.size() - std::min(b_.size(), entities_end - entities_start + blocks_size);
  d_.records.reserve((entities_end - entities_start + blocks_size + extra_end_ - extra_start_) / 28 +
                     table_records / 40 + 64);
  read_header();
  read_tables();
  progress.at(int64_t(b_.size() / 4));
  d_.ensure_default_records();
  d_.assign_missing_handles();
  for (uint32_t i : d_.table(TableKind::LType).records) {
    if (equal_ignore_case(d_.at(i).name(), "BYLAYER")) bylayer_ = d_.at(i).handle;
    if (equal_ignore_case(d_.at(i).name(), "BYBLOCK")) byblock_ = d_.at(i).handle;
  }
  Header& hd = d_.header;
  OldCursor v(b_, 0x14a, b_.size());
  std::string clayer = name_of(layers_, v.i16());
  hd.set_text("$CLAYER", 8, clayer.empty() ? "0" : clayer);
  std::string style = name_of(styles_, OldCursor(b_, 0x18e, b_.size()).i16());
  hd.set_text("$TEXTSTYLE", 7, style.empty() ? "STANDARD" : style);
  int32_t lt = OldCursor(b_, 0x31d, b_.size()).i16();
  hd.set_text("$CELTYPE", 6, lt == 256 ? "BYLAYER" : lt == 255 ? "BYBLOCK" : name_of(linetypes_, lt));

  // The blocks first, so that the model space comes last, as DXF files give it.
  if (blocks_size > 0) read_entities(blocks_start, blocks_start + blocks_size, nullptr, true);
  for (Block& b : d_.blocks) {
    if (d_.at(b.entities.back()).kind == Kind::EndBlk) continue;
    d_.notice("Block " + b.name + " has no ENDBLK");
    Record end;
    end.kind = Kind::EndBlk;
    end.type = "ENDBLK";
    end.entity = d_.at(b.entities.front()).entity;
    b.entities.push_back(d_.add(std::move(end)));
  }
  progress.at(int64_t(b_.size() / 2));
  Block model;
  model.name = "*Model_Space";
  read_entities(entities_start, entities_end, &model, false);
  d_.blocks.push_back(std::move(model));
  for (const auto& [kind, count] : unknown_kinds_)
    d_.warn(std::to_string(count) + " entit" + (count == 1 ? "y" : "ies") + " of the unknown kind " +
            std::to_string(kind) + " skipped");
  progress.at(int64_t(b_.size()));
  return true;
}

}  // namespace

const OldRelease* old_release(const std::string& tag) {
  // Where each release's header variables end, by the descriptions.
  static const OldRelease releases[] = {
      {"AC1.50", 0x2e3, 2}, {"AC2.10", 0x2e5, 2}, {"AC1001", 0x35d, 2},  {"AC1002", 0x3a1, 2},
      {"AC1003", 0x3d5, 2}, {"AC1004", 0x3ef, 9}, {"AC1006", 0x512, 10}, {"AC1009", 0x6bb, 11},
  };
  for (const OldRelease& r : releases)
    if (tag == r.tag) return &r;
  return nullptr;
}

bool kit_reads_dwg_tag(const std::string& tag) {
  return old_release(tag) != nullptr || dwg_version_from_tag(tag) != DwgVersion::unknown;
}

bool read_old_dwg(const std::vector<uint8_t>& bytes, const OldRelease& release, Drawing& d, ProgressSteps& progress,
                  FrontEndError& err) {
  OldDwgReader reader(bytes, d, err, release);
  return reader.run(progress);
}

}  // namespace dwgkit
