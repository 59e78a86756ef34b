#include "dwgkit/dwg_reed_solomon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/test_paths.h"

namespace dwgkit {
namespace {

constexpr size_t kCodeword = 255;
constexpr size_t kSystemData = 239;  // 16 check bytes: up to 8 wrong bytes mended

// Byte i of codeword j among n interleaved codewords.
size_t at(size_t j, size_t i, size_t n) { return j + i * n; }

struct Decoded {
  DwgRsResult result;
  std::vector<uint8_t> out;
};

Decoded decode(const std::vector<uint8_t>& coded, size_t n, size_t data = kSystemData) {
  Decoded d;
  d.out.assign(n * data, 0xEE);
  d.result = dwg_rs_decode(coded.data(), n, data, d.out.data());
  return d;
}

// Zero bytes are a codeword of every such code: wrong bytes put into it show
// what the decoder mends and what it cannot.
TEST(DwgReedSolomon, WrongBytesUpToHalfTheCheckBytesAreMended) {
  const struct {
    const char* what;
    std::vector<size_t> places;  // in codeword 1 of 3
    size_t corrected;
    size_t failed;
  } cases[] = {
      {"sound", {}, 0, 0},
      {"one wrong data byte", {17}, 1, 0},
      {"eight wrong bytes, data and check bytes", {0, 1, 50, 100, 200, 238, 239, 254}, 1, 0},
      {"wrong check bytes only", {240, 250}, 1, 0},
      {"nine wrong bytes", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 1},
  };
  const size_t n = 3;
  for (const auto& c : cases) {
    std::vector<uint8_t> coded(n * kCodeword, 0);
    for (size_t k = 0; k < c.places.size(); ++k) coded[at(1, c.places[k], n)] = uint8_t(0x31 + 7 * k);
    const Decoded d = decode(coded, n);
    EXPECT_EQ(d.result.corrected, c.corrected) << c.what;
    EXPECT_EQ(d.result.failed, c.failed) << c.what;
    if (c.failed == 0) {
      EXPECT_EQ(d.out, std::vector<uint8_t>(n * kSystemData, 0)) << c.what;
    }
  }
}

// The file header of a 2007 drawing: three codewords at 0x80, which AutoCAD
// wrote sound; with bytes changed in all three they are mended back.
TEST(DwgReedSolomon, FileHeaderOfA2007DrawingIsSoundAndMendsBack) {
  std::ifstream in(std::string(VT_TESTDATA) + "/corpus/dwg/acadsharp__sample_AC1021.dwg", std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(file.size(), 0x80 + 3 * kCodeword);
  const std::vector<uint8_t> coded(file.begin() + 0x80, file.begin() + 0x80 + 3 * kCodeword);
  const Decoded clean = decode(coded, 3);
  EXPECT_EQ(clean.result.corrected, 0u);
  EXPECT_EQ(clean.result.failed, 0u);

  std::vector<uint8_t> damaged = coded;
  for (size_t k = 0; k < 24; ++k) damaged[k * 31 % damaged.size()] ^= 0xA5;  // eight per codeword
  const Decoded mended = decode(damaged, 3);
  EXPECT_EQ(mended.result.corrected, 3u);
  EXPECT_EQ(mended.result.failed, 0u);
  EXPECT_EQ(mended.out, clean.out);
}

// Data pages have a code of their own (251 data bytes, another field): the
// first page of the objects of the 2007 drawing (85 codewords at 52672) is
// sound in it and not in the system pages' code; two wrong bytes in a
// codeword are mended, three are not.
TEST(DwgReedSolomon, DataPagesOfA2007DrawingAreSoundInTheirOwnCode) {
  std::ifstream in(std::string(VT_TESTDATA) + "/corpus/dwg/acadsharp__sample_AC1021.dwg", std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t n = 85, data = 251, page = 52672;
  ASSERT_GE(file.size(), page + n * kCodeword);
  std::vector<uint8_t> coded(file.begin() + long(page), file.begin() + long(page + n * kCodeword));
  std::vector<uint8_t> clean(n * data), out(n * data);
  const DwgRsResult sound = dwg_rs_decode(coded.data(), n, data, clean.data(), DwgRsCode::data_page);
  EXPECT_EQ(sound.corrected, 0u);
  EXPECT_EQ(sound.failed, 0u);
  EXPECT_GT(dwg_rs_decode(coded.data(), n, data, out.data(), DwgRsCode::system_page).failed, 0u);

  coded[at(7, 3, n)] ^= 0x11;
  coded[at(7, 252, n)] ^= 0x80;
  coded[at(40, 100, n)] ^= 0xFF;
  DwgRsResult mended = dwg_rs_decode(coded.data(), n, data, out.data(), DwgRsCode::data_page);
  EXPECT_EQ(mended.corrected, 2u);
  EXPECT_EQ(mended.failed, 0u);
  EXPECT_EQ(out, clean);
  coded[at(7, 200, n)] ^= 0x42;
  mended = dwg_rs_decode(coded.data(), n, data, out.data(), DwgRsCode::data_page);
  EXPECT_EQ(mended.failed, 1u);
}

}  // namespace
}  // namespace dwgkit
