// The DWG bit writer against the reader: every value read back equal (reals
// bit for bit), and the shortest forms equal to hand-made bit strings.
#include "dwgkit/dwg_bit_writer.h"
#include "dwgkit/dwg_classes.h"
#include "dwgkit/dwg_container.h"
#include "dwgkit/dwg_crc.h"
#include "dwgkit/testing/process.h"
#include "dwgkit/dwg_header_vars.h"
#include "dwgkit/readers.h"
#include "dwgkit/testing/test_drawings.h"
#include "dwgkit/writer.h"
#include "dwgkit/dwg_object_map.h"
#include "dwgkit/dwg_section_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <functional>
#include <limits>
#include <string>

namespace dwgkit {
namespace {

// Goes by position() and not by whole bytes, so the padding of an unfinished byte doesn't show: a
// single true bit gives "1", not "10000000".
std::string bits_of(const DwgBitWriter& w) {
  std::string s;
  for (uint64_t i = 0; i < w.position(); ++i) s += (w.data()[i >> 3] >> (7 - (i & 7))) & 1 ? '1' : '0';
  return s;
}

// Each byte becomes eight digits, high bit first, so 5 gives "00000101". The bytes are taken in
// stream order, which means the caller lists a multi-byte number low byte first.
std::string packed_byte_bits(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes)
    for (int i = 7; i >= 0; --i) s += ((b >> i) & 1) ? '1' : '0';
  return s;
}

// Takes the bytes as they lie in memory, just as the writer's rd() does.
std::string packed_double_bits(double d) {
  uint8_t raw[8];
  std::memcpy(raw, &d, 8);
  return packed_byte_bits({raw[0], raw[1], raw[2], raw[3], raw[4], raw[5], raw[6], raw[7]});
}

// Equality of bits: it tells -0.0 from 0.0, which == would not.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The forms the reader's hand-made cases give, written by the writer.
TEST(DwgBitWriter, ShortestFormsEqualHandMadeBits) {
  const double third = 1.0 / 3.0;
  double four = third, six = third;  // a default with some bytes replaced
  {
    uint8_t raw[8];
    std::memcpy(raw, &third, 8);
    // Only the low four bytes change, so against the default this value needs the four-byte form
    // of DD.
    raw[0] = 1, raw[1] = 2, raw[2] = 3, raw[3] = 4;
    std::memcpy(&four, raw, 8);
    // Two more bytes change after the first copy was taken. The top two still match the default,
    // which calls for the six-byte form.
    raw[4] = 0xAA, raw[5] = 0xBB;
    std::memcpy(&six, raw, 8);
  }
  // The writing step is a std::function because some of the lambdas capture the doubles built
  // above.
  struct Case {
    const char* what;
    std::function<void(DwgBitWriter&)> write;
    std::string bits;
  };
  // Most rows sit at the edge of a form. MC of -129 shows the sign: 129 is 0x81, so its low seven
  // bits with the continuation bit give 0x81, and the remaining 1 with the sign bit 0x40 gives
  // 0x41. In the six-byte DD the bytes 0xAA and 0xBB come before 1 to 4, since the upper pair is
  // stored first.
  const Case cases[] = {
      {"B", [](DwgBitWriter& w) { w.b(true); }, "1"},
      {"BB", [](DwgBitWriter& w) { w.bb(2); }, "10"},
      {"BS short", [](DwgBitWriter& w) { w.bs(257); }, "00" + packed_byte_bits({0x01, 0x01})},
      {"BS negative", [](DwgBitWriter& w) { w.bs(-2); }, "00" + packed_byte_bits({0xFE, 0xFF})},
      {"BS byte", [](DwgBitWriter& w) { w.bs(255); }, "01" + packed_byte_bits({0xFF})},
      {"BS zero", [](DwgBitWriter& w) { w.bs(0); }, "10"},
      {"BS 256", [](DwgBitWriter& w) { w.bs(256); }, "11"},
      {"BL long", [](DwgBitWriter& w) { w.bl(305419896); }, "00" + packed_byte_bits({0x78, 0x56, 0x34, 0x12})},
      {"BL byte", [](DwgBitWriter& w) { w.bl(5); }, "01" + packed_byte_bits({0x05})},
      {"BL zero", [](DwgBitWriter& w) { w.bl(0); }, "10"},
      {"BD full", [](DwgBitWriter& w) { w.bd(2.5); }, "00" + packed_double_bits(2.5)},
      {"BD one", [](DwgBitWriter& w) { w.bd(1.0); }, "01"},
      {"BD zero", [](DwgBitWriter& w) { w.bd(0.0); }, "10"},
      {"BD negative zero is no zero", [](DwgBitWriter& w) { w.bd(-0.0); }, "00" + packed_double_bits(-0.0)},
      {"DD default", [third](DwgBitWriter& w) { w.dd(third, third); }, "00"},
      {"DD four bytes", [third, four](DwgBitWriter& w) { w.dd(four, third); }, "01" + packed_byte_bits({1, 2, 3, 4})},
      {"DD six bytes", [third, six](DwgBitWriter& w) { w.dd(six, third); },
       "10" + packed_byte_bits({0xAA, 0xBB, 1, 2, 3, 4})},
      {"DD full", [third](DwgBitWriter& w) { w.dd(-7.25, third); }, "11" + packed_double_bits(-7.25)},
      {"RC after one bit", [](DwgBitWriter& w) { w.b(true); w.rc(0xAA); }, "1" + packed_byte_bits({0xAA})},
      {"RS", [](DwgBitWriter& w) { w.rs(4660); }, packed_byte_bits({0x34, 0x12})},
      {"RL", [](DwgBitWriter& w) { w.rl(-1); }, packed_byte_bits({0xFF, 0xFF, 0xFF, 0xFF})},
      {"RD", [](DwgBitWriter& w) { w.rd(-0.125); }, packed_double_bits(-0.125)},
      {"MC one byte", [](DwgBitWriter& w) { w.mc(5); }, packed_byte_bits({0x05})},
      {"MC negative", [](DwgBitWriter& w) { w.mc(-5); }, packed_byte_bits({0x45})},
      {"MC two bytes", [](DwgBitWriter& w) { w.mc(129); }, packed_byte_bits({0x81, 0x01})},
      {"MC two bytes negative", [](DwgBitWriter& w) { w.mc(-129); }, packed_byte_bits({0x81, 0x41})},
      {"UMC", [](DwgBitWriter& w) { w.umc(16383); }, packed_byte_bits({0xFF, 0x7F})},
      {"MS one word", [](DwgBitWriter& w) { w.ms(4660); }, packed_byte_bits({0x34, 0x12})},
      {"MS two words", [](DwgBitWriter& w) { w.ms(32769); }, packed_byte_bits({0x01, 0x80, 0x01, 0x00})},
      {"H absolute", [](DwgBitWriter& w) { w.h(5, 42); }, packed_byte_bits({0x51, 0x2A})},
      {"H two bytes", [](DwgBitWriter& w) { w.h(3, 258); }, packed_byte_bits({0x32, 0x01, 0x02})},
      {"H null", [](DwgBitWriter& w) { w.h(5, 0); }, packed_byte_bits({0x50})},
      {"TV", [](DwgBitWriter& w) { w.tv("abc"); }, "01" + packed_byte_bits({3, 'a', 'b', 'c'})},
      {"CMC R2000", [](DwgBitWriter& w) { w.cmc(7); }, "01" + packed_byte_bits({7})},
      {"BE default", [](DwgBitWriter& w) { w.be({0, 0, 1}); }, "1"},
      {"BE stored", [](DwgBitWriter& w) { w.be({0, 1, 0}); }, "0" "10" "01" "10"},
      {"BT zero", [](DwgBitWriter& w) { w.bt(0); }, "1"},
      {"BT stored", [](DwgBitWriter& w) { w.bt(1); }, "0" "01"},
      {"aligned", [](DwgBitWriter& w) { w.b(true); w.align_to_byte(); }, "10000000"},
  };
  // Each case gets a fresh writer, so its bits start at position 0 and a failure can't disturb the
  // next one.
  for (const Case& c : cases) {
    DwgBitWriter w;
    c.write(w);
    EXPECT_EQ(bits_of(w), c.bits) << c.what;
  }
}

// Each value written at an odd bit position and read back by the reader.
TEST(DwgBitWriter, EveryCodeReadsBackThroughTheReader) {
  const double inf = std::numeric_limits<double>::infinity();
  // 0.0 and 1.0 take the two-bit forms of BD, the others the full one. The list includes negative
  // zero, the smallest denormal and infinity, which a comparison by value or a detour through text
  // could spoil.
  const double reals[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1e-300, 1e300, -1e300, 4.9e-324, 3.141592653589793, inf};
  // 255, 256 and 257 lie on the three sides of a boundary: the one-byte form, the code of its own
  // for 256, and the full 16 bits.
  const int16_t shorts[] = {0, 1, 255, 256, 257, -1, -32768, 32767};
  const int32_t longs[] = {0, 1, 255, 256, -1, 0x7FFFFFFF, -0x7FFFFFFF - 1, 305419896};
  // The steps surround the length limits of the modular codes. MC grows to two bytes at 64 and to
  // three at 8192, because its last byte holds six bits of value; UMC grows at 128.
  const int64_t signed_steps[] = {0, 1, -1, 63, 64, -64, 127, 128, -129, 8191, -8192, 1 << 20, -(int64_t(1) << 40)};
  // Zero takes no handle bytes, 0xFF one, 0x100 two and the last value all eight.
  const uint64_t handles[] = {0, 1, 0x2A, 0xFF, 0x100, 0x12345, 0xFFFFFFFFFFFFFFFFull};
  DwgBitWriter w;
  w.b(true);  // everything after starts off the byte
  for (double v : reals) {
    w.bd(v);
    w.rd(v);
    // Against 0.5 the value has to be stored in some form; against itself it shrinks to the two
    // bits that mean the default.
    w.dd(v, 0.5);
    w.dd(v, v);
    w.bt(v);
  }
  for (int16_t v : shorts) {
    w.bs(v);
    w.rs(v);
    w.cmc(v);
  }
  for (int32_t v : longs) {
    w.bl(v);
    w.rl(v);
  }
  for (int64_t v : signed_steps) {
    w.mc(v);
    // UMC and MS carry no sign, so they get the magnitude of the same steps.
    w.umc(uint64_t(v < 0 ? -v : v));
    w.ms(uint64_t(v < 0 ? -v : v));
  }
  // The code is derived from the handle, so the reading loop can work it out again: 0x2A gives
  // code 0 and 0xFF gives code 5.
  for (uint64_t h : handles) w.h(uint8_t(h & 5), h);
  // The last vector equals the default direction by value but not in its bits, so it has to be
  // stored in full for its sign to survive.
  const DwgVector3 vectors[] = {{0, 0, 1}, {0, 0, -1}, {0.6, 0, 0.8}, {-0.0, 0, 1}};
  for (const DwgVector3& v : vectors) w.be(v);
  // The empty text is only a length of zero, and 300 characters push the length out of its
  // one-byte form. The last text has a byte above 127, which has to come back unchanged.
  const std::string texts[] = {"", "a", std::string(300, 'x'), "caf\xE9"};
  for (const std::string& t : texts) w.tv(t);
  w.rc(0x5A);
  // The position is taken before the placeholder is written. It lies off the byte boundary, so the
  // patch has to change parts of five bytes; the 0x5A before it and the bit after it show whether
  // its neighbours stayed intact.
  const uint64_t rl_at = w.position();
  w.rl(0);
  w.b(false);
  w.patch_rl(rl_at, -123456789);
  const uint64_t end = w.position();

  // A bit stream has no markers between values, so the reads below must follow the order of the
  // writes exactly.
  DwgBits r(w.data().data(), w.data().size(), DwgVersion::r2000);
  // Has to be set before the first text is read, as the last text depends on it.
  r.set_code_page(30);
  EXPECT_TRUE(r.b());
  for (double v : reals) {
    EXPECT_TRUE(same(r.bd(), v)) << v;
    EXPECT_TRUE(same(r.rd(), v)) << v;
    EXPECT_TRUE(same(r.dd(0.5), v)) << v;
    EXPECT_TRUE(same(r.dd(v), v)) << v;
    EXPECT_TRUE(same(r.bt(), v)) << v;
  }
  for (int16_t v : shorts) {
    EXPECT_EQ(r.bs(), v);
    EXPECT_EQ(r.rs(), v);
    EXPECT_EQ(r.cmc().index, v);
  }
  for (int32_t v : longs) {
    EXPECT_EQ(r.bl(), v);
    EXPECT_EQ(r.rl(), v);
  }
  for (int64_t v : signed_steps) {
    EXPECT_EQ(r.mc(), v);
    EXPECT_EQ(r.umc(), uint64_t(v < 0 ? -v : v));
    EXPECT_EQ(r.ms(), v < 0 ? -v : v);
  }
  for (uint64_t h : handles) {
    const DwgHandleRef ref = r.h();
    EXPECT_EQ(ref.code, h & 5);
    EXPECT_EQ(ref.handle, h);
  }
  for (const DwgVector3& v : vectors) {
    const DwgVector3 got = r.be();
    EXPECT_TRUE(same(got.x, v.x) && same(got.y, v.y) && same(got.z, v.z));
  }
  for (const std::string& t : texts) EXPECT_EQ(r.tv(), t);
  EXPECT_EQ(r.rc(), 0x5A);
  EXPECT_EQ(r.rl(), -123456789);
  EXPECT_FALSE(r.b());
  // Equal positions show that the reader consumed exactly as many bits as were written. The values
  // alone wouldn't reveal a last code read too short or too long.
  EXPECT_EQ(r.position(), end);
  EXPECT_FALSE(r.damaged());
}

// Objects framed and mapped by the writer are found by the reader's object
// map without a warning: many handles with small and large steps, offsets
// that go back as well as forth, over many map sections.
TEST(DwgSectionWriter, ObjectMapAndObjectsReadBack) {
  std::vector<uint8_t> file(100, 0);  // stands for what comes before the objects
  std::vector<std::pair<uint64_t, uint64_t>> map;
  uint64_t handle = 0;
  for (int i = 0; i < 3000; ++i) {
    // Every 97th handle jumps by at least 0x10000 and the others rise by 1 to 3, so the map needs
    // both long and short steps. The handles always rise, so none occurs twice.
    handle += i % 97 == 0 ? 0x10000 + uint64_t(i) : 1 + uint64_t(i % 3);
    DwgBitWriter object;
    object.bs(int16_t(1 + i % 80));  // the type
    object.rl(0);
    object.h(0, handle);
    // The number of reals runs from 0 to 39, which makes the objects differ in size and the
    // offsets advance unevenly.
    for (int k = 0; k < i % 40; ++k) object.bd(k * 0.5);
    // The object is handed on as whole bytes, so it is padded first.
    object.align_to_byte();
    // Noted before the append: the present end of the file is where this object will begin.
    map.emplace_back(handle, file.size());
    append_object(file, object.data());
  }
  // Offsets in the map need not rise with the handles.
  std::swap(map[10].second, map[2000].second);
  // The swap above touched offsets only. The handles still rise, while the offset steps around the
  // two entries now go far forward and far back.
  std::vector<uint8_t> handles;
  append_object_map(handles, map);
  // Sections of at most 2,032 bytes, then the empty one.
  size_t at = 0, sections = 0;
  while (at + 2 <= handles.size()) {
    // The size is stored high byte first, unlike the numbers of the bit codes. It counts its own
    // two bytes but not the CRC behind it, so the next section begins at at + size + 2.
    const size_t size = size_t(handles[at] << 8 | handles[at + 1]);
    ASSERT_LE(size, kMaxObjectMapSection);
    // The CRC covers the size field as well as the entries and is also stored high byte first.
    const uint16_t crc = dwg_crc8(0xC0C1, handles.data() + at, size);
    EXPECT_EQ(handles[at + size], crc >> 8);
    EXPECT_EQ(handles[at + size + 1], crc & 0xFF);
    at += size + 2;
    ++sections;
    // A size of 2 is the size field alone, the empty section that ends the map.
    if (size == 2) break;
  }
  // Nothing may follow the closing section, and leaving the loop without having met one would show
  // here too in most cases of a wrong size.
  EXPECT_EQ(at, handles.size());
  EXPECT_GT(sections, 5u);

  DwgObjectMap read;
  DwgLog log;
  // The reader is given the object data along with the map, so it can look at what each offset
  // points to.
  ASSERT_TRUE(decode_dwg_object_map(DwgSpan{handles.data(), handles.size()}, DwgSpan{file.data(), file.size()},
                                    DwgVersion::r2000, read, log));
  EXPECT_TRUE(log.warnings.empty()) << log.warnings.front().text;
  ASSERT_EQ(read.objects.size(), map.size());
  // Entries are compared by index: the reader has to give them in the order they were written.
  for (size_t i = 0; i < map.size(); ++i) {
    EXPECT_EQ(read.objects[i].handle, map[i].first);
    EXPECT_EQ(read.objects[i].offset, map[i].second);
    EXPECT_TRUE(read.objects[i].valid);
  }
}

// A file header with six locators and the classes section of a new drawing
// open through the reader's container without a warning, and the classes
// read back as written.
TEST(DwgSectionWriter, FileHeaderAndClassesReadBack) {
  std::unique_ptr<Drawing> d = new_drawing();
  // A class unlike the usual ones: both flags are set, the proxy flags have many bits on and the
  // application name has a byte above 127. A field that was dropped or swapped would show.
  ClassDef odd;
  odd.dxf_name = "VISTRANE_THING";
  odd.cpp_name = "VtThing";
  odd.app_name = "Vistrane caf\xE9";
  odd.proxy_flags = 0x47F;
  odd.was_proxy = true;
  odd.is_entity = true;
  d->classes.push_back(odd);
  const std::vector<uint8_t> classes = classes_section(d->classes);
  std::vector<DwgLocator> locators(6);
  for (uint8_t i = 0; i < 6; ++i) locators[i].number = i;
  // The header's size follows from the number of locators alone, so it is known before the header
  // exists. The seekers, which are part of the header, need it.
  const size_t header_size = file_header_size(locators.size());
  locators[1].seeker = uint32_t(header_size);
  locators[1].size = uint32_t(classes.size());
  // The other five sections have no data here. Their seekers point just past the classes, at the
  // end of the file.
  for (uint8_t i : {0, 2, 3, 4, 5}) locators[i].seeker = uint32_t(header_size + classes.size());
  std::vector<uint8_t> file = file_header(locators, uint32_t(header_size + classes.size()));
  // The seekers were computed from the predicted size; were the header any longer or shorter, the
  // classes would not lie where locator 1 says.
  ASSERT_EQ(file.size(), header_size);
  file.insert(file.end(), classes.begin(), classes.end());

  DwgContainer container;
  DwgLog log;
  ASSERT_TRUE(container.open(file, log)) << log.error_text;
  EXPECT_TRUE(log.warnings.empty()) << log.warnings.front().text;
  EXPECT_EQ(container.version(), DwgVersion::r2000);
  EXPECT_EQ(container.code_page(), 30);
  EXPECT_EQ(container.maintenance(), 6);
  std::vector<DwgClass> read;
  ASSERT_TRUE(decode_dwg_classes(container.section("AcDb:Classes"), DwgVersion::r2000, 6, 30, read, log));
  EXPECT_TRUE(log.warnings.empty()) << log.warnings.front().text;
  ASSERT_EQ(read.size(), d->classes.size());
  for (size_t i = 0; i < read.size(); ++i) {
    const ClassDef& c = d->classes[i];
    // Class numbers aren't taken from the drawing: they start at 500 and follow the order of the
    // list.
    EXPECT_EQ(read[i].number, int32_t(500 + i));
    EXPECT_EQ(read[i].dxf_name, c.dxf_name);
    EXPECT_EQ(read[i].cpp_name, c.cpp_name);
    EXPECT_EQ(read[i].app_name, c.app_name);
    EXPECT_EQ(read[i].proxy_flags, c.proxy_flags);
    EXPECT_EQ(read[i].was_zombie, c.was_proxy);
    EXPECT_EQ(read[i].is_entity(), c.is_entity);
  }
  // A damaged header byte is found by its CRC.
  file[0x13] = 29;
  DwgContainer damaged;
  DwgLog damaged_log;
  // The result of open() is left aside. What counts is that one changed byte gives exactly one
  // warning, and that it is of the damage kind.
  damaged.open(file, damaged_log);
  ASSERT_EQ(damaged_log.warnings.size(), 1u);
  EXPECT_EQ(damaged_log.warnings[0].text, "File header: CRC mismatch");
  EXPECT_EQ(damaged_log.warnings[0].kind, Warning::Kind::damage);
}

// The header variables of a drawing read back from the section written for
// it: values it has (changed from a new drawing's), the dates within a
// millisecond, and the handles of its controls, dictionaries and spaces.
TEST(DwgSectionWriter, HeaderVariablesReadBack) {
  std::unique_ptr<Drawing> d = build_test_drawing();
  Header& hd = d->header;
  hd.set_point("$EXTMIN", 10, -12.5, 3.25, 0);
  hd.set_point("$EXTMAX", 10, 1234.5678, 987.25, 0);
  hd.set_point("$LIMMAX", 10, 841, 594, 0, false);
  // 0.3 and 0.18 have no exact binary form, so the bitwise comparison below would notice any
  // rounding on the way.
  hd.set_real("$LTSCALE", 40, 0.3);
  hd.set_real("$TEXTSIZE", 40, 0.18);
  hd.set_real("$DIMTXT", 40, 0.18);
  hd.set_integer("$TILEMODE", 70, 0);
  hd.set_integer("$FILLMODE", 70, 1);
  // Given in hundredths of a millimetre, but stored in the section as an index, which is checked
  // further down.
  hd.set_integer("$CELWEIGHT", 370, 35);
  // The fraction is finer than a millisecond, so this date can't be expected back bit for bit.
  hd.set_real("$TDCREATE", 40, 2460000.123456789);
  const std::vector<uint8_t> section = header_section(*d);
  DwgHeaderVars vars;
  DwgLog log;
  ASSERT_TRUE(decode_dwg_header(DwgSpan{section.data(), section.size()}, DwgVersion::r2000, 6, 30, vars, log));
  EXPECT_TRUE(log.warnings.empty()) << log.warnings.front().text;

  // Reals have to match in every bit. Some of these names were changed above, the others keep the
  // value the test drawing gives them.
  for (const char* name : {"$LTSCALE", "$TEXTSIZE", "$DIMTXT", "$DIMSCALE", "$DIMASZ", "$CELTSCALE", "$PSVPSCALE"}) {
    ASSERT_NE(vars.find(name), nullptr) << name;
    EXPECT_TRUE(same(vars.find(name)->x, hd.real(name))) << name;
  }
  for (const char* name : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$PEXTMIN", "$INSBASE", "$UCSXDIR"}) {
    const DwgHeaderValue* v = vars.find(name);
    ASSERT_NE(v, nullptr) << name;
    const Point3 p = hd.point(name);
    EXPECT_TRUE(same(v->x, p.x) && same(v->y, p.y)) << name;
    // Limits such as $LIMMIN are stored with two coordinates, so there is a z to compare only
    // where the reader reports three.
    if (v->dimensions == 3) {
      EXPECT_TRUE(same(v->z, p.z)) << name;
    }
  }
  for (const char* name : {"$TILEMODE", "$FILLMODE", "$LUNITS", "$INSUNITS", "$DIMTAD", "$SPLINESEGS", "$TREEDEPTH",
                           "$EXTNAMES", "$LWDISPLAY", "$XEDIT", "$PSTYLEMODE"}) {
    ASSERT_NE(vars.find(name), nullptr) << name;
    EXPECT_EQ(vars.find(name)->integer, hd.integer(name)) << name;
  }
  // The index counts the standard line weights from 0: 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, so 35
  // is number 9.
  EXPECT_EQ(vars.find("$CELWEIGHT_INDEX")->integer, 9);  // 0.35 mm
  for (const char* name : {"$TDCREATE", "$TDUPDATE"})
    EXPECT_NEAR(vars.find(name)->x, hd.real(name), 1.0 / 86400000.0) << name;
  EXPECT_EQ(vars.find("$MENU")->text, ".");
  // The seed must lie beyond the handles in use, or new objects would take handles that already
  // exist.
  EXPECT_EQ(vars.handle("$HANDSEED"), d->next_free_handle());
  struct HandleRow {
    const char* name;
    Handle expected;
  };
  const Record* root = root_dictionary(*d);
  // A table keeps the position of its control record in the drawing, not its handle, so the handle
  // is fetched through at().
  auto control = [&](TableKind t) { return d->at(d->table(t).control).handle; };
  // The expected handles are looked up in the drawing by name and not written as numbers, so the
  // test doesn't depend on how the drawing numbers its objects.
  const HandleRow rows[] = {
      {"$CLAYER", find_table_record(*d, TableKind::Layer, "0")},
      {"$CELTYPE", find_table_record(*d, TableKind::LType, "ByLayer")},
      {"$TEXTSTYLE", find_table_record(*d, TableKind::Style, "Standard")},
      {"$DIMSTYLE", find_table_record(*d, TableKind::DimStyle, "Standard")},
      {"$DIMTXSTY", find_table_record(*d, TableKind::Style, "Standard")},
      {"$CMLSTYLE", dictionary_lookup(*d->find(dictionary_lookup(*root, "ACAD_MLINESTYLE")), "Standard")},
      {"BLOCK_CONTROL_OBJECT", control(TableKind::BlockRecord)},
      {"LAYER_CONTROL_OBJECT", control(TableKind::Layer)},
      {"STYLE_CONTROL_OBJECT", control(TableKind::Style)},
      {"LINETYPE_CONTROL_OBJECT", control(TableKind::LType)},
      {"VIEW_CONTROL_OBJECT", control(TableKind::View)},
      {"UCS_CONTROL_OBJECT", control(TableKind::Ucs)},
      {"VPORT_CONTROL_OBJECT", control(TableKind::VPort)},
      {"APPID_CONTROL_OBJECT", control(TableKind::AppId)},
      {"DIMSTYLE_CONTROL_OBJECT", control(TableKind::DimStyle)},
      {"DICTIONARY_NAMED_OBJECTS", root->handle},
      {"DICTIONARY_ACAD_GROUP", dictionary_lookup(*root, "ACAD_GROUP")},
      {"DICTIONARY_ACAD_MLINESTYLE", dictionary_lookup(*root, "ACAD_MLINESTYLE")},
      {"DICTIONARY_LAYOUTS", dictionary_lookup(*root, "ACAD_LAYOUT")},
      {"DICTIONARY_PLOTSETTINGS", dictionary_lookup(*root, "ACAD_PLOTSETTINGS")},
      {"DICTIONARY_PLOTSTYLES", dictionary_lookup(*root, "ACAD_PLOTSTYLENAME")},
      {"MODEL_SPACE", model_space_record(*d)},
      {"PAPER_SPACE", paper_space_record(*d)},
      {"LTYPE_BYLAYER", find_table_record(*d, TableKind::LType, "ByLayer")},
      {"LTYPE_BYBLOCK", find_table_record(*d, TableKind::LType, "ByBlock")},
      {"LTYPE_CONTINUOUS", find_table_record(*d, TableKind::LType, "Continuous")},
  };
  for (const HandleRow& row : rows) {
    // Checked before the comparison: a handle missing from both the drawing and the section would
    // be 0 on both sides and pass as equal.
    EXPECT_NE(row.expected, 0u) << row.name;
    EXPECT_EQ(vars.handle(row.name), row.expected) << row.name;
  }
}

// ezdxf's DWG loader (MIT; file header, header variables and classes) reads
// a written file with its CRC checks on and finds the values of the drawing.
TEST(DwgSectionWriter, EzdxfReadsFileHeaderHeaderVariablesAndClasses) {
  std::unique_ptr<Drawing> d = build_test_drawing();
  d->header.set_point("$EXTMIN", 10, -12.5, 3.25, 0);
  d->header.set_point("$EXTMAX", 10, 1234.5678, 987.25, 0);
  d->header.set_point("$LIMMAX", 10, 841, 594, 0, false);
  d->header.set_real("$TEXTSIZE", 40, 0.18);
  d->header.set_real("$DIMTXT", 40, 0.18);
  d->header.set_real("$LTSCALE", 40, 0.3);
  // The object list is empty; this test is about the header, its variables and the classes.
  const std::vector<uint8_t> file = assemble_dwg(header_section(*d), classes_section(d->classes), {});
  // Our container and decoders first.
  DwgContainer container;
  DwgLog log;
  ASSERT_TRUE(container.open(file, log));
  DwgHeaderVars vars;
  std::vector<DwgClass> classes;
  // The results of these decoders aren't tested one by one. They share a log, and a warning from
  // any of them fails the check below before the Python step starts.
  decode_dwg_header(container.section("AcDb:Header"), DwgVersion::r2000, 6, 30, vars, log);
  decode_dwg_classes(container.section("AcDb:Classes"), DwgVersion::r2000, 6, 30, classes, log);
  DwgObjectMap map;
  decode_dwg_object_map(container.section("AcDb:Handles"), container.section("AcDb:AcDbObjects"), DwgVersion::r2000, map, log);
  EXPECT_TRUE(log.warnings.empty()) << log.warnings.front().text;
  // mkstemp() writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char path[] = "/tmp/vt_dwg_header_XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only noted here and asserted after the file has been removed, since a failing ASSERT returns
  // at once and would leave the file behind.
  const bool written = ::write(fd, file.data(), file.size()) == ssize_t(file.size());
  ::close(fd);

  // Exit code 3 is kept for a missing module, so that it can be told from a file that fails to
  // load. Numbers are printed with repr(), which gives the shortest text that reads back to the
  // same double; this lets the test compare them as text.
  const char* script = R"(
import sys
try:
    from ezdxf.addons.dwg.fileheader import FileHeader
    from ezdxf.addons.dwg.header_section import load_header_section
    from ezdxf.addons.dwg.classes_section import load_classes_section
except ImportError:
    print("MISSING python3-ezdxf")
    sys.exit(3)
data = open(sys.argv[1], "rb").read()
specs = FileHeader(data, crc_check=True)
print("VERSION", specs.version, specs.encoding)
hdr = load_header_section(specs, data, crc_check=True).load_header_vars()
for name in ("$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$TEXTSIZE", "$DIMTXT", "$LTSCALE"):
    v = hdr[name]
    if isinstance(v, (tuple, list)) or hasattr(v, "x"):
        v = tuple(v)
        print(name, " ".join(repr(float(c)) for c in v))
    else:
        print(name, repr(float(v)))
n = 0
for num, c in load_classes_section(specs, data, crc_check=True).load_classes():
    n += 1
    print("CLASS", num, c.dxf.name)
print("CLASSES", n)
)";
  // With -c the path becomes sys.argv[1]. The limit of 120 keeps a hanging interpreter from
  // blocking the test run.
  ProcessResult p = run_process({"/usr/bin/python3", "-c", script, path}, 120);
  ::unlink(path);
  ASSERT_TRUE(written);
  ASSERT_TRUE(p.started);
  ASSERT_FALSE(p.timed_out);
  // A missing package fails the test instead of skipping it, and is checked before the general
  // exit code to give the clearer message.
  ASSERT_NE(p.exit_code, 3) << "Debian package python3-ezdxf is missing (scripts/deps.sh installs it)";
  ASSERT_EQ(p.exit_code, 0) << p.output;
  EXPECT_NE(p.output.find("VERSION AC1015 cp1252"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("$EXTMIN -12.5 3.25 0.0"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("$EXTMAX 1234.5678 987.25 0.0"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("$LIMMIN 0.0 0.0"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("$LIMMAX 841.0 594.0"), std::string::npos) << p.output;
  // The line end is part of the search, so a value such as 0.18000000000000002 doesn't pass as
  // 0.18.
  EXPECT_NE(p.output.find("$TEXTSIZE 0.18\n"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("$DIMTXT 0.18\n"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("$LTSCALE 0.3\n"), std::string::npos) << p.output;
  // The script counts the classes it was given, so one lost or read twice changes this line.
  EXPECT_NE(p.output.find("CLASSES " + std::to_string(d->classes.size())), std::string::npos) << p.output;
  // Ties a number to a name: the first class has to get 500, as objects refer to classes by
  // number.
  EXPECT_NE(p.output.find("CLASS 500 ACDBDICTIONARYWDFLT"), std::string::npos) << p.output;
}

}  // namespace
}  // namespace dwgkit
