// Entity kinds that no corpus DWG holds, decoded from objects written bit by
// bit in the R2000 layout and put in place of an object of the R2000 sample:
// each must give the groups the DXF file of the same drawing would carry.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dwgkit/dwg_file.h"
#include "dwgkit/dwg_objects.h"
#include "dwgkit/testing/corpus.h"
#include "dwgkit/text_utils.h"

namespace dwgkit {
namespace {

// Writes the bit codes of a DWG object, most significant bit of each byte first.
class ObjectBitWriter {
 public:
  void bit(bool v) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    if (v) bytes_.back() |= uint8_t(0x80 >> (count_ % 8));
    ++count_;
  }
  void bits(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bit((v >> i) & 1);
  }
  void rc(uint8_t v) { bits(v, 8); }
  void raw_le(uint64_t v, int n) {  // n little-endian bytes
    for (int i = 0; i < n; ++i) rc(uint8_t(v >> (8 * i)));
  }
  void rl(uint32_t v) { raw_le(v, 4); }
  void rd(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    raw_le(u, 8);
  }
  void bb(int v) { bits(uint64_t(v), 2); }
  void bs(int v) {
    if (v == 0) return bb(2);
    if (v == 256) return bb(3);
    if (v > 0 && v < 256) return bb(1), rc(uint8_t(v));
    bb(0), raw_le(uint16_t(v), 2);
  }
  void bl(int32_t v) {
    if (v == 0) return bb(2);
    if (v > 0 && v < 256) return bb(1), rc(uint8_t(v));
    bb(0), rl(uint32_t(v));
  }
  void bd(double v) {
    if (v == 1.0) return bb(1);
    if (v == 0.0) return bb(2);
    bb(0), rd(v);
  }
  void bd3(double x, double y, double z) { bd(x), bd(y), bd(z); }
  void tv(const std::string& s) {  // before 2007: BS length, 8-bit characters
    bs(int(s.size()));
    for (char c : s) rc(uint8_t(c));
  }
  void h(int code, uint64_t value) {  // code, byte count, bytes most significant first
    int n = 0;
    while (n < 8 && (value >> (8 * n)) != 0) ++n;
    bits(uint64_t(code), 4), bits(uint64_t(n), 4);
    for (int i = n - 1; i >= 0; --i) rc(uint8_t(value >> (8 * i)));
  }
  uint64_t count() const { return count_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t count_ = 0;
};

// The handles an R2000 model-space entity's data refer to.
struct EntityHandles {
  Handle self = 0, layer = 0;
  std::vector<Handle> more;  // the kind's own, in order
};

// An R2000 entity: type, the bit where the handles begin, its handle, no
// extended data, no picture, model space, no reactors, no links, colour 3,
// line-type scale 1, line type and plot style by layer, visible, line
// weight index 5; the kind's data (body); then the handles: dictionary
// (none), layer and the kind's own.
std::vector<uint8_t> r2000_entity(int type, const EntityHandles& refs, const std::function<void(ObjectBitWriter&)>& body) {
  auto data = [&](ObjectBitWriter& w, uint32_t handles_at) {
    w.bs(type);
    w.rl(handles_at);
    w.h(0, refs.self);
    w.bs(0);      // extended data
    w.bit(false);  // picture
    w.bb(2);      // model space
    w.bl(0);      // reactors
    w.bit(true);  // no links
    w.bs(3);      // colour
    w.bd(1.0);    // line-type scale
    w.bb(0);      // line type by layer
    w.bb(0);      // plot style by layer
    w.bs(0);      // visible
    w.rc(5);      // line weight index
    body(w);
  };
  ObjectBitWriter probe;
  data(probe, 0);
  ObjectBitWriter w;
  data(w, uint32_t(probe.count()));
  w.h(3, 0);  // extension dictionary
  w.h(5, refs.layer);
  for (Handle h : refs.more) w.h(5, h);
  return w.bytes();
}

struct SampleWithObject {
  std::vector<uint8_t> file;
  DwgFile f;
  std::unique_ptr<Drawing> reference;  // the sample read as it is
  const DwgObjectEntry* room = nullptr;  // the largest entity, replaced by the test's object

  SampleWithObject() {
    const std::string path = corpus_dir + "dwg/acadsharp__sample_AC1015.dwg";
    std::ifstream in(path, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    reference = open_corpus("dwg/acadsharp__sample_AC1015.dwg");
    if (!read_dwg_file(file, f)) return;
    for (const DwgObjectEntry& e : f.objects.objects)
      if (e.valid && (e.type == 78 || e.type == 44 || e.type == 77) && (!room || e.size > room->size)) room = &e;
  }
  Handle handle_of(TableKind t, const char* name) const {
    const Record* r = reference->find_by_name(t, name);
    return r ? r->handle : 0;
  }
  // Decodes the objects with `object` in place of the room's; the record it gives.
  const Record* decode(int type, const std::vector<uint8_t>& object, Drawing& d) {
    const DwgSpan span = f.container.section("AcDb:AcDbObjects");
    EXPECT_LE(object.size(), room->size);
    if (object.size() > room->size) return nullptr;
    uint8_t* at = const_cast<uint8_t*>(span.data) + room->offset + room->data_offset;
    std::copy(object.begin(), object.end(), at);
    DwgObjectEntry& e = const_cast<DwgObjectEntry&>(*room);
    e.type = type;
    e.size = uint32_t(object.size());
    read_dwg_objects(f, d);
    for (const Warning& w : d.warnings) ADD_FAILURE() << w.text;
    for (const Record& r : d.records)
      if (r.handle == room->handle) return &r;
    return nullptr;
  }
};

// The groups after the subclass marker `subclass`.
size_t groups_after(const Record& r, std::string_view subclass) {
  for (size_t i = 0; i < r.groups.size(); ++i)
    if (r.groups[i].code == 100 && r.text_of(r.groups[i]) == subclass) return i + 1;
  ADD_FAILURE() << "no " << subclass;
  return r.groups.size();
}

// An arc-length dimension (a class of its own): the data every dimension
// shares (extrusion, text point, elevation, flags, text, text and horizontal
// angles, insertion scale and angle, attachment, line spacing style and
// factor, measurement, clone point), then the definition point, the two
// extension-line points and the arc's centre (3BD each), the partial flag
// (B), the start and end angles (BD, radians), the leader flag (B) and the
// two leader points (3BD); the style and the block follow among the handles.
TEST(DwgEntityLayout, ArcDimensionGivesTheDxfGroups) {
  SampleWithObject x;
  ASSERT_NE(x.room, nullptr);
  EntityHandles refs{x.room->handle, x.handle_of(TableKind::Layer, "0"), {}};
  const Handle style = x.handle_of(TableKind::DimStyle, "Standard");
  const Block& block = x.reference->blocks.front();
  const Handle block_record = x.reference->at(block.record).handle;
  ASSERT_NE(style, 0u);
  refs.more = {style, block_record};
  const std::vector<uint8_t> object = r2000_entity(500 + int(x.f.classes.size()), refs, [](ObjectBitWriter& w) {
    w.bd3(0, 0, 1);        // extrusion
    w.rd(5), w.rd(6);      // text point
    w.bd(0);               // elevation
    w.rc(1);               // the text at its default place
    w.tv("<> long");       // text
    w.bd(0), w.bd(0);      // text angle, horizontal direction
    w.bd3(1, 1, 1), w.bd(0);
    w.bs(5), w.bs(1), w.bd(1), w.bd(7.85);
    w.rd(0), w.rd(0);      // clone point
    w.bd3(1, 2, 0);        // definition point
    w.bd3(10, 0, 0);       // first extension line
    w.bd3(0, 10, 0);       // second extension line
    w.bd3(0, 0, 0);        // arc centre
    w.bit(true);           // partial
    w.bd(0.25), w.bd(1.25);
    w.bit(true);           // leader
    w.bd3(3, 4, 0), w.bd3(5, 6, 0);
  });
  DwgClass c;
  c.number = 500 + int(x.f.classes.size());
  c.dxf_name = "ARC_DIMENSION";
  c.cpp_name = "AcDbArcDimension";
  c.item_class_id = 0x1F2;
  x.f.classes.push_back(c);

  Drawing d;
  const Record* r = x.decode(c.number, object, d);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->type, "ARC_DIMENSION");
  EXPECT_EQ(r->kind, Kind::Dimension);
  EXPECT_EQ(r->entity.colour, 3);
  EXPECT_EQ(r->text(2), block.name);
  EXPECT_EQ(upper_case(r->text(3)), "STANDARD");
  EXPECT_EQ(r->text(1), "<> long");
  EXPECT_EQ(r->integer(70), 5 | 32);  // arc length before 2018, the block its own
  EXPECT_DOUBLE_EQ(r->real(42), 7.85);
  const Point3 p11 = r->point(11), p10 = r->point(10), p15 = r->point(15);
  EXPECT_EQ(p11.x, 5);
  EXPECT_EQ(p11.y, 6);
  EXPECT_EQ(p10.x, 1);
  EXPECT_EQ(p10.y, 2);
  EXPECT_EQ(r->point(13).x, 10);
  EXPECT_EQ(r->point(14).y, 10);
  EXPECT_EQ(p15.x, 0);
  const size_t arc = groups_after(*r, "AcDbArcDimension");
  ASSERT_NE(r->find(40, arc), nullptr);
  EXPECT_EQ(r->find(40, arc)->real, 0.25);
  ASSERT_NE(r->find(41, arc), nullptr);
  EXPECT_EQ(r->find(41, arc)->real, 1.25);
  ASSERT_NE(r->find(70, arc), nullptr);
  EXPECT_EQ(r->find(70, arc)->integer, 1);
  ASSERT_NE(r->find(71, arc), nullptr);
  EXPECT_EQ(r->find(71, arc)->integer, 1);
  ASSERT_NE(r->find(17, arc), nullptr);
  EXPECT_EQ(r->find(16, arc)->point[0], 3);
  EXPECT_EQ(r->find(17, arc)->point[1], 6);
}

// An OLE frame: version (BS), mode (BS, from 2000), the data's length (BL)
// and bytes, one byte more (from 2000). DXF gives the data in chunks of 127
// bytes.
TEST(DwgEntityLayout, OleFrameGivesItsDataInDxfChunks) {
  SampleWithObject x;
  ASSERT_NE(x.room, nullptr);
  std::string payload(300, '\0');
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = char(i * 7);
  const EntityHandles refs{x.room->handle, x.handle_of(TableKind::Layer, "0"), {}};
  const std::vector<uint8_t> object = r2000_entity(74, refs, [&](ObjectBitWriter& w) {
    w.bs(2);
    w.bs(1);
    w.bl(int32_t(payload.size()));
    for (char c : payload) w.rc(uint8_t(c));
    w.rc(0);
  });
  Drawing d;
  const Record* r = x.decode(74, object, d);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->type, "OLE2FRAME");
  EXPECT_EQ(r->integer(70), 2);
  EXPECT_EQ(r->integer(72), 1);
  EXPECT_EQ(r->integer(90), 300);
  std::vector<size_t> chunks;
  std::string joined;
  for (const Group& g : r->groups)
    if (g.code == 310) {
      chunks.push_back(r->text_of(g).size());
      joined += r->text_of(g);
    }
  EXPECT_EQ(chunks, (std::vector<size_t>{127, 127, 46}));
  EXPECT_EQ(joined, payload);
}

// A viewport (R2000): centre, width, height, view target and direction,
// twist, view height, lens, front and back clips, snap angle, view centre,
// snap base, snap and grid spacing, circle zoom, the count of frozen layers,
// status, plot style sheet, render mode, UCS flags, origin and axes,
// elevation and ortho kind; among the handles the frozen layers, the clip
// boundary, the viewport entity header and the two UCSs.
TEST(DwgEntityLayout, ViewportGivesFrozenLayersAndClipBoundary) {
  SampleWithObject x;
  ASSERT_NE(x.room, nullptr);
  const Handle layer0 = x.handle_of(TableKind::Layer, "0");
  Handle other_layer = 0;
  for (uint32_t i : x.reference->table(TableKind::Layer).records)
    if (x.reference->at(i).handle != layer0) other_layer = x.reference->at(i).handle;
  ASSERT_NE(other_layer, 0u);
  const Handle boundary = 0x4A1, ucs = 0x4A2;
  const EntityHandles refs{x.room->handle, layer0, {layer0, other_layer, boundary, 0, ucs, 0}};
  const std::vector<uint8_t> object = r2000_entity(34, refs, [](ObjectBitWriter& w) {
    w.bd3(50, 40, 0);              // centre
    w.bd(80), w.bd(60);            // width, height
    w.bd3(1, 2, 3);                // target
    w.bd3(0, 0, 1);                // direction
    w.bd(0.5);                     // twist (radians)
    w.bd(120);                     // view height
    w.bd(50), w.bd(0), w.bd(0);    // lens, front and back clips
    w.bd(0);                       // snap angle
    w.rd(7), w.rd(8);              // view centre
    w.rd(0), w.rd(0), w.rd(1), w.rd(1), w.rd(2), w.rd(2);
    w.bs(1000);                    // circle zoom
    w.bl(2);                       // frozen layers
    w.bl(0x10000 | 32);            // status: clipped by its boundary
    w.tv("mono.ctb");
    w.rc(0);
    w.bit(true), w.bit(false);
    w.bd3(0, 0, 0), w.bd3(1, 0, 0), w.bd3(0, 1, 0);
    w.bd(0);
    w.bs(0);
  });
  Drawing d;
  const Record* r = x.decode(34, object, d);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->type, "VIEWPORT");
  EXPECT_EQ(r->point(10).x, 50);
  EXPECT_EQ(r->real(40), 80);
  EXPECT_EQ(r->real(41), 60);
  EXPECT_EQ(r->point(12).x, 7);
  EXPECT_EQ(r->point(17).z, 3);
  EXPECT_EQ(r->real(45), 120);
  EXPECT_NEAR(r->real(51), 0.5 * 57.29577951308232, 1e-12);
  EXPECT_EQ(r->integer(72), 1000);
  EXPECT_EQ(r->integer(90), 0x10000 | 32);
  EXPECT_EQ(r->text(1), "mono.ctb");
  std::vector<Handle> frozen;
  for (const Group& g : r->groups)
    if (g.code == 331) frozen.push_back(g.handle);
  EXPECT_EQ(frozen, (std::vector<Handle>{layer0, other_layer}));
  ASSERT_NE(r->find(340), nullptr);
  EXPECT_EQ(r->find(340)->handle, boundary);
  ASSERT_NE(r->find(345), nullptr);
  EXPECT_EQ(r->find(345)->handle, ucs);
  EXPECT_EQ(r->find(346), nullptr);
}

}  // namespace
}  // namespace dwgkit
