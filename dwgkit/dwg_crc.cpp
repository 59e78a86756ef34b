#include "dwgkit/dwg_crc.h"

#include <array>

namespace dwgkit {
namespace {

template <typename T, T polynomial>
constexpr std::array<T, 256> reflected_table() {
  std::array<T, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    T value = T(i);
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? T((value >> 1) ^ polynomial) : T(value >> 1);
    table[i] = value;
  }
  return table;
}

constexpr auto crc8_table = reflected_table<uint16_t, 0xA001>();
constexpr auto crc32_table = reflected_table<uint32_t, 0xEDB88320u>();

// Eight tables for taking eight bytes a step: table k gives the CRC of a byte
// followed by k zero bytes (objects run to a megabyte and more, each checked).
constexpr std::array<std::array<uint16_t, 256>, 8> crc8_slices() {
  std::array<std::array<uint16_t, 256>, 8> t{};
  t[0] = crc8_table;
  for (int k = 1; k < 8; ++k)
    for (unsigned i = 0; i < 256; ++i) t[k][i] = uint16_t((t[k - 1][i] >> 8) ^ crc8_table[t[k - 1][i] & 0xFF]);
  return t;
}

constexpr auto crc8_slice = crc8_slices();

}  // namespace

uint16_t dwg_crc8(uint16_t seed, const uint8_t* data, size_t size) {
  uint32_t crc = seed;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const uint8_t* p = data + i;
    const uint32_t a = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8);
    crc = uint32_t(crc8_slice[7][a & 0xFF] ^ crc8_slice[6][a >> 8] ^ crc8_slice[5][p[2]] ^ crc8_slice[4][p[3]] ^
                   crc8_slice[3][p[4]] ^ crc8_slice[2][p[5]] ^ crc8_slice[1][p[6]] ^ crc8_slice[0][p[7]]);
  }
  for (; i < size; ++i) crc = (crc >> 8) ^ crc8_table[(crc ^ data[i]) & 0xFF];
  return uint16_t(crc);
}

uint32_t dwg_crc32(uint32_t seed, const uint8_t* data, size_t size) {
  uint32_t crc = ~seed;
  for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ crc32_table[(crc ^ data[i]) & 0xFF];
  return ~crc;
}

uint32_t dwg_page_checksum(uint32_t seed, const uint8_t* data, size_t size) {
  uint32_t low = seed & 0xFFFF;
  uint32_t high = seed >> 16;
  while (size != 0) {
    // 0x15B0 bytes keep both sums below 2^32 before the modulo.
    const size_t chunk = size < 0x15B0 ? size : 0x15B0;
    for (size_t i = 0; i < chunk; ++i) {
      low += *data++;
      high += low;
    }
    low %= 0xFFF1;
    high %= 0xFFF1;
    size -= chunk;
  }
  return (high << 16) | (low & 0xFFFF);
}

}  // namespace dwgkit
