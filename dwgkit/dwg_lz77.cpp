#include "dwgkit/dwg_lz77.h"

#include <cstring>

namespace dwgkit {
namespace {

class Lz77 {
 public:
  Lz77(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size)
      : in_(in), in_size_(in_size), out_(out), out_size_(out_size) {}

  DwgLz77Result run(size_t& produced);

 private:
  bool next(uint32_t& byte) {
    if (ip_ >= in_size_) return fail(DwgLz77Result::input_ended);
    byte = in_[ip_++];
    return true;
  }
  bool fail(DwgLz77Result why) {
    if (result_ == DwgLz77Result::ok) result_ = why;
    return false;
  }
  // A run length that starts at base when the opcode's bits are zero: each
  // following zero byte adds 0xFF, the first non-zero byte adds itself and ends it.
  bool long_count(size_t base, size_t& count) {
    count = base;
    for (;;) {
      uint32_t byte;
      if (!next(byte)) return false;
      if (byte != 0) {
        count += byte;
        return true;
      }
      count += 0xFF;
    }
  }
  bool literal_length(uint32_t opcode, size_t& count) {
    if (opcode != 0) {
      count = opcode + 3;
      return true;
    }
    if (!long_count(0x0F, count)) return false;
    count += 3;
    return true;
  }
  bool copy_literal(size_t count) {
    if (count > in_size_ - ip_) return fail(DwgLz77Result::input_ended);
    if (count > out_size_ - op_) return fail(DwgLz77Result::output_full);
    std::memcpy(out_ + op_, in_ + ip_, count);
    ip_ += count;
    op_ += count;
    return true;
  }
  bool copy_back(size_t offset, size_t count) {
    if (offset == 0 || offset > op_) return fail(DwgLz77Result::bad_offset);
    if (count > out_size_ - op_) return fail(DwgLz77Result::output_full);
    const uint8_t* from = out_ + op_ - offset;
    uint8_t* to = out_ + op_;
    if (offset >= count) {
      std::memcpy(to, from, count);
    } else {
      for (size_t i = 0; i < count; ++i) to[i] = from[i];  // the copy overlaps itself
    }
    op_ += count;
    return true;
  }

  const uint8_t* in_;
  size_t in_size_;
  size_t ip_ = 0;
  uint8_t* out_;
  size_t out_size_;
  size_t op_ = 0;
  DwgLz77Result result_ = DwgLz77Result::ok;
};

DwgLz77Result Lz77::run(size_t& produced) {
  uint32_t opcode;
  bool ok = next(opcode);
  // The stream starts with literal bytes: a literal length (0x00-0x0F), or a
  // byte above 0x11 that counts them itself less 17.
  if (ok && opcode > 0x11) ok = copy_literal(opcode - 17) && next(opcode);
  if (ok && opcode < 0x10) {
    size_t count;
    ok = literal_length(opcode, count) && copy_literal(count) && next(opcode);
  }
  while (ok && opcode != 0x11) {
    size_t count, offset;
    uint32_t literal_bits;
    if (opcode >= 0x40) {
      uint32_t second;
      if (!next(second)) break;
      count = (opcode >> 4) - 1;
      offset = (((opcode >> 2) & 3) | (second << 2)) + 1;
      literal_bits = opcode & 3;
    } else if (opcode >= 0x20) {
      count = opcode & 0x1F;
      if (count == 0 && !long_count(0x1F, count)) break;
      count += 2;
      uint32_t first, second;
      if (!next(first) || !next(second)) break;
      offset = ((first >> 2) | (second << 6)) + 1;
      literal_bits = first & 3;
    } else if (opcode >= 0x10) {
      count = opcode & 7;
      if (count == 0 && !long_count(7, count)) break;
      count += 2;
      uint32_t first, second;
      if (!next(first) || !next(second)) break;
      offset = (((opcode & 8) << 11) | (first >> 2) | (second << 6)) + 0x4000;
      literal_bits = first & 3;
    } else {
      fail(DwgLz77Result::bad_opcode);  // a literal length where an opcode belongs
      break;
    }
    if (!copy_back(offset, count)) break;
    // Literal bytes follow: as many as the low two bits say, or, when they
    // are zero, as a literal length byte says if the next byte is one.
    size_t literal = literal_bits;
    if (literal == 0) {
      if (!next(opcode)) break;
      if (opcode >= 0x10) continue;  // no literal: this byte is the next opcode
      if (!literal_length(opcode, literal)) break;
    }
    if (!copy_literal(literal) || !next(opcode)) break;
  }
  produced = op_;
  return result_;
}

}  // namespace

DwgLz77Result dwg_decompress_2004(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size,
                                  size_t& produced) {
  produced = 0;
  Lz77 lz(in, in_size, out, out_size);
  return lz.run(produced);
}

}  // namespace dwgkit
