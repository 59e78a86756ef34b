#pragma once
// Writes the bit codes of DWG streams (AutoCAD 2000), most significant bit
// first: the twin of DwgBits, choosing for each value the shortest form the
// format allows.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dwgkit/dwg_bits.h"

namespace dwgkit {

class DwgBitWriter {
 public:
  uint64_t position() const { return bits_; }  // bits written
  const std::vector<uint8_t>& data() const { return data_; }
  std::vector<uint8_t>& data() { return data_; }
  // Pads with zero bits to the next whole byte.
  void align_to_byte();

  void b(bool v);
  void bb(uint8_t v);
  void bs(int16_t v);
  void bl(int32_t v);
  void bd(double v);
  void dd(double v, double def);  // DD: the bytes that differ from the default
  void rc(uint8_t v);
  void rs(int16_t v);
  void rl(int32_t v);
  void rd(double v);
  void mc(int64_t v);   // signed modular char
  void umc(uint64_t v);  // unsigned modular char
  void ms(uint64_t v);   // modular short
  void h(uint8_t code, uint64_t handle);  // a handle reference in its absolute form
  void tv(std::string_view text);  // BS length, then the bytes
  void cmc(int16_t index);  // an R2000 colour: its number
  void be(const DwgVector3& v);
  void bt(double v);
  void bd3(const DwgVector3& v);
  void rd2(double x, double y);
  void bytes(const uint8_t* p, size_t n);

  // Overwrites 32 bits at a bit position already written (an RL filled in later).
  void patch_rl(uint64_t bit, int32_t v);

 private:
  std::vector<uint8_t> data_;
  uint64_t bits_ = 0;
  void put(uint32_t value, unsigned n);  // n <= 8 bits
};

}  // namespace dwgkit
