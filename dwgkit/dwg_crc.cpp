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

}  // namespace

uint16_t dwg_crc8(uint16_t seed, const uint8_t* data, size_t size) {
  uint16_t crc = seed;
  for (size_t i = 0; i < size; ++i) crc = uint16_t((crc >> 8) ^ crc8_table[(crc ^ data[i]) & 0xFF]);
  return crc;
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
