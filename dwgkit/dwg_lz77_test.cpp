/*
 * Checks the 2004 decompressor through expand_2004, with streams written byte by byte so that each
 * opcode form can be followed by hand. Well-formed streams close with 0x11, and leaving it out is
 * itself an error case. The tests cover short opcodes, then lengths and distances too large for a
 * short table row, then damaged input, where the bytes written before the fault must still be
 * reported.
 */
#include "dwgkit/dwg_lz77.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgkit/testing/lz77_expand.h"

namespace dwgkit {
namespace {

// Most rows begin with 0x01, a run of 1 + 3 = 4 literals, to give the copies something to reach.
// The long count row copies 0x1F + 1 + 2 = 34 bytes, so its output is 38 bytes and fits the room
// of 128.
TEST(DwgLz77, OpcodesOfHandMadeStreams) {
  const struct {
    const char* what;
    std::vector<uint8_t> in;
    std::string out;
  } cases[] = {
      {"literal only", {0x02, 'a', 'b', 'c', 'd', 'e', 0x11}, "abcde"},
      {"first byte above 0x11 counts literals less 17", {0x14, 'x', 'y', 'z', 0x11}, "xyz"},
      {"copy 0x40-0xFF: offset 4, 4 bytes", {0x01, 'a', 'b', 'c', 'd', 0x5C, 0x00, 0x11}, "abcdabcd"},
      {"copy 0x20-0x3F overlapping itself", {0x01, 'a', 'b', 'c', 'd', 0x22, 0x00, 0x00, 0x11}, "abcddddd"},
      {"long copy count after 0x20", {0x01, 'a', 'b', 'c', 'd', 0x20, 0x01, 0x00, 0x00, 0x11},
       "abcd" + std::string(0x1F + 1 + 2, 'd')},
      {"literal count in the low bits", {0x01, 'a', 'b', 'c', 'd', 0x5D, 0x00, 'z', 0x11}, "abcdabcdz"},
      {"literal length after a copy", {0x01, 'a', 'b', 'c', 'd', 0x5C, 0x00, 0x01, 'w', 'x', 'y', 'z', 0x11},
       "abcdabcdwxyz"},
  };
  for (const auto& c : cases) {
    const Expanded e = expand_2004(c.in, 128);
    EXPECT_EQ(e.result, DwgLz77Result::ok) << c.what;
    EXPECT_EQ(e.out, c.out) << c.what;
  }
}

TEST(DwgLz77, FarCopyAndLongLiteral) {
  // 0x4001 literal bytes (a long literal length: 0x0F, 64 zero bytes of 0xFF
  // each, then 47, plus 3), then a copy of 4 from 0x4000 back.
  std::vector<uint8_t> in = {0x00};
  in.insert(in.end(), 64, 0x00);
  in.push_back(47);
  std::string literal;
  // The letters repeat every 26 bytes, so a copy distance that is off by a few bytes yields
  // different text and fails the comparison.
  for (int i = 0; i < 0x4001; ++i) literal.push_back(char('a' + i % 26));
  in.insert(in.end(), literal.begin(), literal.end());
  in.insert(in.end(), {0x12, 0x00, 0x00, 0x11});
  // The room is exactly the literal plus the copy, which also tests filling the output to its last
  // byte.
  const Expanded e = expand_2004(in, 0x4001 + 4);
  ASSERT_EQ(e.result, DwgLz77Result::ok);
  // The copy starts at output position 0x4001 - 0x4000 = 1, hence "bcde".
  EXPECT_EQ(e.out, literal + literal.substr(1, 4));
}

// Unlike the 2007 format, empty input is an error here, because the end opcode is missing. For the
// same reason a complete literal with nothing after it gives input_ended while its 4 bytes still
// count as produced.
TEST(DwgLz77, DamagedStreamsStopInsideTheirBuffers) {
  const struct {
    const char* what;
    std::vector<uint8_t> in;
    size_t room;
    DwgLz77Result result;
    size_t produced;
  } cases[] = {
      {"copy from before the start", {0x01, 'a', 'b', 'c', 'd', 0x5C, 0x04, 0x11}, 64, DwgLz77Result::bad_offset, 4},
      {"input ends inside a literal", {0x05, 'a', 'b'}, 64, DwgLz77Result::input_ended, 0},
      {"input ends inside a long count", {0x00, 0x00, 0x00}, 64, DwgLz77Result::input_ended, 0},
      {"no end opcode", {0x01, 'a', 'b', 'c', 'd'}, 64, DwgLz77Result::input_ended, 4},
      {"output too small for a literal", {0x02, 'a', 'b', 'c', 'd', 'e', 0x11}, 3, DwgLz77Result::output_full, 0},
      {"output too small for a copy", {0x01, 'a', 'b', 'c', 'd', 0x5C, 0x00, 0x11}, 6, DwgLz77Result::output_full, 4},
      {"literal length where an opcode belongs", {0x01, 'a', 'b', 'c', 'd', 0x05, 0x11}, 64,
       DwgLz77Result::bad_opcode, 4},
      {"empty input", {}, 64, DwgLz77Result::input_ended, 0},
  };
  for (const auto& c : cases) {
    const Expanded e = expand_2004(c.in, c.room);
    EXPECT_EQ(e.result, c.result) << c.what;
    EXPECT_EQ(e.out.size(), c.produced) << c.what;
  }
}

}  // namespace
}  // namespace dwgkit
