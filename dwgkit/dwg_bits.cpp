/*
 * Decodes DWG bit codes from a byte span. Single fields go through take(), rc() and bytes(), which
 * ask have() for room before touching data_ and then advance pos_; the other codes are built on
 * these three. The invariant pos_ <= end_ <= size_ * 8 is what makes the checks valid. The damage
 * mark stays set until clear_damage(), so a caller can read a whole record and test damaged() once
 * at the end. Text may come from a second reader through text_, which has its own position and
 * damage mark.
 */
#include "dwgkit/dwg_bits.h"

#include <cstring>

#include "dwgkit/codepage.h"

namespace dwgkit {

DwgBits::DwgBits(const uint8_t* data, size_t size, DwgVersion version)
    : data_(data), size_(size), pos_(0), end_(uint64_t(size) * 8), version_(version) {}

void DwgBits::set_position(uint64_t bit) {
  if (bit > end_) {
    damaged_ = true;
    bit = end_;
  }
  pos_ = bit;
}

void DwgBits::set_end(uint64_t bit) {
  // Checked against the whole span, not the current end_, so a later call may widen the readable
  // range again.
  const uint64_t span_end = uint64_t(size_) * 8;
  if (bit > span_end) {
    damaged_ = true;
    bit = span_end;
  }
  end_ = bit;
  // Pulling the position back keeps pos_ <= end_, without a damage mark.
  if (pos_ > end_) pos_ = end_;
}

bool DwgBits::have(uint64_t bits) {
  // Subtracting instead of adding bits to pos_ cannot overflow for a huge request, and cannot wrap
  // while pos_ <= end_.
  if (bits <= end_ - pos_) return true;
  damaged_ = true;
  // Skipping the leftover bits makes later reads fail too, instead of resuming in the middle of a
  // field.
  pos_ = end_;
  return false;
}

uint32_t DwgBits::take(unsigned n) {
  if (!have(n)) return 0;
  const size_t i = size_t(pos_ >> 3);
  const unsigned s = unsigned(pos_ & 7);
  pos_ += n;
  // The first byte fills the upper half of a 16-bit window and the next byte, if needed, the lower
  // half. With s = 6 and n = 3 the shift is 16 - 6 - 3 = 7 and the mask is 7.
  uint32_t window = uint32_t(data_[i]) << 8;
  if (s + n > 8) window |= data_[i + 1];  // that byte lies inside the span
  return (window >> (16 - s - n)) & ((1u << n) - 1);
}

bool DwgBits::b() { return take(1) != 0; }

uint8_t DwgBits::bb() { return uint8_t(take(2)); }

uint8_t DwgBits::b3() {
  uint8_t value = 0;
  for (int i = 0; i < 3; ++i) {
    const uint32_t bit = take(1);
    value = uint8_t((value << 1) | bit);
    if (bit == 0) break;
  }
  return value;
}

uint8_t DwgBits::rc() {
  if (!have(8)) return 0;
  const size_t i = size_t(pos_ >> 3);
  const unsigned s = unsigned(pos_ & 7);
  pos_ += 8;
  // The aligned case must return here: data_[i + 1] may lie past the span when this is the last
  // byte.
  if (s == 0) return data_[i];
  return uint8_t((data_[i] << s) | (data_[i + 1] >> (8 - s)));
}

void DwgBits::bytes(uint8_t* out, size_t n) {
  if (!have(uint64_t(n) * 8)) {
    std::memset(out, 0, n);
    return;
  }
  if ((pos_ & 7) == 0) {
    std::memcpy(out, data_ + (pos_ >> 3), n);
    pos_ += uint64_t(n) * 8;
    return;
  }
  // Each byte straddles two: the have() above puts the last one inside the span.
  const uint8_t* in = data_ + (pos_ >> 3);
  const unsigned shift = unsigned(pos_ & 7);
  for (size_t k = 0; k < n; ++k) out[k] = uint8_t(in[k] << shift | in[k + 1] >> (8 - shift));
  pos_ += uint64_t(n) * 8;
}

int16_t DwgBits::rs() {
  uint8_t raw[2];
  bytes(raw, 2);
  // Built by shifts, low byte first, so 34 12 gives 0x1234 on any host. A failed read leaves raw
  // zeroed and gives 0.
  return int16_t(uint16_t(raw[0] | (raw[1] << 8)));
}

int32_t DwgBits::rl() {
  uint8_t raw[4];
  bytes(raw, 4);
  return int32_t(uint32_t(raw[0]) | (uint32_t(raw[1]) << 8) | (uint32_t(raw[2]) << 16) |
                 (uint32_t(raw[3]) << 24));
}

double DwgBits::rd() {
  uint8_t raw[8];
  bytes(raw, 8);
  double value;
  // The bytes are copied as stored, so the value follows the host's byte order, unlike rs() and
  // rl().
  std::memcpy(&value, raw, 8);
  return value;
}

int16_t DwgBits::bs() {
  switch (bb()) {
    case 0: return rs();
    // The byte form is unsigned: 0xFF gives 255, and a negative number needs the full form. At the
    // end of the data bb() gives 0, so rs() runs and gives 0 too.
    case 1: return rc();
    case 2: return 0;
    default: return 256;
  }
}

int32_t DwgBits::bl() {
  switch (bb()) {
    case 0: return rl();
    case 1: return rc();
    case 2: return 0;
    default:  // not used by the format
      damaged_ = true;
      return 0;
  }
}

uint64_t DwgBits::bll() {
  const unsigned count = take(3);
  uint64_t value = 0;
  // Least significant byte first: 01 02 03 gives 1 + 2 * 256 + 3 * 65536 = 197121. The count is at
  // most 7.
  for (unsigned i = 0; i < count; ++i) value |= uint64_t(rc()) << (8 * i);
  return value;
}

double DwgBits::bd() {
  switch (bb()) {
    case 0: return rd();
    case 1: return 1.0;
    case 2: return 0.0;
    default:  // not used by the format
      damaged_ = true;
      return 0.0;
  }
}

double DwgBits::dd(double def) {
  uint8_t raw[8];
  std::memcpy(raw, &def, 8);
  switch (bb()) {
    case 0:
      return def;
    case 1:
      bytes(raw, 4);
      break;
    case 2:
      // Bytes 4 and 5 come before bytes 0 to 3 in the stream, so these two reads must keep this
      // order. Bytes 6 and 7 stay those of def.
      bytes(raw + 4, 2);
      bytes(raw, 4);
      break;
    default:
      return rd();
  }
  double value;
  std::memcpy(&value, raw, 8);
  return value;
}

int64_t DwgBits::mc() {
  uint64_t value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    const uint8_t byte = rc();
    if ((byte & 0x80) == 0) {
      // The last byte holds six value bits and the sign in 0x40. For 81 41 the value is 1 + (1 <<
      // 7) = 129, returned as -129.
      value |= uint64_t(byte & 0x3F) << shift;
      const int64_t magnitude = int64_t(value & 0x7FFFFFFFFFFFFFFFull);
      return (byte & 0x40) ? -magnitude : magnitude;
    }
    value |= uint64_t(byte & 0x7F) << shift;
    // A byte past the end reads as 0, which has no continuation bit and ends the number above.
    // This exit is taken when the mark was already set before the call.
    if (damaged_) return 0;
  }
  damaged_ = true;  // more continuation bytes than a 64-bit number holds
  return 0;
}

uint64_t DwgBits::umc() {
  uint64_t value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    const uint8_t byte = rc();
    value |= uint64_t(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
    if (damaged_) return 0;
  }
  damaged_ = true;
  return 0;
}

int64_t DwgBits::ms() {
  uint64_t value = 0;
  for (int shift = 0; shift < 60; shift += 15) {
    const uint16_t word = uint16_t(rs());
    // Fifteen bits per word, low word first: 0x8001 then 0x0001 gives 1 + 32768 = 32769. At most
    // four words are accepted.
    value |= uint64_t(word & 0x7FFF) << shift;
    if ((word & 0x8000) == 0) return int64_t(value);
    if (damaged_) return 0;
  }
  damaged_ = true;
  return 0;
}

DwgHandleRef DwgBits::h(uint64_t reference) {
  const uint8_t form = rc();
  DwgHandleRef ref;
  ref.code = uint8_t(form >> 4);
  const unsigned counter = form & 0x0F;
  if (counter > 8) {  // a handle has at most eight bytes
    // The announced bytes are still consumed, so the position ends up behind the reference.
    for (unsigned i = 0; i < counter; ++i) rc();
    damaged_ = true;
    return ref;
  }
  uint64_t value = 0;
  // Handle bytes are most significant first, unlike the integers above: 01 02 gives 258.
  for (unsigned i = 0; i < counter; ++i) value = (value << 8) | rc();
  switch (ref.code) {
    case 0x6: ref.handle = reference + 1; break;
    case 0x8: ref.handle = reference - 1; break;
    case 0xA: ref.handle = reference + value; break;
    case 0xC: ref.handle = reference - value; break;
    default:
      if (ref.code <= 0x5) {
        ref.handle = value;
      } else {
        damaged_ = true;  // codes 7, 9, B, D, E, F are not defined
        ref.handle = 0;
      }
  }
  return ref;
}

std::u16string DwgBits::tu() {
  const int32_t length = uint16_t(bs());
  std::u16string text;
  // The length is checked before resize(), so a damaged length allocates nothing.
  if (length == 0 || !have(uint64_t(length) * 16)) return text;
  text.resize(size_t(length));
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t lo = rc();
    const uint8_t hi = rc();
    text[size_t(i)] = char16_t(lo | (hi << 8));
  }
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

namespace {

// Control characters as DXF writes them: "^" and the character 64 places on
// ("^J" for a line feed), so a text reads the same from either kind of file.
std::string with_carets(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20) {
      // A line feed, 0x0A, becomes 0x4A, 'J'. The caret goes in front and the extra ++i steps over
      // the shifted letter.
      text[i] = char(c + 64);
      text.insert(i, 1, '^');
      ++i;
    }
  }
  return text;
}

}  // namespace

std::string DwgBits::tv() {
  // The second test stops endless recursion when a reader is its own text stream. Otherwise the
  // other reader's version and code page apply, and this position does not move.
  if (text_ != nullptr && text_ != this) return text_->tv();
  if (version_ >= DwgVersion::r2007) {
    const std::u16string units = tu();
    std::string text;
    TextEncoder(code_page_).append_utf16(text, reinterpret_cast<const uint16_t*>(units.data()), units.size());
    return with_carets(std::move(text));
  }
  const int32_t length = uint16_t(bs());
  std::string text;
  if (length == 0 || !have(uint64_t(length) * 8)) return text;
  text.resize(size_t(length));
  bytes(reinterpret_cast<uint8_t*>(text.data()), size_t(length));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return with_carets(std::move(text));
}

DwgColor DwgBits::cmc() {
  DwgColor color;
  color.index = bs();
  if (version_ < DwgVersion::r2004) return color;
  color.rgb = uint32_t(bl());
  // The top byte of the RGB value decides the colour: 0xC3000005 sets index 5 whatever the BS
  // held. Other kinds than those below leave the BS index in place.
  const uint8_t kind = uint8_t(color.rgb >> 24);
  if (kind == 0xC0) {
    color.index = 256;
  } else if (kind == 0xC1) {
    color.index = 0;
  } else if (kind == 0xC3) {
    color.index = int16_t(color.rgb & 0xFF);
  } else if (kind == 0xC2) {
    color.has_rgb = true;
  }
  const uint8_t names = rc();
  if (names & 1) color.name = tv();
  if (names & 2) color.book = tv();
  return color;
}

DwgColor DwgBits::enc() {
  DwgColor color;
  const uint16_t word = uint16_t(bs());
  if (version_ < DwgVersion::r2004) {
    color.index = int16_t(word);
    return color;
  }
  color.index = int16_t(word & 0x0FFF);
  // Tested before 0x8000 because a word with both bits, such as 0xC000, has no RGB value behind
  // it; reading one would shift all later fields.
  if (word & 0x4000) {
    color.book_reference = true;
  } else if (word & 0x8000) {
    color.rgb = uint32_t(bl());
    color.has_rgb = true;
  }
  if (word & 0x2000) {
    color.has_transparency = true;
    color.transparency = uint32_t(bl());
  }
  return color;
}

DwgVector3 DwgBits::bd3() {
  DwgVector3 v;
  v.x = bd();
  v.y = bd();
  v.z = bd();
  return v;
}

void DwgBits::rd2(double& x, double& y) {
  x = rd();
  y = rd();
}

DwgVector3 DwgBits::be() {
  // The version test comes first so that b() consumes no bit in older files, where the flag does
  // not exist.
  if (version_ >= DwgVersion::r2000 && b()) return DwgVector3{0, 0, 1};
  return bd3();
}

double DwgBits::bt() {
  if (version_ >= DwgVersion::r2000 && b()) return 0.0;
  return bd();
}

int32_t DwgBits::ot() {
  if (version_ < DwgVersion::r2010) return uint16_t(bs());
  switch (bb()) {
    case 0: return rc();
    // 0x1F0 is 496, so a stored 2 gives type 498. Prefixes 2 and 3 both lead to the raw short.
    case 1: return 0x1F0 + rc();
    default: return uint16_t(rs());
  }
}

bool DwgBits::sentinel(const uint8_t expected[16]) {
  uint8_t got[16];
  // The 16 bytes are consumed on a mismatch too; a caller that wants to try again must restore the
  // position.
  bytes(got, 16);
  return std::memcmp(got, expected, 16) == 0;
}

}  // namespace dwgkit
