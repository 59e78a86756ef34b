/*
 * Checks DwgBits on streams spelled out bit by bit. In the first test each table row gives a bit
 * string, a read function and the expected result; pack() turns the string into bytes, a fresh
 * reader runs the function, and the result, position and damage mark are compared. Results are
 * flattened to strings so that one table can hold integers, doubles, colours, handles and text.
 * The second test instead keeps one reader going past the end of a single byte, so its reads
 * depend on the state left by those before.
 */
#include "dwgkit/dwg_bits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace dwgkit {
namespace {

// Bits written as '0'/'1' characters; spaces only separate fields.
std::vector<uint8_t> pack(const std::string& text, uint64_t& count) {
  // Bits fill each byte from the top, the order in which DwgBits reads them. The last byte is
  // padded with zeros, so count is needed to know where the real bits stop: "1 10101010" gives D5
  // 00 with a count of 9.
  std::vector<uint8_t> out;
  count = 0;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    if (count % 8 == 0) out.push_back(0);
    if (c == '1') out.back() |= uint8_t(0x80 >> (count % 8));
    ++count;
  }
  return out;
}

// Spells bytes as bit text, highest bit first, so that a byte can follow a prefix of any length
// and end up unaligned after packing. The closing space is skipped by pack().
std::string byte_bits(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) {
    for (int i = 7; i >= 0; --i) s += ((b >> i) & 1) ? '1' : '0';
    s += ' ';
  }
  return s;
}

std::string double_bits(double d) {
  uint8_t raw[8];
  // Takes the bytes in host order, the same way rd() puts them back, so the two agree on any host.
  std::memcpy(raw, &d, 8);
  return byte_bits({raw[0], raw[1], raw[2], raw[3], raw[4], raw[5], raw[6], raw[7]});
}

std::string num(double v) {
  char buf[64];
  // Seventeen significant digits tell any two different doubles apart, so comparing the strings is
  // as strict as comparing the values. Short exact values stay readable: 2.5 prints as "2.5".
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Prints the index and then just the parts that are set, so a row also fails when a flag or name
// turns up that it does not expect. The flag byte of the RGB value is masked off: 0xC2FF8000
// prints as 16744448, which is 0xFF8000.
std::string color_text(const DwgColor& c) {
  std::string s = "i" + std::to_string(c.index);
  if (c.has_rgb) s += " rgb" + std::to_string(c.rgb & 0xFFFFFF);
  if (c.book_reference) s += " book";
  if (c.has_transparency) s += " t" + std::to_string(c.transparency);
  if (!c.name.empty()) s += " n:" + c.name;
  if (!c.book.empty()) s += " b:" + c.book;
  return s;
}

std::string vec_text(const DwgVector3& v) { return num(v.x) + "," + num(v.y) + "," + num(v.z); }

// One table row. The position after the read is checked as well as the value, because a code that
// consumes too much or too little would spoil each field behind it even when its own value is
// right. Rows that expect damage must say so; the others rely on the default.
struct Case {
  const char* what;
  DwgVersion version;
  std::string bits;
  std::function<std::string(DwgBits&)> read;
  std::string expected;
  uint64_t consumed;  // bits read
  bool damaged = false;
};

// A default whose bytes differ, to see which of them a DD replaces.
const double dd_default = 1.0 / 3.0;

double patched(double def, std::initializer_list<std::pair<int, uint8_t>> bytes) {
  uint8_t raw[8];
  std::memcpy(raw, &def, 8);
  // Each pair is a byte offset and its new value, applied to the bytes as they lie in memory. This
  // builds the expected DD result without using dd() itself.
  for (auto [at, b] : bytes) raw[at] = b;
  double d;
  std::memcpy(&d, raw, 8);
  return d;
}

TEST(DwgBits, BitCodesAgainstHandMadeStrings) {
  using V = DwgVersion;
  // Wraps a function returning an integer into one returning its decimal text, the form the table
  // compares.
  auto i = [](auto f) { return [f](DwgBits& b) { return std::to_string(f(b)); }; };
  // Gives a reader that resolves against ref and prints "code:handle" in decimal. For C1 05
  // against 0x10 the handle is 16 - 5 = 11, printed as "12:11".
  auto h = [](uint64_t ref) {
    return [ref](DwgBits& b) {
      const DwgHandleRef r = b.h(ref);
      return std::to_string(r.code) + ":" + std::to_string(r.handle);
    };
  };
  // The consumed counts add up the parts of a code. The named true colour takes 2 bits for the BS,
  // 2 + 32 for the BL, 8 for the flags, 2 + 8 for the text length and 24 for three letters, 78 in
  // all. Rows that run out of data expect the position at the end of their bits: the text
  // announcing 9 characters stops at 2 + 8 + 8 = 18. In the R2018 text row, U+00FC fits the code
  // page as one byte, while U+03A9 does not and comes out as an escape.
  const Case cases[] = {
      {"B", V::r2000, "1", i([](DwgBits& b) { return int(b.b()); }), "1", 1},
      {"BB", V::r2000, "10", i([](DwgBits& b) { return int(b.bb()); }), "2", 2},
      {"3B 0", V::r2018, "0", i([](DwgBits& b) { return int(b.b3()); }), "0", 1},
      {"3B 10", V::r2018, "10", i([](DwgBits& b) { return int(b.b3()); }), "2", 2},
      {"3B 110", V::r2018, "110", i([](DwgBits& b) { return int(b.b3()); }), "6", 3},
      {"3B 111", V::r2018, "111", i([](DwgBits& b) { return int(b.b3()); }), "7", 3},
      {"BS short", V::r2000, "00" + byte_bits({0x01, 0x01}), i([](DwgBits& b) { return b.bs(); }), "257", 18},
      {"BS negative", V::r2000, "00" + byte_bits({0xFE, 0xFF}), i([](DwgBits& b) { return b.bs(); }), "-2", 18},
      {"BS byte", V::r2000, "01" + byte_bits({0xFF}), i([](DwgBits& b) { return b.bs(); }), "255", 10},
      {"BS zero", V::r2000, "10", i([](DwgBits& b) { return b.bs(); }), "0", 2},
      {"BS 256", V::r2000, "11", i([](DwgBits& b) { return b.bs(); }), "256", 2},
      {"BL long", V::r2000, "00" + byte_bits({0x78, 0x56, 0x34, 0x12}), i([](DwgBits& b) { return b.bl(); }),
       "305419896", 34},
      {"BL byte", V::r2000, "01" + byte_bits({0x05}), i([](DwgBits& b) { return b.bl(); }), "5", 10},
      {"BL zero", V::r2000, "10", i([](DwgBits& b) { return b.bl(); }), "0", 2},
      {"BL unused 11", V::r2000, "11", i([](DwgBits& b) { return b.bl(); }), "0", 2, true},
      {"BLL", V::r2013, "011" + byte_bits({0x01, 0x02, 0x03}), i([](DwgBits& b) { return b.bll(); }), "197121", 27},
      {"BD full", V::r2000, "00" + double_bits(2.5), [](DwgBits& b) { return num(b.bd()); }, "2.5", 66},
      {"BD one", V::r2000, "01", [](DwgBits& b) { return num(b.bd()); }, "1", 2},
      {"BD zero", V::r2000, "10", [](DwgBits& b) { return num(b.bd()); }, "0", 2},
      {"DD default", V::r2000, "00", [](DwgBits& b) { return num(b.dd(dd_default)); }, num(dd_default), 2},
      {"DD four bytes", V::r2000, "01" + byte_bits({1, 2, 3, 4}), [](DwgBits& b) { return num(b.dd(dd_default)); },
       num(patched(dd_default, {{0, 1}, {1, 2}, {2, 3}, {3, 4}})), 34},
      {"DD six bytes", V::r2000, "10" + byte_bits({0xAA, 0xBB, 1, 2, 3, 4}),
       [](DwgBits& b) { return num(b.dd(dd_default)); },
       num(patched(dd_default, {{4, 0xAA}, {5, 0xBB}, {0, 1}, {1, 2}, {2, 3}, {3, 4}})), 50},
      {"DD full", V::r2000, "11" + double_bits(-7.25), [](DwgBits& b) { return num(b.dd(dd_default)); }, "-7.25", 66},
      {"RC after one bit", V::r2000, "1" + byte_bits({0xAA}),
       i([](DwgBits& b) { b.b(); return int(b.rc()); }), "170", 9},
      {"RS", V::r2000, byte_bits({0x34, 0x12}), i([](DwgBits& b) { return b.rs(); }), "4660", 16},
      {"RL", V::r2000, byte_bits({0xFF, 0xFF, 0xFF, 0xFF}), i([](DwgBits& b) { return b.rl(); }), "-1", 32},
      {"RD", V::r2000, double_bits(-0.125), [](DwgBits& b) { return num(b.rd()); }, "-0.125", 64},
      {"MC one byte", V::r2000, byte_bits({0x05}), i([](DwgBits& b) { return b.mc(); }), "5", 8},
      {"MC negative", V::r2000, byte_bits({0x45}), i([](DwgBits& b) { return b.mc(); }), "-5", 8},
      {"MC two bytes", V::r2000, byte_bits({0x81, 0x01}), i([](DwgBits& b) { return b.mc(); }), "129", 16},
      {"MC two bytes negative", V::r2000, byte_bits({0x81, 0x41}), i([](DwgBits& b) { return b.mc(); }), "-129", 16},
      {"UMC", V::r2000, byte_bits({0xFF, 0x7F}), i([](DwgBits& b) { return b.umc(); }), "16383", 16},
      {"UMC never ending", V::r2000, byte_bits({0x80, 0x80}), i([](DwgBits& b) { return b.umc(); }), "0", 16, true},
      {"MS one word", V::r2000, byte_bits({0x34, 0x12}), i([](DwgBits& b) { return b.ms(); }), "4660", 16},
      {"MS two words", V::r2000, byte_bits({0x01, 0x80, 0x01, 0x00}), i([](DwgBits& b) { return b.ms(); }), "32769",
       32},
      {"H absolute", V::r2000, byte_bits({0x51, 0x2A}), h(0), "5:42", 16},
      {"H two bytes", V::r2000, byte_bits({0x32, 0x01, 0x02}), h(0), "3:258", 24},
      {"H plus one", V::r2000, byte_bits({0x60}), h(0x10), "6:17", 8},
      {"H minus one", V::r2000, byte_bits({0x80}), h(0x10), "8:15", 8},
      {"H plus offset", V::r2000, byte_bits({0xA1, 0x05}), h(0x10), "10:21", 16},
      {"H minus offset", V::r2000, byte_bits({0xC1, 0x05}), h(0x10), "12:11", 16},
      {"H undefined code", V::r2000, byte_bits({0x70}), h(0x10), "7:0", 8, true},
      {"TV", V::r2000, "01" + byte_bits({3, 'a', 'b', 'c'}), [](DwgBits& b) { return b.tv(); }, "abc", 34},
      {"TV trailing NUL", V::r2000, "01" + byte_bits({3, 'a', 'b', 0}), [](DwgBits& b) { return b.tv(); }, "ab", 34},
      {"TU", V::r2018, "01" + byte_bits({2, 'h', 0, 'i', 0}),
       [](DwgBits& b) { const std::u16string t = b.tu(); return std::string(t.begin(), t.end()); }, "hi", 42},
      {"TV as TU in R2018", V::r2018, "01" + byte_bits({3, 'a', 0, 0xFC, 0, 0xA9, 0x03}),
       [](DwgBits& b) { return b.tv(); }, "a\xFC\\U+03A9", 58},
      {"TV longer than the data", V::r2000, "01" + byte_bits({9, 'a'}), [](DwgBits& b) { return b.tv(); }, "", 18,
       true},
      {"CMC R2000", V::r2000, "01" + byte_bits({7}), [](DwgBits& b) { return color_text(b.cmc()); }, "i7", 10},
      {"CMC R2004 index", V::r2004, "10 00" + byte_bits({5, 0, 0, 0xC3}) + byte_bits({0}),
       [](DwgBits& b) { return color_text(b.cmc()); }, "i5", 44},
      {"CMC R2004 by layer", V::r2004, "10 00" + byte_bits({0, 0, 0, 0xC0}) + byte_bits({0}),
       [](DwgBits& b) { return color_text(b.cmc()); }, "i256", 44},
      {"CMC R2004 true colour, name", V::r2004,
       "10 00" + byte_bits({0x00, 0x80, 0xFF, 0xC2}) + byte_bits({1}) + "01" + byte_bits({3, 'r', 'e', 'd'}),
       [](DwgBits& b) { return color_text(b.cmc()); }, "i0 rgb16744448 n:red", 78},
      {"ENC R2000", V::r2000, "01" + byte_bits({3}), [](DwgBits& b) { return color_text(b.enc()); }, "i3", 10},
      {"ENC R2004 rgb", V::r2004, "00" + byte_bits({0x00, 0x80}) + "00" + byte_bits({0x56, 0x34, 0x12, 0xC2}),
       [](DwgBits& b) { return color_text(b.enc()); }, "i0 rgb1193046", 52},
      {"ENC R2004 transparency", V::r2004, "00" + byte_bits({0x05, 0x20}) + "01" + byte_bits({0x7F}),
       [](DwgBits& b) { return color_text(b.enc()); }, "i5 t127", 28},
      {"ENC R2004 book", V::r2004, "00" + byte_bits({0x00, 0xC0}),
       [](DwgBits& b) { return color_text(b.enc()); }, "i0 book", 18},
      {"BE R2000 default", V::r2000, "1", [](DwgBits& b) { return vec_text(b.be()); }, "0,0,1", 1},
      {"BE R2000 stored", V::r2000, "0 10 01 10", [](DwgBits& b) { return vec_text(b.be()); }, "0,1,0", 7},
      {"BE R14 is 3BD", V::r14, "10 10 01", [](DwgBits& b) { return vec_text(b.be()); }, "0,0,1", 6},
      {"BT R2000 zero", V::r2000, "1", [](DwgBits& b) { return num(b.bt()); }, "0", 1},
      {"BT R2000 stored", V::r2000, "0 01", [](DwgBits& b) { return num(b.bt()); }, "1", 3},
      {"BT R14 is BD", V::r14, "01", [](DwgBits& b) { return num(b.bt()); }, "1", 2},
      {"OT R2010 byte", V::r2010, "00" + byte_bits({19}), i([](DwgBits& b) { return b.ot(); }), "19", 10},
      {"OT R2010 class", V::r2010, "01" + byte_bits({2}), i([](DwgBits& b) { return b.ot(); }), "498", 10},
      {"OT R2010 short", V::r2010, "10" + byte_bits({0x34, 0x02}), i([](DwgBits& b) { return b.ot(); }), "564", 18},
      {"OT R2000 is BS", V::r2000, "01" + byte_bits({19}), i([](DwgBits& b) { return b.ot(); }), "19", 10},
      {"RL past the end", V::r2000, byte_bits({0x01, 0x02}), i([](DwgBits& b) { return b.rl(); }), "0", 16, true},
      {"BD past the end", V::r2000, "00" + byte_bits({1, 2, 3}), [](DwgBits& b) { return num(b.bd()); }, "0", 26,
       true},
  };
  for (const Case& c : cases) {
    uint64_t count = 0;
    std::vector<uint8_t> bytes = pack(c.bits, count);
    // A new reader for each row keeps the damage mark and position of one case out of the next. It
    // borrows the bytes, so the vector must outlive it.
    DwgBits bits(bytes.data(), bytes.size(), c.version);
    // The R2018 text row depends on this code page, since it expects the byte FC for U+00FC.
    bits.set_code_page(30);
    bits.set_end(count);  // the case's own bits and nothing beyond
    // The read must come first: the two checks below look at the state it leaves behind. A failed
    // check does not stop the loop, and the row's name tells which case it was.
    EXPECT_EQ(c.read(bits), c.expected) << c.what;
    EXPECT_EQ(bits.position(), c.consumed) << c.what;
    EXPECT_EQ(bits.damaged(), c.damaged) << c.what;
  }
}

// Reads past the end keep giving zeros without touching memory beyond the span
// (the sanitizers watch the heap copy).
TEST(DwgBits, EveryCodeStopsAtTheEnd) {
  // All bits are set, so a stray bit taken from the byte would show up as a nonzero result.
  std::vector<uint8_t> one(1, 0xFF);
  DwgBits bits(one.data(), one.size(), DwgVersion::r2018);
  // Three bits are left, too few for the 16 that rs() wants. That first failure moves the position
  // to bit 8, and the reads below start with nothing remaining.
  bits.set_position(5);
  EXPECT_EQ(bits.rs(), 0);
  // Even the two prefix bits are missing here. They read as 0, which selects the full double, and
  // that read fails in turn and gives 0.0.
  EXPECT_EQ(bits.bd(), 0.0);
  // For this version the text goes through tu(), whose length reads as 0, so the result is empty.
  EXPECT_EQ(bits.tv(), "");
  // The form byte reads as 0, meaning code 0 with no handle bytes, so the handle is 0.
  EXPECT_EQ(bits.h().handle, 0u);
  EXPECT_EQ(bits.ms(), 0);
  // The RGB value reads as 0 as well; its kind byte matches none of the known kinds and the index
  // stays 0. The name flags are 0, so no text is read.
  EXPECT_EQ(bits.cmc().index, 0);
  EXPECT_TRUE(bits.damaged());
  // Eight is the end of the span, which shows that the failed reads did not push the position any
  // further.
  EXPECT_EQ(bits.position(), 8u);
  bits.set_position(100);  // beyond the end: clamped and marked
  // The damage mark was already set by the reads above, so this confirms just the clamping.
  EXPECT_EQ(bits.position(), 8u);
}

}  // namespace
}  // namespace dwgkit
