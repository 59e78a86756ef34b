#pragma once

#include <cstddef>
#include <cstdint>

namespace dwgkit {

// The format's byte-table CRC (its "CRC-8": reflected polynomial 0xA001, a
// 16-bit result), as used by the R13-2000 sections, the object map and each
// object. Sections start from the seed 0xC0C1.
uint16_t dwg_crc8(uint16_t seed, const uint8_t* data, size_t size);

// CRC-32 (reflected polynomial 0xEDB88320, inverted before and after), as the
// R2004 file header uses it.
uint32_t dwg_crc32(uint32_t seed, const uint8_t* data, size_t size);

// The R2004 section page checksum: two running sums modulo 0xFFF1 seeded from
// the low and high halves of seed.
uint32_t dwg_page_checksum(uint32_t seed, const uint8_t* data, size_t size);

}  // namespace dwgkit
