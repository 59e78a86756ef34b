#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dwgkit/dwg_crc.h"

namespace dwgkit {
namespace {

// The CRC bit by bit, as the polynomial division defines it.
uint16_t crc16_bit_by_bit(uint16_t crc, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
  }
  return crc;
}

TEST(DwgCrc, PublishedCheckValues) {
  const char* digits = "123456789";
  const auto* p = reinterpret_cast<const uint8_t*>(digits);
  EXPECT_EQ(dwg_crc8(0, p, 9), 0xBB3D);  // CRC-16/ARC
  EXPECT_EQ(dwg_crc32(0, p, 9), 0xCBF43926u);  // CRC-32
  EXPECT_EQ(dwg_crc8(0xC0C1, p, 0), 0xC0C1);
}

// Long data goes eight bytes a step: every length and seed gives the CRC of
// the division bit by bit.
TEST(DwgCrc, EveryLengthEqualsTheBitByBitCrc) {
  std::vector<uint8_t> data(300);
  uint32_t state = 12345;
  for (uint8_t& b : data) {
    state = state * 1103515245u + 12345u;
    b = uint8_t(state >> 16);
  }
  for (uint16_t seed : {uint16_t(0), uint16_t(0xC0C1), uint16_t(0xFFFF)})
    for (size_t n = 0; n <= data.size(); ++n)
      ASSERT_EQ(dwg_crc8(seed, data.data(), n), crc16_bit_by_bit(seed, data.data(), n)) << n << " " << seed;
}

}  // namespace
}  // namespace dwgkit
