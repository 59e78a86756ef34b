/*
 * Feeds small hand-assembled streams to the 2007 decompressor through expand_2007. One table
 * covers well-formed input and compares the result code and the exact output; the other covers
 * input that breaks off, points too far back or outgrows its room, and compares the code and the
 * number of bytes kept. Each row's name goes into the failure message, since the loops alone would
 * not tell which stream failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgkit/dwg_lz77.h"
#include "dwgkit/testing/lz77_expand.h"

namespace dwgkit {
namespace {

// Joins opcodes, literal text and trailing opcodes into one stream. The text goes in as stored, so
// the decoder may rearrange it: 8 bytes come out unchanged, but "abc" comes out as "cba".
std::vector<uint8_t> bytes(std::initializer_list<uint8_t> head, const std::string& text = "",
                           std::initializer_list<uint8_t> tail = {}) {
  std::vector<uint8_t> v(head);
  v.insert(v.end(), text.begin(), text.end());
  v.insert(v.end(), tail);
  return v;
}

TEST(DwgLz77For2007, OpcodesOfHandMadeStreams) {
  // Opcode 0x00 means 0 + 8 literals, so this run gives back references a known window of eight
  // bytes. For instance 0x47 0x00 has length 4 and offset 7 + 0 + 1 = 8, which copies "abcd".
  const std::string eight = "abcdefgh";
  const struct {
    const char* what;
    std::vector<uint8_t> in;
    std::string out;
  } cases[] = {
      {"first opcode counts literals less 8", bytes({0x00}, eight), eight},
      {"a literal rest of 13 is stored as its last byte, next four, first eight", bytes({0x05}, "ABCDEFGHIJKLM"),
       "MIJKLABCDEFGH"},
      {"whole 32 literal bytes: groups of eight in reverse order", bytes({0x18}, "0123456789abcdefghijklmnopqrstuv"),
       "opqrstuvghijklmn89abcdef01234567"},
      {"first opcode 0x2_: literal count in the third byte after it", bytes({0x20, 0x00, 0x00, 0x03}, "abc"), "cba"},
      {"literal length 0x17 goes on in a byte; a rest of 23: last three reversed, four, eight, eight",
       bytes({0x0F, 0x00}, "ABCDEFGHIJKLMNOPQRSTUVW"),
       "WVUQRSTIJKLMNOPABCDEFGH"},
      {"back reference 0x30-0xFF: length in the high bits", bytes({0x00}, eight, {0x47, 0x00}), eight + "abcd"},
      {"back reference followed by literal bytes", bytes({0x00}, eight, {0x47, 0x02, 'y', 'z'}), eight + "abcdzy"},
      {"back reference overlapping itself", bytes({0x00}, eight, {0x60, 0x00}), eight + "hhhhhh"},
      {"back reference 0x10-0x1F", bytes({0x00}, eight, {0x12, 0x07, 0x00}), eight + "abcde"},
      {"back references in a row", bytes({0x00}, eight, {0x47, 0x00, 0x30, 0x00}), eight + "abcdddd"},
      {"a 0x0_ opcode after a back reference starts a literal run",
       bytes({0x00}, eight, {0x30, 0x00, 0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}), eight + "hhhABCDEFGH"},
  };
  for (const auto& c : cases) {
    const Expanded e = expand_2007(c.in);
    EXPECT_EQ(e.result, DwgLz77Result::ok) << c.what;
    EXPECT_EQ(e.out, c.out) << c.what;
  }
}

// Lengths and offsets are checked before a copy starts, so a failing step adds nothing: produced
// stays 8 after the first literal, or 0 if that literal fails. In the first row 0x4F 0xF8 gives
// offset 15 + 496 + 1 = 512, far beyond the 8 bytes written.
TEST(DwgLz77For2007, DamagedStreamsStopInsideTheirBuffers) {
  const std::string eight = "abcdefgh";
  const struct {
    const char* what;
    std::vector<uint8_t> in;
    // Output limit in bytes; 10 holds the literal's 8 but not the 4 copied after it.
    size_t room;
    DwgLz77Result result;
    size_t produced;
  } cases[] = {
      {"back reference from before the start", bytes({0x00}, eight, {0x4F, 0xF8}), 64, DwgLz77Result::bad_offset, 8},
      {"input ends inside a literal", bytes({0x00}, "ab"), 64, DwgLz77Result::input_ended, 0},
      {"input ends inside a back reference", bytes({0x00}, eight, {0x12}), 64, DwgLz77Result::input_ended, 8},
      {"input ends inside a long literal length", bytes({0x0F, 0xFF, 0xFF, 0xFF}), 64, DwgLz77Result::input_ended, 0},
      {"input ends after a first 0x2_ opcode", bytes({0x20, 0x00}), 64, DwgLz77Result::input_ended, 0},
      {"output too small for a literal", bytes({0x00}, eight), 4, DwgLz77Result::output_full, 0},
      {"output too small for a back reference", bytes({0x00}, eight, {0x47, 0x00}), 10, DwgLz77Result::output_full,
       8},
      {"empty input gives nothing", {}, 64, DwgLz77Result::ok, 0},
  };
  for (const auto& c : cases) {
    const Expanded e = expand_2007(c.in, c.room);
    EXPECT_EQ(e.result, c.result) << c.what;
    EXPECT_EQ(e.out.size(), c.produced) << c.what;
  }
}

}  // namespace
}  // namespace dwgkit
