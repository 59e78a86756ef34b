/*
 * Encodes values as DWG bit codes and appends them to a byte vector. The compressed forms write a
 * short selector and then, if needed, a payload through rc(); everything ends in put() or in
 * rc()'s direct append. data_ and bits_ move together, so the vector holds just enough bytes for
 * the bits written and the unused tail of the last byte is zero. A value may start at any bit, and
 * only patch_rl() goes back over bits already written.
 */
#include "dwgkit/dwg_bit_writer.h"

#include <cstring>

namespace dwgkit {
namespace {

// Compares bits, not values, so -0.0 doesn't pass for 0.0 and lose its sign in a short form.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void DwgBitWriter::put(uint32_t value, unsigned n) {
  for (unsigned i = n; i-- > 0;) {
    // A byte is added as zero when its first bit is due, so zero bits need only the count.
    if ((bits_ & 7) == 0) data_.push_back(0);
    if ((value >> i) & 1) data_.back() |= uint8_t(0x80u >> (bits_ & 7));
    ++bits_;
  }
}

void DwgBitWriter::align_to_byte() {
  while ((bits_ & 7) != 0) put(0, 1);
}

void DwgBitWriter::b(bool v) { put(v ? 1 : 0, 1); }

void DwgBitWriter::bb(uint8_t v) { put(v & 3, 2); }

void DwgBitWriter::rc(uint8_t v) {
  if ((bits_ & 7) == 0) {
    data_.push_back(v);
    bits_ += 8;
    return;
  }
  put(v, 8);
}

void DwgBitWriter::bytes(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) rc(p[i]);
}

void DwgBitWriter::rs(int16_t v) {
  const uint16_t u = uint16_t(v);
  rc(uint8_t(u & 0xFF));
  rc(uint8_t(u >> 8));
}

void DwgBitWriter::rl(int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) rc(uint8_t(u >> (8 * i)));
}

void DwgBitWriter::rd(double v) {
  uint8_t raw[8];
  std::memcpy(raw, &v, 8);
  bytes(raw, 8);
}

void DwgBitWriter::bs(int16_t v) {
  if (v == 0) return bb(2);
  if (v == 256) return bb(3);
  if (v > 0 && v < 256) {
    bb(1);
    return rc(uint8_t(v));
  }
  bb(0);
  rs(v);
}

void DwgBitWriter::bl(int32_t v) {
  if (v == 0) return bb(2);
  if (v > 0 && v < 256) {
    bb(1);
    return rc(uint8_t(v));
  }
  bb(0);
  rl(v);
}

void DwgBitWriter::bd(double v) {
  if (same_bits(v, 1.0)) return bb(1);
  if (same_bits(v, 0.0)) return bb(2);
  bb(0);
  rd(v);
}

void DwgBitWriter::dd(double v, double def) {
  uint8_t raw[8], was[8];
  std::memcpy(raw, &v, 8);
  std::memcpy(was, &def, 8);
  if (std::memcmp(raw, was, 8) == 0) return bb(0);
  // On a little-endian machine bytes 4 to 7 hold sign, exponent and upper mantissa, so a nearby
  // value differs only in the low bytes.
  if (std::memcmp(raw + 4, was + 4, 4) == 0) {
    bb(1);
    return bytes(raw, 4);
  }
  if (std::memcmp(raw + 6, was + 6, 2) == 0) {
    bb(2);
    // Bytes 4 and 5 go before bytes 0 to 3.
    bytes(raw + 4, 2);
    return bytes(raw, 4);
  }
  bb(3);
  rd(v);
}

void DwgBitWriter::mc(int64_t v) {
  const bool negative = v < 0;
  // Negating as unsigned also works for the smallest int64_t.
  uint64_t m = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  // The last byte keeps bit 6 for the sign, so it holds values up to 63; 64 becomes 0xC0 0x00.
  while (m >= 0x40) {
    rc(uint8_t(0x80 | (m & 0x7F)));
    m >>= 7;
  }
  rc(uint8_t(m | (negative ? 0x40 : 0)));
}

void DwgBitWriter::umc(uint64_t v) {
  while (v >= 0x80) {
    rc(uint8_t(0x80 | (v & 0x7F)));
    v >>= 7;
  }
  rc(uint8_t(v));
}

void DwgBitWriter::ms(uint64_t v) {
  while (v >= 0x8000) {
    rs(int16_t(uint16_t(0x8000 | (v & 0x7FFF))));
    v >>= 15;
  }
  rs(int16_t(uint16_t(v)));
}

void DwgBitWriter::h(uint8_t code, uint64_t handle) {
  uint8_t counter = 0;
  // A zero handle gives a counter of 0 and no bytes.
  for (uint64_t rest = handle; rest != 0; rest >>= 8) ++counter;
  rc(uint8_t((code << 4) | counter));
  for (int i = counter - 1; i >= 0; --i) rc(uint8_t(handle >> (8 * i)));
}

void DwgBitWriter::tv(std::string_view text) {
  bs(int16_t(uint16_t(text.size())));
  bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void DwgBitWriter::cmc(int16_t index) { bs(index); }

void DwgBitWriter::bd3(const DwgVector3& v) {
  bd(v.x);
  bd(v.y);
  bd(v.z);
}

void DwgBitWriter::be(const DwgVector3& v) {
  const bool up = same_bits(v.x, 0.0) && same_bits(v.y, 0.0) && same_bits(v.z, 1.0);
  b(up);
  if (!up) bd3(v);
}

void DwgBitWriter::bt(double v) {
  const bool zero = same_bits(v, 0.0);
  b(zero);
  if (!zero) bd(v);
}

void DwgBitWriter::rd2(double x, double y) {
  rd(x);
  rd(y);
}

void DwgBitWriter::patch_rl(uint64_t bit, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int k = 0; k < 32; ++k) {
    const uint64_t at = bit + uint64_t(k);
    // Bytes go low first, bits within each byte high first, as rl() writes them.
    const int byte = k / 8, in_byte = 7 - (k % 8);
    const bool set = ((u >> (8 * byte)) >> in_byte) & 1;
    uint8_t& target = data_[size_t(at >> 3)];
    const uint8_t mask = uint8_t(0x80u >> (at & 7));
    target = set ? uint8_t(target | mask) : uint8_t(target & ~mask);
  }
}

}  // namespace dwgkit
