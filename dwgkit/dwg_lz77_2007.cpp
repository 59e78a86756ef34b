#include <array>

#include "dwgkit/dwg_lz77.h"

namespace dwgkit {
namespace {

// Literal runs are stored shuffled: each whole 32 bytes as four 8-byte groups
// in reverse order, and a shorter rest as a few pieces in reverse order, the
// pieces of two and three bytes also reversed within themselves. The rest's
// layout by its length, as pieces of (size, offset in the stored run) in the
// order they are written out; a negative size marks a reversed piece.
struct Piece {
  int8_t size;
  int8_t from;
};
constexpr Piece rest_layouts[32][6] = {
    {},
    {{1, 0}},
    {{-2, 0}},
    {{-3, 0}},
    {{4, 0}},
    {{1, 4}, {4, 0}},
    {{1, 5}, {4, 1}, {1, 0}},
    {{-2, 5}, {4, 1}, {1, 0}},
    {{8, 0}},
    {{1, 8}, {8, 0}},
    {{1, 9}, {8, 1}, {1, 0}},
    {{-2, 9}, {8, 1}, {1, 0}},
    {{4, 8}, {8, 0}},
    {{1, 12}, {4, 8}, {8, 0}},
    {{1, 13}, {4, 9}, {8, 1}, {1, 0}},
    {{-2, 13}, {4, 9}, {8, 1}, {1, 0}},
    {{8, 8}, {8, 0}},
    {{8, 9}, {1, 8}, {8, 0}},
    {{1, 17}, {8, 9}, {8, 1}, {1, 0}},
    {{-3, 16}, {8, 8}, {8, 0}},
    {{4, 16}, {8, 8}, {8, 0}},
    {{1, 20}, {4, 16}, {8, 8}, {8, 0}},
    {{-2, 20}, {4, 16}, {8, 8}, {8, 0}},
    {{-3, 20}, {4, 16}, {8, 8}, {8, 0}},
    {{8, 16}, {8, 8}, {8, 0}},
    {{8, 17}, {1, 16}, {8, 8}, {8, 0}},
    {{1, 25}, {8, 17}, {1, 16}, {8, 8}, {8, 0}},
    {{-2, 25}, {8, 17}, {1, 16}, {8, 8}, {8, 0}},
    {{4, 24}, {8, 16}, {8, 8}, {8, 0}},
    {{1, 28}, {4, 24}, {8, 16}, {8, 8}, {8, 0}},
    {{-2, 28}, {4, 24}, {8, 16}, {8, 8}, {8, 0}},
    {{1, 30}, {4, 26}, {8, 18}, {8, 10}, {8, 2}, {-2, 0}},
};

// For each rest length, the stored byte that each output byte comes from.
using RestOrder = std::array<std::array<uint8_t, 32>, 32>;
RestOrder make_rest_orders() {
  RestOrder orders{};
  for (size_t n = 1; n < 32; ++n) {
    size_t to = 0;
    for (const Piece& p : rest_layouts[n]) {
      const int size = p.size < 0 ? -p.size : p.size;
      for (int k = 0; k < size; ++k) orders[n][to++] = uint8_t(p.size < 0 ? p.from + size - 1 - k : p.from + k);
    }
  }
  return orders;
}
const RestOrder rest_orders = make_rest_orders();

class Lz2007 {
 public:
  Lz2007(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size)
      : in_(in), end_(in_size), out_(out), out_size_(out_size) {}

  DwgLz77Result run(size_t& produced);

 private:
  uint32_t next() {
    if (ip_ >= end_) {
      fail(DwgLz77Result::input_ended);
      return 0;
    }
    return in_[ip_++];
  }
  bool fail(DwgLz77Result why) {
    if (result_ == DwgLz77Result::ok) result_ = why;
    return false;
  }
  bool ok() const { return result_ == DwgLz77Result::ok; }
  // A literal run's length from its opcode; 0x17 goes on in a byte, and a
  // byte of 0xFF in 16-bit words for as long as they are 0xFFFF.
  size_t literal_length(uint32_t opcode) {
    size_t length = opcode + 8;
    if (length != 0x17) return length;
    uint32_t n = next();
    length += n;
    if (n != 0xFF) return length;
    do {
      n = next();
      n |= next() << 8;
      length += n;
    } while (n == 0xFFFF && ok());
    return length;
  }
  bool copy_literal(size_t length);
  bool copy_back(size_t offset, size_t length) {
    if (offset == 0 || offset > op_) return fail(DwgLz77Result::bad_offset);
    if (length > out_size_ - op_) return fail(DwgLz77Result::output_full);
    for (size_t k = 0; k < length; ++k, ++op_) out_[op_] = out_[op_ - offset];
    return true;
  }
  // Decodes a back reference from its opcode (and one or more bytes after
  // it); opcode_ ends as the last byte read, whose low bits count the
  // literal bytes that follow.
  void back_reference(size_t& offset, size_t& length);

  const uint8_t* in_;
  size_t ip_ = 0;
  size_t end_;
  uint8_t* out_;
  size_t op_ = 0;
  size_t out_size_;
  uint32_t opcode_ = 0;
  DwgLz77Result result_ = DwgLz77Result::ok;
};

bool Lz2007::copy_literal(size_t length) {
  if (length > end_ - ip_) return fail(DwgLz77Result::input_ended);
  if (length > out_size_ - op_) return fail(DwgLz77Result::output_full);
  const uint8_t* from = in_ + ip_;
  uint8_t* to = out_ + op_;
  ip_ += length;
  op_ += length;
  for (; length >= 32; length -= 32, from += 32, to += 32)
    for (int group = 0; group < 4; ++group)
      for (int k = 0; k < 8; ++k) to[group * 8 + k] = from[(3 - group) * 8 + k];
  const auto& order = rest_orders[length];
  for (size_t k = 0; k < length; ++k) to[k] = from[order[k]];
  return true;
}

void Lz2007::back_reference(size_t& offset, size_t& length) {
  const uint32_t op = opcode_;
  switch (op >> 4) {
    case 0: {
      length = (op & 0x0F) + 0x13;
      offset = next();
      opcode_ = next();
      length += (opcode_ >> 3) & 0x10;
      offset += ((opcode_ & 0x78) << 5) + 1;
      break;
    }
    case 1: {
      length = (op & 0x0F) + 3;
      offset = next();
      opcode_ = next();
      offset += ((opcode_ & 0xF8) << 5) + 1;
      break;
    }
    case 2: {
      offset = next();
      offset |= next() << 8;
      length = op & 7;
      if ((op & 8) == 0) {
        opcode_ = next();
        length += opcode_ & 0xF8;
      } else {
        ++offset;
        length += size_t(next()) << 3;
        opcode_ = next();
        length += (size_t(opcode_ & 0xF8) << 8) + 0x100;
      }
      break;
    }
    default: {
      length = op >> 4;
      offset = op & 0x0F;
      opcode_ = next();
      offset += ((opcode_ & 0xF8) << 1) + 1;
      break;
    }
  }
}

DwgLz77Result Lz2007::run(size_t& produced) {
  if (end_ == 0) return result_;
  opcode_ = next();
  size_t literal = 0;
  if ((opcode_ & 0xF0) == 0x20) {
    // A first opcode of 0x2_ is followed by three bytes, the last of which
    // counts the first literal run.
    next();
    next();
    literal = next() & 7;
  }
  while (ok() && ip_ < end_) {
    if (literal == 0) literal = literal_length(opcode_);
    if (!ok() || !copy_literal(literal)) break;
    if (ip_ >= end_) break;
    // Back references, each followed by up to 7 literal bytes, until an
    // opcode of 0x0_ starts a longer literal run.
    opcode_ = next();
    size_t offset = 0, length = 0;
    back_reference(offset, length);
    for (;;) {
      if (!ok() || !copy_back(offset, length)) break;
      literal = opcode_ & 7;
      if (literal != 0 || ip_ >= end_) break;
      opcode_ = next();
      if ((opcode_ >> 4) == 0) break;
      if ((opcode_ >> 4) == 0x0F) opcode_ &= 0x0F;
      back_reference(offset, length);
    }
  }
  produced = op_;
  return result_;
}

}  // namespace

DwgLz77Result dwg_decompress_2007(const uint8_t* in, size_t in_size, uint8_t* out, size_t out_size,
                                  size_t& produced) {
  produced = 0;
  Lz2007 lz(in, in_size, out, out_size);
  return lz.run(produced);
}

}  // namespace dwgkit
