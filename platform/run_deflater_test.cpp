#include "platform/run_deflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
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
