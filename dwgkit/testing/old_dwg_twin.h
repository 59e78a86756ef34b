/*
 * Collects a drawing in memory call by call and renders it in either form on request. Most entity
 * methods build a record body and the matching DXF groups side by side, and add() appends both to
 * the open block, the extra section or the model space, whichever is current. Tables are kept as
 * rows, which dwg() and dxf() each write out in their own way. Entities name layers, line types,
 * styles and blocks by number, and the names are looked up during the call, so a table entry must
 * be added before the first entity that uses it.
 */
#pragma once
// Test helper: a small drawing written twice, as a DWG file of release R10
// (AC1006) or R11/R12 (AC1009) and as the R12 DXF of the same drawing, so
// that a test can read both and compare them. The DWG layout follows the
// public descriptions of these releases: a header of fixed places, the entity
// section, the block section, then the tables of fixed-size records.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace dwgkit {

class OldDwgTwin {
 public:
  // The common properties of an entity: layer by its table number, colour
  // (256 by layer), line type by its table number (-1 by layer), thickness,
  // elevation (written when flat is set; points with their own z then lose it).
  struct Props {
    int32_t layer = 0;
    int32_t colour = 256;
    int32_t linetype = -1;
    double thickness = 0;
    // The DXF groups of flat kinds such as circles take the elevation without looking at flat,
    // while the DWG record holds it only when flat is set. Set flat with every non-zero elevation,
    // or the two forms disagree.
    double elevation = 0;
    bool flat = false;
  };
  struct Vertex {
    double x = 0, y = 0, z = 0;
    double start_width = 0, end_width = 0, bulge = 0;
  };
  // An attribute has no properties of its own: insert() gives it the layer, colour and elevation
  // of the insert it belongs to.
  struct Attribute {
    std::string tag, value;
    double x = 0, y = 0, height = 1;
  };

  // The release by its tag: "AC1009" (R11/R12), "AC1006" (R10), "AC1004"
  // (R9), "AC1003", "AC1002", "AC1001", "AC2.10" or "AC1.50" (2.x).
  explicit OldDwgTwin(const std::string& tag)
      : tag_(tag), r11_(tag == "AC1009"), r10_(tag == "AC1009" || tag == "AC1006") {
    // Where the header variables end, by release.
    const std::pair<const char*, size_t> ends[] = {{"AC1.50", 0x2e3}, {"AC2.10", 0x2e5}, {"AC1001", 0x35d},
                                                   {"AC1002", 0x3a1}, {"AC1003", 0x3d5}, {"AC1004", 0x3ef},
                                                   {"AC1006", 0x51e}, {"AC1009", 0x6bd}};
    // The tag must equal one of these exactly: header_end_ otherwise stays 0, and dwg() needs a
    // header to write into.
    for (const auto& [t, end] : ends)
      if (tag == t) header_end_ = end;
    // Both take number 0, which Props uses as its default layer and which layer 0 uses as its line
    // type. The first line type or layer a caller adds therefore gets number 1.
    linetype("CONTINUOUS", "Solid line", {});
    layer("0", 7, 0);
  }

  // Tables; each returns the record's table number.
  int32_t linetype(const std::string& name, const std::string& description, const std::vector<double>& dashes) {
    // Gaps are negative dashes and count with their absolute value: {0.5, -0.25} gives a pattern
    // length of 0.75. Both forms write this same sum.
    double length = 0;
    for (double d : dashes) length += d < 0 ? -d : d;
    linetypes_.push_back({name, description, dashes, length});
    return int32_t(linetypes_.size() - 1);
  }
  // The line type number is stored unchecked and turned into a name only in dxf(), so it must be a
  // valid number by then.
  int32_t layer(const std::string& name, int32_t colour, int32_t linetype, int32_t flags = 0) {
    layers_.push_back({name, colour, linetype, flags});
    return int32_t(layers_.size() - 1);
  }
  // The constructor adds no style, so at least one call must come before text(), which looks the
  // style's name up.
  int32_t style(const std::string& name, double height, double width, const std::string& font) {
    styles_.push_back({name, height, width, font});
    return int32_t(styles_.size() - 1);
  }
  // Starts a block definition: the entities up to end_block() belong to it.
  int32_t block(const std::string& name, double x, double y) {
    // Entities go to blocks_.back(), so blocks cannot nest: starting another one leaves the
    // earlier definition closed for good.
    blocks_.push_back({name, x, y, {}, {}});
    in_block_ = true;
    return int32_t(blocks_.size() - 1);
  }
  void end_block() { in_block_ = false; }
  // Entities of the model space written after this go to the extra entity
  // section, reached by a jump at the end of the entity section.
  void continue_in_extra_section() { in_extra_ = true; }

  void extents(double x0, double y0, double x1, double y1) {
    ext_[0] = x0;
    ext_[1] = y0;
    ext_[2] = x1;
    ext_[3] = y1;
  }
  void text_size(double h) { text_size_ = h; }
  void ltscale(double s) { ltscale_ = s; }
  // Must be the number of an existing layer, because dxf() looks up its name for $CLAYER.
  void current_layer(int32_t i) { clayer_ = i; }

  // Entities.
  // R10 and later give a line's and a point's z unless flat; before R10 they
  // lie at the elevation.
  void line(const Props& p, double x1, double y1, double z1, double x2, double y2, double z2) {
    Bytes b;
    b.xyz(x1, y1, z1, own_z(p));
    b.xyz(x2, y2, z2, own_z(p));
    add(1, p, 0, 0, b, "LINE", pt(10, x1, y1, z_of(p, z1)) + pt(11, x2, y2, z_of(p, z2)) + thick(p));
  }
  // Both points carry their z in every release, whatever flat says. Only the option byte differs:
  // 0x03 before R10, 0 from then on.
  void line3d(const Props& p, double x1, double y1, double z1, double x2, double y2, double z2) {
    Bytes b;
    b.xyz(x1, y1, z1, true);
    b.xyz(x2, y2, z2, true);
    add(21, p, r10_ ? 0 : 0x03, 0, b, "LINE", pt(10, x1, y1, z1) + pt(11, x2, y2, z2) + thick(p));
  }
  void point(const Props& p, double x, double y, double z) {
    Bytes b;
    b.xyz(x, y, z, own_z(p));
    add(2, p, 0, 0, b, "POINT", pt(10, x, y, z_of(p, z)) + thick(p));
  }
  void circle(const Props& p, double x, double y, double r) {
    Bytes b;
    // The centre has no z in the body; its height travels as the elevation property, which is why
    // the DXF groups take p.elevation.
    b.xyz(x, y, 0, false);
    b.f64(r);
    add(3, p, 0, 0, b, "CIRCLE", pt(10, x, y, p.elevation) + g(40, r) + thick(p));
  }
  // Angles in degrees (the DWG keeps radians).
  void arc(const Props& p, double x, double y, double r, double a0, double a1) {
    Bytes b;
    b.xyz(x, y, 0, false);
    b.f64(r);
    b.f64(rad(a0));
    b.f64(rad(a1));
    add(8, p, 0, 0, b, "ARC", pt(10, x, y, p.elevation) + g(40, r) + thick(p) + g(50, a0) + g(51, a1));
  }
  // Kind 9 gives a TRACE and any other value a SOLID of kind 11. The corners are four x, y pairs,
  // and corner k goes to the groups 10+k, 20+k and 30+k.
  void solid(const Props& p, int kind, const double (&xy)[8]) {
    Bytes b;
    std::string groups;
    for (int k = 0; k < 4; ++k) {
      b.xyz(xy[2 * k], xy[2 * k + 1], 0, false);
      groups += pt(10 + k, xy[2 * k], xy[2 * k + 1], p.elevation);
    }
    add(kind == 9 ? 9 : 11, p, 0, 0, b, kind == 9 ? "TRACE" : "SOLID", groups + thick(p));
  }
  void face3d(const Props& p, const double (&xyz)[12], int32_t invisible_edges) {
    Bytes b;
    std::string groups;
    for (int k = 0; k < 4; ++k) {
      b.xyz(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2], true);
      groups += pt(10 + k, xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    }
    // Before R10 every point gives its z (four option bits) and no edges.
    if (r10_) b.u16(uint16_t(invisible_edges));
    add(22, p, r10_ ? 0x01 : 0x0F, 0, b, "3DFACE", groups + g(70, r10_ ? invisible_edges : 0));
  }
  // A shape by its number in its shape file (the name lives in that file).
  void shape(const Props& p, double x, double y, double size, int32_t number, double angle) {
    Bytes b;
    b.xyz(x, y, 0, false);
    b.f64(size);
    // One byte holds the number, so it must lie between 0 and 255 for the DXF group, which prints
    // it in full, to agree.
    b.u8(uint8_t(number));
    b.f64(rad(angle));
    add(4, p, 0x01, 0, b, "SHAPE",
        pt(10, x, y, p.elevation) + g(40, size) + s(2, std::to_string(number)) + thick(p) + g(50, angle));
  }
  void text(const Props& p, double x, double y, double height, const std::string& value, double angle,
            int32_t style_index, int32_t halign, double x2, double y2) {
    Bytes b;
    b.xyz(x, y, 0, false);
    b.f64(height);
    b.counted(value);
    std::string groups = pt(10, x, y, p.elevation) + g(40, height) + s(1, value) + thick(p);
    // The optional values must follow the height and the string in the order of their bits, lowest
    // first. All four are written even where they are zero.
    uint8_t opt2 = 0x01 | 0x08 | 0x20 | 0x40;  // angle, style, alignment, second point
    b.f64(rad(angle));
    groups += g(50, angle);
    b.u8(uint8_t(style_index));
    groups += s(7, styles_[size_t(style_index)].name);
    b.u8(uint8_t(halign));
    groups += g(72, halign);
    b.xyz(x2, y2, 0, false);
    groups += pt(11, x2, y2, p.elevation);
    add(7, p, opt2, 0, b, "TEXT", groups);
  }
  // The three strings go into the body as value, prompt, tag, each with its length in front; an
  // ATTRIB has the same order without the prompt.
  void attdef(const Props& p, double x, double y, double height, const std::string& value, const std::string& prompt,
              const std::string& tag, int32_t flags) {
    Bytes b;
    b.xyz(x, y, 0, false);
    b.f64(height);
    b.counted(value);
    b.counted(prompt);
    b.counted(tag);
    b.u8(uint8_t(flags));
    add(15, p, 0, 0, b, "ATTDEF",
        pt(10, x, y, p.elevation) + g(40, height) + s(1, value) + s(3, prompt) + s(2, tag) + g(70, flags));
  }
  // The block must already be defined, since its name is looked up here while the record keeps
  // only its number. With attributes the call writes a chain of records: the INSERT with mode bit
  // 0x80 and group 66, one ATTRIB for each attribute, then a SEQEND. Without them it writes the
  // INSERT alone.
  void insert(const Props& p, int32_t block, double x, double y, double sx, double sy, double angle,
              const std::vector<Attribute>& attributes = {}) {
    Bytes b;
    b.i16(int16_t(block));
    b.xyz(x, y, 0, false);
    b.f64(sx);
    b.f64(sy);
    b.f64(rad(angle));
    std::string groups = (attributes.empty() ? "" : g(66, 1)) + s(2, blocks_[size_t(block)].name) +
                         pt(10, x, y, p.elevation) + g(41, sx) + g(42, sy) + g(50, angle);
    add(14, p, 0x01 | 0x02 | 0x04, 0, b, "INSERT", groups, !attributes.empty());
    if (attributes.empty()) return;
    for (const Attribute& a : attributes) {
      Bytes ab;
      ab.xyz(a.x, a.y, 0, false);
      ab.f64(a.height);
      ab.counted(a.value);
      ab.counted(a.tag);
      ab.u8(0);
      add(16, p, 0, 0, ab, "ATTRIB",
          pt(10, a.x, a.y, p.elevation) + g(40, a.height) + s(1, a.value) + s(2, a.tag) + g(70, 0));
    }
    seqend(p);
  }
  // A polyline: flags (1 closed, 8 3-D, 16 mesh) with its vertices; widths
  // and bulges are written where they are not zero.
  void polyline(const Props& p, int32_t flags, const std::vector<Vertex>& vertices, int32_t m = 0, int32_t n = 0) {
    Bytes b;
    b.u8(uint8_t(flags));
    uint8_t opt2 = 0x01;
    std::string groups = g(66, 1) + pt(10, 0, 0, p.elevation) + thick(p) + g(70, flags);
    // The mesh counts go out only from R10 on and only when one of them is set. Before R10 they
    // are left out of both forms, so the two still match.
    if (r10_ && (m || n)) {
      opt2 |= 0x10 | 0x20;
      b.u16(uint16_t(m));
      b.u16(uint16_t(n));
      groups += g(71, m) + g(72, n);
    }
    add(19, p, opt2, 0, b, "POLYLINE", groups);
    for (const Vertex& v : vertices) {
      // A vertex body holds only x and y; its z is passed as the elevation of the vertex record. A
      // vertex at z 2 thus gets flat and elevation 2, and one at z 0 gets neither. The elevation
      // of the polyline itself does not carry over to its vertices.
      Props vp = p;
      vp.elevation = v.z;
      vp.flat = v.z != 0;
      Bytes vb;
      vb.xyz(v.x, v.y, 0, false);
      uint8_t vopt = 0x08;  // the vertex flags always
      std::string vg = pt(10, v.x, v.y, v.z);
      // Start width, end width, bulge and flags must stay in this order, that of their bits 0x01,
      // 0x02, 0x04 and 0x08. A vertex with only a bulge has the option byte 0x0C and a body of x,
      // y, bulge, flags.
      if (v.start_width != 0) {
        vopt |= 0x01;
        vb.f64(v.start_width);
        vg += g(40, v.start_width);
      }
      if (v.end_width != 0) {
        vopt |= 0x02;
        vb.f64(v.end_width);
        vg += g(41, v.end_width);
      }
      if (v.bulge != 0) {
        vopt |= 0x04;
        vb.f64(v.bulge);
        vg += g(42, v.bulge);
      }
      // The vertex flags follow from the polyline's: 8 gives 32, 16 gives 64, and 8 wins if both
      // are set.
      const int32_t vflags = (flags & 8) ? 32 : (flags & 16) ? 64 : 0;
      vb.u8(uint8_t(vflags));
      vg += g(70, vflags);
      add(20, vp, vopt, 0, vb, "VERTEX", vg);
    }
    seqend(p);
  }
  void dimension(const Props& p, int32_t block, double x, double y, double tx, double ty, int32_t type, double x13,
                 double y13, double x14, double y14) {
    Bytes b;
    b.i16(int16_t(block));
    // The points that may have a z get 0, the value the DXF groups state as well. The text point
    // never has one in the body and lies at the elevation.
    const bool z = r11_ || (r10_ && !p.flat);  // R10 leaves the z out of flat ones, earlier ones of all
    b.xyz(x, y, 0, z);
    b.xyz(tx, ty, 0, false);
    b.u8(uint8_t(type));
    b.xyz(x13, y13, 0, z);
    b.xyz(x14, y14, 0, z);
    add(23, p, 0x02 | 0x08 | 0x10, 0, b, "DIMENSION",
        s(2, blocks_[size_t(block)].name) + pt(10, x, y, 0) + pt(11, tx, ty, p.elevation) + g(70, type) +
            pt(13, x13, y13, 0) + pt(14, x14, y14, 0));
  }
  void viewport(const Props& p, double x, double y, double z, double w, double h, int32_t id) {
    Bytes b;
    b.xyz(x, y, z, true);
    b.f64(w);
    b.f64(h);
    b.i16(int16_t(id));
    add(24, p, 0, 0, b, "VIEWPORT", pt(10, x, y, z) + g(40, w) + g(41, h) + g(69, id));
  }
  // A record of a kind the descriptions leave unknown (DWG only).
  void unknown_kind(const Props& p, int8_t kind) {
    Bytes b;
    b.f64(1);
    // Goes round add(), which would also append DXF groups; a reader should thus find the same
    // entities in both forms once it has skipped this record.
    entity_bytes(current(), kind, p, 0, 0, b, false);
  }

  std::vector<uint8_t> dwg() const;
  std::string dxf() const;

 private:
  struct Bytes {
    std::vector<uint8_t> v;
    void u8(uint8_t x) { v.push_back(x); }
    // Low byte first, as in u32() below. f64() copies the host's own byte order, so the three
    // agree only on a little-endian machine.
    void u16(uint16_t x) {
      u8(uint8_t(x));
      u8(uint8_t(x >> 8));
    }
    void i16(int16_t x) { u16(uint16_t(x)); }
    void u32(uint32_t x) {
      u16(uint16_t(x));
      u16(uint16_t(x >> 16));
    }
    void f64(double x) {
      uint8_t b[8];
      std::memcpy(b, &x, 8);
      v.insert(v.end(), b, b + 8);
    }
    void xyz(double x, double y, double z, bool with_z) {
      f64(x);
      f64(y);
      if (with_z) f64(z);
    }
    // A 16-bit length and then the characters, with no terminator.
    void counted(const std::string& t) {
      i16(int16_t(t.size()));
      v.insert(v.end(), t.begin(), t.end());
    }
    // Cuts a longer string at n bytes and fills a shorter one with zeros; a string of exactly n
    // bytes has no zero after it.
    void fixed(const std::string& t, size_t n) {
      for (size_t i = 0; i < n; ++i) u8(i < t.size() ? uint8_t(t[i]) : 0);
    }
  };
  struct LType {
    std::string name, description;
    std::vector<double> dashes;
    double length;
  };
  struct Layer {
    std::string name;
    int32_t colour, linetype, flags;
  };
  struct Style {
    std::string name;
    double height, width;
    std::string font;
  };
  struct BlockDef {
    std::string name;
    double x, y;
    Bytes entities;
    std::string dxf;
  };
  struct Section {
    Bytes entities;
    std::string dxf;
  };

  std::string tag_;
  // r10_ means R10 or later, so it is set whenever r11_ is.
  bool r11_, r10_;
  size_t header_end_ = 0;
  bool in_block_ = false, in_extra_ = false;
  std::vector<LType> linetypes_;
  std::vector<Layer> layers_;
  std::vector<Style> styles_;
  std::vector<BlockDef> blocks_;
  Section model_, extra_;
  double ext_[4] = {0, 0, 0, 0};
  double text_size_ = 0.2, ltscale_ = 1;
  int32_t clayer_ = 0;

  static double rad(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }
  static std::string num(double x) {
    std::ostringstream o;
    // Seventeen significant digits are enough to read back the same double, so rounding in the
    // text cannot cause a difference between the two forms.
    o.precision(17);
    o << x;
    return o.str();
  }
  static std::string g(int code, double x) { return std::to_string(code) + "\n" + num(x) + "\n"; }
  // A size_t converts equally well to both overloads and would make the call ambiguous, hence the
  // int32_t casts around size() in dxf().
  static std::string g(int code, int32_t x) { return std::to_string(code) + "\n" + std::to_string(x) + "\n"; }
  static std::string s(int code, const std::string& t) { return std::to_string(code) + "\n" + t + "\n"; }
  // The y and z groups follow from the x group: code 11 gives 11, 21 and 31.
  static std::string pt(int code, double x, double y, double z) {
    return g(code, x) + g(code + 10, y) + g(code + 20, z);
  }
  static std::string thick(const Props& p) { return p.thickness != 0 ? g(39, p.thickness) : std::string(); }
  bool own_z(const Props& p) const { return r10_ && !p.flat; }
  // Gives the z a reader should find for a line or a point. With z 0, elevation 4.5 and flat set,
  // it is 0 for AC1006 but 4.5 for AC1004; a z that was passed in counts only from R10 on and when
  // flat is not set.
  double z_of(const Props& p, double z) const { return own_z(p) ? z : r10_ ? 0 : p.elevation; }

  // An open block comes before the extra section, and end_block() returns to whichever was in use.
  // current_dxf() must choose in the same way, or an entity's two forms would land in different
  // places.
  Bytes& current() {
    if (in_block_) return blocks_.back().entities;
    return in_extra_ ? extra_.entities : model_.entities;
  }
  std::string& current_dxf() {
    if (in_block_) return blocks_.back().dxf;
    return in_extra_ ? extra_.dxf : model_.dxf;
  }
  void seqend(const Props& p) {
    Bytes b;
    // The body is four zero bytes.
    b.u32(0);
    add(17, p, 0, 0, b, "SEQEND", "");
  }
  // The entity record: kind, mode, size, layer, option bytes, the properties
  // the mode names in the order of the release, the body, a check value (R11).
  void entity_bytes(Bytes& out, int kind, const Props& p, uint8_t opt2, uint8_t opt3, const Bytes& body,
                    bool attributes) const {
    const bool own_z = r10_ && (kind == 1 || kind == 2 || kind == 22);
    // The mode byte tells a reader which optional properties follow, so each bit must match a
    // write below. Colour 1, a line type and thickness 0.5 give 0x01 | 0x02 | 0x08 = 0x0B.
    uint8_t mode = attributes ? 0x80 : 0;
    if (p.colour != 256) mode |= 0x01;
    if (p.linetype != -1) mode |= 0x02;
    if (p.flat) mode |= 0x04;
    if (p.thickness != 0) mode |= 0x08;
    Bytes e;
    e.u8(uint8_t(kind));
    e.u8(mode);
    // Holds the place of the size, which is filled in once the record is complete.
    e.u16(0);
    e.i16(int16_t(p.layer));
    e.u8(opt2);
    e.u8(opt3);
    if (mode & 0x01) e.u8(uint8_t(p.colour));
    if (mode & 0x02) {
      if (r11_)
        e.i16(int16_t(p.linetype));
      else
        e.u8(uint8_t(p.linetype));
    }
    // For a line or point from R10 on, bit 0x04 only says that the z is left out of the points, so
    // no elevation value may follow.
    const bool elevation = (mode & 0x04) && !own_z;
    // R11 puts the thickness before the elevation, the earlier releases after it.
    if (r11_) {
      if (mode & 0x08) e.f64(p.thickness);
      if (elevation) e.f64(p.elevation);
    } else {
      if (elevation) e.f64(p.elevation);
      if (mode & 0x08) e.f64(p.thickness);
    }
    e.v.insert(e.v.end(), body.v.begin(), body.v.end());
    if (r11_) e.u16(0);
    // The size counts the whole record, from the kind byte through R11's two check bytes. A line
    // with default properties has 8 + 48 + 2 = 58 bytes in R11 and 56 in R10. It has 16 bits, so a
    // record must stay below 65536 bytes.
    const uint16_t size = uint16_t(e.v.size());
    e.v[2] = uint8_t(size);
    e.v[3] = uint8_t(size >> 8);
    out.v.insert(out.v.end(), e.v.begin(), e.v.end());
  }
  // Writes an entity's two forms in one step, which keeps their order the same. Layer, line type
  // and colour are added here from the properties; groups holds just what is particular to the
  // kind. The layer number must exist, and so must the line type unless it is -1.
  void add(int kind, const Props& p, uint8_t opt2, uint8_t opt3, const Bytes& body, const char* type,
           const std::string& groups, bool attributes = false) {
    entity_bytes(current(), kind, p, opt2, opt3, body, attributes);
    std::string& out = current_dxf();
    out += s(0, type) + s(8, layers_[size_t(p.layer)].name);
    if (p.linetype != -1) out += s(6, linetypes_[size_t(p.linetype)].name);
    if (p.colour != 256) out += g(62, p.colour);
    out += groups;
  }
};

inline std::vector<uint8_t> OldDwgTwin::dwg() const {
  const size_t header_end = header_end_;
  Bytes f;
  f.v.assign(header_end, 0);
  // A value past this release's header is left out.
  auto put = [&](size_t at, const Bytes& b) {
    // The header of AC1.50 ends at 0x2e3, for example, so the two writes at 0x31b and 0x31d below
    // have no effect there.
    if (at + b.v.size() <= header_end) std::memcpy(&f.v[at], b.v.data(), b.v.size());
  };
  auto put_f64 = [&](size_t at, double x) {
    Bytes b;
    b.f64(x);
    put(at, b);
  };
  auto put_i16 = [&](size_t at, int32_t x) {
    Bytes b;
    b.i16(int16_t(x));
    put(at, b);
  };
  auto put_u32 = [&](size_t at, uint32_t x) {
    Bytes b;
    b.u32(x);
    put(at, b);
  };
  // All accepted tags have six characters; no terminator is copied.
  std::memcpy(&f.v[0], tag_.data(), 6);
  put_i16(0x11, r11_ ? 205 : 160);
  put_f64(0x78, ext_[0]);
  put_f64(0x80, ext_[1]);
  put_f64(0x90, ext_[2]);
  put_f64(0x98, ext_[3]);
  // The upper limits, fixed at the 12 by 9 that dxf() writes as $LIMMAX.
  put_f64(0xb8, 12);
  put_f64(0xc0, 9);
  put_f64(0x132, ltscale_);
  put_f64(0x13a, text_size_);
  put_i16(0x14a, clayer_);
  put_i16(0x12c, 1);  // fill on, attributes shown: as a DXF without these variables
  put_i16(0x192, 1);
  put_f64(0x1a3, 1);
  put_i16(0x31b, 256);
  put_i16(0x31d, 256);
  if (r11_) put_i16(0x631, 1);

  // The entity section, a jump to the extra section when it has entities.
  f.v.resize(f.v.size() + 16);
  const size_t entities_start = f.v.size();
  f.v.insert(f.v.end(), model_.entities.v.begin(), model_.entities.v.end());
  // Zero means no jump, which is unambiguous because the header always lies before the first
  // record.
  size_t jump_at = 0;
  if (!extra_.entities.v.empty()) {
    jump_at = f.v.size();
    Bytes j;
    j.u8(18);
    j.u8(0);
    // The record's full size: kind, mode, size and a 4-byte target make 8, and R11 adds 2 check
    // bytes. The target stays 0 until the place of the extra section is known.
    j.u16(r11_ ? 10 : 8);
    j.u32(0);
    if (r11_) j.u16(0);
    f.v.insert(f.v.end(), j.v.begin(), j.v.end());
  }
  // Taken after the jump record, so that the record still belongs to the entity section.
  const size_t entities_end = f.v.size();
  f.v.resize(f.v.size() + 16);
  // The block section, each definition from its BLOCK to its ENDBLK.
  const size_t blocks_start = f.v.size();
  // Offsets from the start of the block section, not of the file; the first block has 0. The jump
  // target and the table places, by contrast, count from the start of the file.
  std::vector<uint32_t> block_at;
  for (const BlockDef& b : blocks_) {
    block_at.push_back(uint32_t(f.v.size() - blocks_start));
    Bytes one;
    Bytes base;
    base.xyz(b.x, b.y, 0, false);
    entity_bytes(one, 12, Props{}, 0, 0, base, false);
    one.v.insert(one.v.end(), b.entities.v.begin(), b.entities.v.end());
    entity_bytes(one, 13, Props{}, 0, 0, Bytes{}, false);
    f.v.insert(f.v.end(), one.v.begin(), one.v.end());
  }
  const size_t blocks_size = f.v.size() - blocks_start;
  f.v.resize(f.v.size() + 16);
  const size_t extra_start = f.v.size();
  f.v.insert(f.v.end(), extra_.entities.v.begin(), extra_.entities.v.end());
  const size_t extra_size = f.v.size() - extra_start;
  if (jump_at) {
    Bytes target;
    target.u32(uint32_t(extra_start));
    // The target lies 4 bytes into the jump record, after kind, mode and size.
    std::memcpy(&f.v[jump_at + 4], target.v.data(), 4);
  }

  // The tables.
  const size_t used = r11_ ? 2 : 0, check = r11_ ? 2 : 0;
  // Appends the records to the file and then writes the 10-byte descriptor at its fixed place in
  // the header: record size, count, a zero word and the start. A record is filled with zeros up to
  // item_size, which also supplies the check bytes; anything a writer adds beyond item_size is cut
  // off.
  auto table = [&](size_t place, size_t item_size, size_t items, auto write) {
    f.v.resize(f.v.size() + 16);
    const size_t begin = f.v.size();
    for (size_t i = 0; i < items; ++i) {
      Bytes r;
      write(r, i);
      r.v.resize(item_size, 0);
      f.v.insert(f.v.end(), r.v.begin(), r.v.end());
    }
    Bytes t;
    t.u16(uint16_t(item_size));
    t.u16(uint16_t(items));
    t.u16(0);
    t.u32(uint32_t(begin));
    put(place, t);
  };
  // The sum must equal the record layout of the release: 45 bytes in R11 and 37 before. In R11 the
  // writer fills 39 of them and the remaining six stay zero.
  table(0x2c, 1 + 32 + used + 4 + (r11_ ? 4 : 0) + check, blocks_.size(), [&](Bytes& r, size_t i) {
    r.u8(0);
    r.fixed(blocks_[i].name, 32);
    if (r11_) r.u16(1);
    r.u32(block_at[i] | 0x40000000u);
  });
  table(0x36, 1 + 32 + used + 4 + check, layers_.size(), [&](Bytes& r, size_t i) {
    r.u8(uint8_t(layers_[i].flags));
    r.fixed(layers_[i].name, 32);
    if (r11_) r.u16(1);
    r.i16(int16_t(layers_[i].colour));
    r.i16(int16_t(layers_[i].linetype));
  });
  // 198 bytes in R11 and 194 before. The constants 0, 0 and 0.2 after the width are repeated in
  // dxf() as groups 50, 71 and 42.
  table(0x40, 1 + 32 + used + 8 * 3 + 1 + 8 + 128 + check, styles_.size(), [&](Bytes& r, size_t i) {
    r.u8(0);
    r.fixed(styles_[i].name, 32);
    if (r11_) r.u16(1);
    r.f64(styles_[i].height);
    r.f64(styles_[i].width);
    r.f64(0);
    r.u8(0);
    r.f64(0.2);
    r.fixed(styles_[i].font, 64);
    r.fixed("", 64);
  });
  table(0x4a, 1 + 32 + used + 48 + 2 + 8 + 96 + check, linetypes_.size(), [&](Bytes& r, size_t i) {
    const LType& l = linetypes_[i];
    r.u8(0);
    r.fixed(l.name, 32);
    if (r11_) r.u16(1);
    r.fixed(l.description, 48);
    r.u8('A');
    r.u8(uint8_t(l.dashes.size()));
    r.f64(l.length);
    // There are always twelve places, the unused ones zero. A line type may have at most twelve
    // dashes, since the count above and the DXF would still include the rest.
    for (size_t k = 0; k < 12; ++k) r.f64(k < l.dashes.size() ? l.dashes[k] : 0);
  });
  auto empty = [](Bytes&, size_t) {};
  // An empty table still gets its descriptor, with a count of 0 and a valid start.
  table(0x54, 1 + 32 + used + 64 + check, 0, empty);
  // The header of AC1004 ends at 0x3ef, where the first of these descriptors begins, so earlier
  // releases have no place for them.
  if (r10_) {
    table(0x3ef, 1 + 32 + used + 72 + check, 0, empty);
    table(0x500, 1 + 32 + used + 250 + check, 0, empty);
    table(0x512, 1 + 32 + used + check, 1, [&](Bytes& r, size_t) {
      r.u8(0);
      r.fixed("ACAD", 32);
    });
  }
  if (r11_) table(0x522, 1 + 32 + used + 300, 0, empty);

  // The places of the sections go in last, because they are known only after everything is laid
  // out. The high bits joined to the two sizes are not part of the size.
  put_u32(0x14, uint32_t(entities_start));
  put_u32(0x18, uint32_t(entities_end));
  put_u32(0x1c, uint32_t(blocks_start));
  put_u32(0x20, uint32_t(blocks_size) | 0x40000000u);
  put_u32(0x24, uint32_t(extra_start));
  put_u32(0x28, uint32_t(extra_size) | 0x80000000u);
  return f.v;
}

// The header values, table rows and constants here repeat those in dwg(); change both together, or
// a comparison of the two forms fails.
inline std::string OldDwgTwin::dxf() const {
  std::string t = s(0, "SECTION") + s(2, "HEADER") + s(9, "$ACADVER") + s(1, tag_) + s(9, "$EXTMIN") +
                  pt(10, ext_[0], ext_[1], 0) + s(9, "$EXTMAX") + pt(10, ext_[2], ext_[3], 0) + s(9, "$LIMMIN") +
                  g(10, 0.0) + g(20, 0.0) + s(9, "$LIMMAX") + g(10, 12.0) + g(20, 9.0) + s(9, "$LTSCALE") +
                  g(40, ltscale_) + s(9, "$TEXTSIZE") + g(40, text_size_) + s(9, "$CLAYER") +
                  s(8, layers_[size_t(clayer_)].name) + s(0, "ENDSEC");
  t += s(0, "SECTION") + s(2, "TABLES");
  t += s(0, "TABLE") + s(2, "LTYPE") + g(70, int32_t(linetypes_.size()));
  for (const LType& l : linetypes_) {
    // Group 72 is 65, the character code of the 'A' in the DWG record.
    t += s(0, "LTYPE") + s(2, l.name) + g(70, 0) + s(3, l.description) + g(72, 65) + g(73, int32_t(l.dashes.size())) +
         g(40, l.length);
    for (double d : l.dashes) t += g(49, d);
  }
  t += s(0, "ENDTAB") + s(0, "TABLE") + s(2, "LAYER") + g(70, int32_t(layers_.size()));
  for (const Layer& l : layers_)
    t += s(0, "LAYER") + s(2, l.name) + g(70, l.flags) + g(62, l.colour) + s(6, linetypes_[size_t(l.linetype)].name);
  t += s(0, "ENDTAB") + s(0, "TABLE") + s(2, "STYLE") + g(70, int32_t(styles_.size()));
  for (const Style& st : styles_)
    t += s(0, "STYLE") + s(2, st.name) + g(70, 0) + g(40, st.height) + g(41, st.width) + g(50, 0.0) + g(71, 0) +
         g(42, 0.2) + s(3, st.font) + s(4, "");
  t += s(0, "ENDTAB");
  // Only the releases for which dwg() writes the same ACAD record.
  if (r10_) t += s(0, "TABLE") + s(2, "APPID") + g(70, 1) + s(0, "APPID") + s(2, "ACAD") + g(70, 0) + s(0, "ENDTAB");
  t += s(0, "ENDSEC");
  t += s(0, "SECTION") + s(2, "BLOCKS");
  for (const BlockDef& b : blocks_) {
    // A name that starts with '*', such as *D1, marks an anonymous block, which DXF shows with
    // flag 1.
    const int32_t flags = b.name[0] == '*' ? 1 : 0;
    t += s(0, "BLOCK") + s(8, "0") + s(2, b.name) + g(70, flags) + pt(10, b.x, b.y, 0) + s(3, b.name) + b.dxf +
         s(0, "ENDBLK") + s(8, "0");
  }
  // DXF has one entity section, so the entities beyond the jump simply follow those of the model
  // space, the order in which a reader of the DWG meets them.
  t += s(0, "ENDSEC") + s(0, "SECTION") + s(2, "ENTITIES") + model_.dxf + extra_.dxf + s(0, "ENDSEC") + s(0, "EOF");
  return t;
}

// A drawing with every kind of entity the old releases have, in the model
// space, in two blocks and past a jump in the extra entity section.
inline OldDwgTwin sample_old_drawing(const std::string& tag) {
  OldDwgTwin t(tag);
  const bool r11 = tag == "AC1009";
  const bool has_3d = tag != "AC2.10" && tag != "AC1.50";  // 3DLINE, 3DFACE and DIMENSION came with 2.5
  const int32_t dashed = t.linetype("DASHED", "Dashed __ __", {0.5, -0.25});
  const int32_t walls = t.layer("WALLS", 3, dashed);
  const int32_t notes = t.layer("NOTES", -5, 0, 1);  // off (negative colour) and frozen
  const int32_t romans = t.style("ROMANS", 0, 0.8, "romans.shx");
  t.extents(-1, -2, 30, 20);
  t.text_size(0.35);
  t.ltscale(2.5);
  t.current_layer(walls);
  // Props are filled by position: layer, colour, line type, thickness, elevation, flat. Here red
  // has thickness 0.5 and raised has elevation 4.5 with flat set.
  OldDwgTwin::Props on_walls{walls};
  OldDwgTwin::Props red{walls, 1, dashed, 0.5};
  OldDwgTwin::Props raised{walls, 256, -1, 0, 4.5, true};

  const int32_t door = t.block("DOOR", 1, 2);
  t.line({}, 0, 0, 0, 1, 0, 0);
  t.arc({}, 0, 0, 1, 0, 90);
  t.attdef({}, 0.2, 0.3, 0.25, "101", "Room number?", "ROOM", 0);
  t.end_block();
  const int32_t dim_block = t.block("*D1", 0, 0);
  t.line({}, 0, 0, 0, 10, 0, 0);
  t.solid({}, 11, {0, 0, 0.2, 0.05, 0, 0.1, 0, 0.1});
  t.end_block();

  t.line(on_walls, 0, 0, 0, 10, 5, 1.5);
  // Flat: in R10 and later its z is 0, before R10 its elevation.
  t.line(raised, 1, 1, 0, 2, 2, 0);
  t.line(red, 3, 3, 0, 4, 4, 0);
  // The z of 7 survives only from R10 on; before that both forms place the point at elevation 0.
  t.point({notes}, 5, 6, 7);
  t.shape(on_walls, 2, 2, 0.5, 132, 45);
  t.circle(raised, 10, 10, 2.5);
  t.arc(red, 4, 4, 3, 30, 270);
  t.solid(on_walls, 9, {0, 0, 1, 0, 0, 1, 1, 1});
  t.solid({walls, 5}, 11, {2, 0, 3, 0, 2, 1, 3, 1});
  t.text({notes, 2}, 1, 15, 0.5, "Ground floor", 30, romans, 1, 3, 15);
  // One insert with an attribute, which makes three records, and one without, which makes a single
  // record.
  t.insert(on_walls, door, 5, 5, 1.5, 2, 90, {{"ROOM", "204", 5.2, 5.3, 0.25}});
  t.insert({}, door, 8, 5, 1, 1, 0);
  // A closed outline with widths and a bulge, a 3-D polyline whose heights travel as vertex
  // elevations, and a 2 by 2 mesh.
  t.polyline(on_walls, 1, {{0, 0, 0, 0.1, 0.2, 0}, {5, 0, 0, 0, 0, 0.5}, {5, 5, 0, 0, 0, 0}});
  t.polyline({}, 8, {{0, 0, 1}, {1, 1, 2}, {2, 0, 3}});
  t.polyline({}, 16, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}, 2, 2);
  if (has_3d) {
    t.face3d(on_walls, {0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1}, 5);
    t.dimension(on_walls, dim_block, 0, 1, 5, 1.2, 0, 0, 0, 10, 0);
    if (!r11) t.line3d({walls}, 1, 2, 3, 4, 5, 6);
  }
  t.continue_in_extra_section();
  t.circle({notes, 4}, 20, 10, 1);
  if (r11) t.viewport({}, 6, 4.5, 0, 12, 9, 1);
  return t;
}

}  // namespace dwgkit
