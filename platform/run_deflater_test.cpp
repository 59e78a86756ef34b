#include "platform/run_deflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// zlib's own inflater reads the stream back; it checks the Adler-32 sum too.
// Returns false when the stream is damaged or does not end where it should.
bool inflated(const Bytes& stream, Bytes& out, size_t expected) {
  out.assign(expected + 16, 0);
  uLongf size = static_cast<uLongf>(out.size());
  uLong used = static_cast<uLong>(stream.size());
  if (uncompress2(out.data(), &size, stream.data(), &used) != Z_OK) return false;
  out.resize(size);
  return used == stream.size();
}

// A table of inputs, each added in pieces as the PNG writer adds a row's parts
// (plain bytes through add, a run of one byte through add_repeated), read back
// by zlib byte for byte: runs at and around the longest copy (258), pixels of
// three bytes repeated, runs crossing from one piece into the next, noise
// spanning several blocks, literal counts so skewed that plain Huffman codes
// would be longer than deflate allows, and a run of millions of bytes.
TEST(RunDeflater, ZlibReadsBackEveryByteAndTheCheck) {
  struct Piece {
    Bytes plain;           // added through add
    uint8_t repeated = 0;  // then repeated_count of this byte through add_repeated
    size_t repeated_count = 0;
  };
  std::mt19937 random(11);
  const auto noise = [&](size_t n, int range) {
    Bytes b(n);
    for (uint8_t& v : b) v = static_cast<uint8_t>(random() % range);
    return b;
  };
  const auto runs = [&](std::initializer_list<size_t> lengths) {
    Bytes b;
    uint8_t v = 1;
    for (size_t n : lengths) b.insert(b.end(), n, v++);
    return b;
  };
  const auto pixels = [](size_t count, Bytes pixel, size_t zeros_after) {
    Bytes b;
    for (size_t i = 0; i < count; ++i) b.insert(b.end(), pixel.begin(), pixel.end());
    b.insert(b.end(), zeros_after, 0);
    return b;
  };
  // Symbol s of 20 occurs fib(s + 2) times (1, 2, 3, 5, ...; with the end of
  // the block, counted once, the counts are Fibonacci's from 1, 1), all
  // within one block, never next to itself nor three after itself (so all
  // stay literals): a Huffman tree of these counts is 20 deep, deeper than
  // deflate allows.
  Bytes skewed;
  {
    std::vector<size_t> left;
    size_t a = 1, b = 2;
    for (int s = 0; s < 20; ++s) {
      left.push_back(a);
      const size_t c = a + b;
      a = b;
      b = c;
    }
    for (;;) {
      int pick = -1;
      for (int s = 0; s < 20; ++s) {
        const auto byte = static_cast<uint8_t>(s * 7);
        const size_t n = skewed.size();
        if (left[s] == 0 || (n >= 1 && skewed[n - 1] == byte) || (n >= 3 && skewed[n - 3] == byte)) continue;
        if (pick < 0 || left[s] > left[pick]) pick = s;
      }
      if (pick < 0) break;
      skewed.push_back(static_cast<uint8_t>(pick * 7));
      --left[pick];
    }
  }
  const struct {
    const char* what;
    std::vector<Piece> pieces;
  } cases[] = {
      {"nothing", {}},
      {"one byte", {{{42}}}},
      {"short runs", {{runs({1, 2, 3, 4, 5, 6, 7})}}},
      {"runs around the longest copy", {{runs({257, 258, 259, 260, 261, 262, 515, 516, 517, 518, 519})}}},
      {"repeated pieces of every length",
       {{{2}, 0, 1}, {{}, 0, 2}, {{}, 0, 3}, {{}, 5, 4}, {{7}, 7, 258}, {{}, 7, 259}, {{}, 7, 260}, {{}, 0, 261},
        {{9, 9}, 9, 2}}},
      {"pixels repeated", {{pixels(500, {1, 250, 3}, 0)}, {pixels(2, {8, 0, 0}, 900)}, {pixels(90, {0, 1, 1}, 2)}}},
      {"noise over several blocks", {{noise(200000, 256)}}},
      {"noise of few values (runs and repeats by chance)", {{noise(150000, 3)}}},
      {"skewed literal counts", {{skewed}}},
      {"a PNG row at a time", {{{2}, 0, 4000}, {{2, 0, 0, 0}, 0, 0}, {noise(30, 256), 0, 3966}, {{0}, 0, 7199}}},
      {"millions of zeros", {{{1}, 0, 5000000}, {{1, 2, 3}, 255, 3000000}}},
  };
  for (const auto& c : cases) {
    RunDeflater deflater;
    Bytes expected, stream;
    for (const Piece& p : c.pieces) {
      deflater.add(p.plain.data(), p.plain.size());
      deflater.add_repeated(p.repeated, p.repeated_count);
      expected.insert(expected.end(), p.plain.begin(), p.plain.end());
      expected.insert(expected.end(), p.repeated_count, p.repeated);
      // Taken as it comes, as the writer takes it.
      const Bytes part = deflater.take_output();
      stream.insert(stream.end(), part.begin(), part.end());
    }
    deflater.finish();
    const Bytes rest = deflater.take_output();
    stream.insert(stream.end(), rest.begin(), rest.end());
    Bytes back;
    ASSERT_TRUE(inflated(stream, back, expected.size())) << c.what;
    EXPECT_TRUE(back == expected) << c.what << ": " << back.size() << " bytes read back of " << expected.size();
  }
}

// The stream a sequence of rows makes, byte for byte, stays the one the
// coder has always made (a PNG of a drawing is the same file from one
// version to the next): rows of six kinds (noise, three values, repeated
// pixels, runs of one byte, stripes, sparse changes) added in the PNG
// writer's pattern of calls, the stream's CRC-32 and size, and the output
// pending after each row (where the writer cuts its IDAT chunks), as the
// coder first made them.
TEST(RunDeflater, RowsKeepTheStreamTheCoderHasAlwaysMade) {
  const auto row_stream = [](int kind, unsigned seed) {
    std::mt19937 r(seed);
    RunDeflater d;
    Bytes stream, bytes;
    size_t pending = 0;
    for (int y = 0; y < 120; ++y) {
      const uint8_t filter = static_cast<uint8_t>(r() % 3);
      d.add(&filter, 1);
      d.add_repeated(0, r() % 4 == 0 ? 0 : r() % 3000);
      bytes.resize(r() % (kind == 5 ? 20000 : 600));
      for (size_t i = 0; i < bytes.size(); ++i) switch (kind) {
          case 0: bytes[i] = static_cast<uint8_t>(r()); break;
          case 1: bytes[i] = static_cast<uint8_t>(r() % 3); break;
          case 2: bytes[i] = i >= 3 && r() % 5 ? bytes[i - 3] : static_cast<uint8_t>(r() % 4); break;
          case 3: bytes[i] = i >= 1 && r() % 7 ? bytes[i - 1] : static_cast<uint8_t>(r()); break;
          case 4: bytes[i] = (i / (1 + r() % 9)) % 2 ? 0xff : 0; break;
          default: bytes[i] = r() % 50 ? (i > 0 ? bytes[i - 1] : 0) : static_cast<uint8_t>(r()); break;
        }
      d.add(bytes.data(), bytes.size());
      d.add_repeated(static_cast<uint8_t>(r() % 2 ? 0 : r()), r() % (kind == 4 ? 300000 : 5));
      pending += d.pending_output();
      if (r() % 3 == 0) {
        const Bytes part = d.take_output();
        stream.insert(stream.end(), part.begin(), part.end());
      }
    }
    d.finish();
    const Bytes rest = d.take_output();
    stream.insert(stream.end(), rest.begin(), rest.end());
    return std::make_tuple(static_cast<uint32_t>(crc32(0, stream.data(), static_cast<uInt>(stream.size()))),
                           stream.size(), pending);
  };
  const struct {
    int kind;
    unsigned seed;
    uint32_t crc;
    size_t size, pending;
  } cases[] = {
      {0, 1u, 0x865450b7u, 37845u, 98904u}, {0, 2u, 0x570385a0u, 34369u, 98971u},
      {1, 1u, 0x2d800cf5u, 9463u, 18522u},  {1, 2u, 0x53a4b902u, 8652u, 4u},
      {2, 1u, 0xcd7a4d19u, 6545u, 2u},      {2, 2u, 0xc4053898u, 6287u, 2u},
      {3, 1u, 0x6c69e1b8u, 12237u, 20u},    {3, 2u, 0xcfdcbee4u, 10941u, 4u},
      {4, 1u, 0x4db140b5u, 27710u, 28668u}, {4, 2u, 0x97b9d206u, 26955u, 28613u},
      {5, 1u, 0xf960e4ecu, 55592u, 369534u}, {5, 2u, 0xdaedfbb6u, 53594u, 73932u},
  };
  for (const auto& c : cases) {
    const auto [crc, size, pending] = row_stream(c.kind, c.seed);
    EXPECT_EQ(crc, c.crc) << "kind " << c.kind << " seed " << c.seed;
    EXPECT_EQ(size, c.size) << "kind " << c.kind << " seed " << c.seed;
    EXPECT_EQ(pending, c.pending) << "kind " << c.kind << " seed " << c.seed;
  }
}

// What the runs buy: a blank image's rows (2400 x 1500 pixels, 10.8 MB of
// filtered bytes) take a few kilobytes; noise is not made much larger than
// it is.
TEST(RunDeflater, RunsShrinkToAFewBitsAndNoiseBarelyGrows) {
  RunDeflater blank;
  for (int row = 0; row < 1500; ++row) {
    const uint8_t filter = 2;
    blank.add(&filter, 1);
    blank.add_repeated(0, 7200);
  }
  blank.finish();
  EXPECT_LT(blank.take_output().size(), 20000u);

  std::mt19937 random(3);
  Bytes noise(100000);
  for (uint8_t& v : noise) v = static_cast<uint8_t>(random());
  RunDeflater deflater;
  deflater.add(noise.data(), noise.size());
  deflater.finish();
  EXPECT_LT(deflater.take_output().size(), noise.size() + noise.size() / 50);
}

}  // namespace
