#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dwgkit/dwg_version.h"

namespace dwgkit {

// A handle reference as stored: the 4-bit code, and the handle it resolves to
// (relative forms 6, 8, 0xA and 0xC already applied to the reference handle).
struct DwgHandleRef {
  uint8_t code = 0;
  uint64_t handle = 0;
};

// A colour as DWG stores it: CMC (table colours) or ENC (entity colours).
struct DwgColor {
  int16_t index = 0;         // colour number (256 by layer, 0 by block)
  uint32_t rgb = 0;          // raw value with its flag byte (0xC2rrggbb true colour)
  bool has_rgb = false;      // an explicit RGB value was stored
  bool book_reference = false;  // ENC 0x4000: the colour is a handle in the handle stream
  bool has_transparency = false;
  uint32_t transparency = 0;    // raw transparency word when stored
  std::string name;             // colour name (CMC flag 1), drawing text
  std::string book;             // colour book name (CMC flag 2), drawing text
};

struct DwgVector3 {
  double x = 0, y = 0, z = 0;
};

// Reads the bit codes of DWG streams, most significant bit first, from a
// span of bytes it does not own. A read that would pass the end of the span
// gives zeros, stops at the end and sets the damage mark: no read ever leaves
// the span. Bit positions count from the start of the span.
class DwgBits {
 public:
  DwgBits() = default;
  DwgBits(const uint8_t* data, size_t size, DwgVersion version);

  DwgVersion version() const { return version_; }
  // The code page in which TV text is delivered as drawing text (R2007 and
  // later text is UTF-16 and is converted to it).
  void set_code_page(int32_t code_page) { code_page_ = code_page; }
  // R2007 and later keep the text of an object or section in a string stream
  // of its own: TV (also inside CMC) then reads from there.
  void set_text_stream(DwgBits* text) { text_ = text; }

  uint64_t position() const { return pos_; }
  void set_position(uint64_t bit);
  // Reads end at this bit (at most the span's end); a later read past it is damage.
  void set_end(uint64_t bit);
  uint64_t end() const { return end_; }
  uint64_t remaining() const { return end_ - pos_; }
  size_t byte_position() const { return size_t(pos_ >> 3); }
  // Moves to the next whole byte (sections' CRCs follow the bit data there).
  void align_to_byte() { set_position((pos_ + 7) & ~uint64_t(7)); }
  bool damaged() const { return damaged_; }
  void clear_damage() { damaged_ = false; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  // Bit codes.
  bool b();                 // B: one bit
  uint8_t bb();             // BB: two bits
  uint8_t b3();             // 3B: up to three bits, stopping at the first 0
  int16_t bs();             // BS
  int32_t bl();             // BL
  uint64_t bll();           // BLL: 3-bit byte count, then that many bytes
  double bd();              // BD
  double dd(double def);    // DD: bit double patched into a default
  uint8_t rc();             // RC
  int16_t rs();             // RS (little-endian)
  int32_t rl();             // RL (little-endian)
  double rd();              // RD
  int64_t mc();             // MC: signed modular char
  uint64_t umc();           // UMC: unsigned modular char
  int64_t ms();             // MS: modular short
  DwgHandleRef h(uint64_t reference = 0);  // H, relative forms against reference
  std::string tv();         // TV as stored (R2007+: TU converted to drawing text)
  std::u16string tu();      // TU: BS length in characters, UTF-16LE
  DwgColor cmc();           // CMC (R2004+: index, RGB, name flags)
  DwgColor enc();           // ENC (R2004+: flags in the high bits of the BS)
  DwgVector3 be();          // BE: extrusion (R2000+: bit 1 means 0,0,1)
  double bt();              // BT: thickness (R2000+: bit 1 means 0.0)
  int32_t ot();             // object type (R2010+: 2-bit form, else BS)
  DwgVector3 bd3();         // 3BD
  void rd2(double& x, double& y);  // 2RD
  // 16 bytes compared with a sentinel; false (no damage mark) on a mismatch.
  bool sentinel(const uint8_t expected[16]);
  // n raw bytes (bit-aligned) into out; zero-filled past the end.
  void bytes(uint8_t* out, size_t n);

 private:
  uint32_t take(unsigned n);  // n <= 8 bits
  bool have(uint64_t bits);   // false, with damage, when fewer remain

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  uint64_t pos_ = 0;
  uint64_t end_ = 0;
  DwgVersion version_ = DwgVersion::r2000;
  int32_t code_page_ = 30;
  bool damaged_ = false;
  DwgBits* text_ = nullptr;
};

}  // namespace dwgkit
