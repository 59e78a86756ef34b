#include "dwgkit/dwg_reed_solomon.h"

#include <array>
#include <cstring>

namespace dwgkit {
namespace {

// GF(256) over a primitive polynomial, with α = x. Byte i of a codeword is
// the coefficient of x^i; the codewords are the multiples of the polynomial
// with zeros at α^1 ... α^(255 - data bytes).
constexpr size_t max_check_bytes = 16;

struct Field {
  std::array<uint8_t, 512> exp{};
  std::array<int, 256> log{};
  explicit Field(uint32_t polynomial) {
    uint32_t x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[size_t(i)] = uint8_t(x);
      log[x] = i;
      x <<= 1;
      if (x & 0x100) x ^= polynomial;
    }
    for (size_t i = 255; i < exp.size(); ++i) exp[i] = exp[i - 255];
  }
  uint8_t mul(uint8_t a, uint8_t b) const { return a == 0 || b == 0 ? 0 : exp[size_t(log[a] + log[b])]; }
  uint8_t div(uint8_t a, uint8_t b) const { return a == 0 ? 0 : exp[size_t(log[a] + 255 - log[b])]; }
  uint8_t power(int k) const { return exp[size_t(((k % 255) + 255) % 255)]; }
};
// System pages and the file header: x^8 + x^6 + x^5 + x^3 + 1; data pages:
// x^8 + x^4 + x^3 + x^2 + 1.
const Field system_field(0x169);
const Field data_field(0x11D);

using Poly = std::array<uint8_t, max_check_bytes + 1>;  // coefficient of x^k at [k]

uint8_t evaluate(const Field& gf, const Poly& p, size_t degree, uint8_t x) {
  uint8_t s = 0;
  for (size_t k = degree + 1; k-- > 0;) s = uint8_t(gf.mul(s, x) ^ p[k]);
  return s;
}

// Mends the codeword in c (255 bytes, in order) when it has at most
// check / 2 wrong bytes; false when it has more.
bool mend(const Field& gf, uint8_t* c, const uint8_t* syndromes, size_t check) {
  // Berlekamp-Massey: the error locator from the syndromes.
  Poly locator{}, previous{}, t{};
  locator[0] = previous[0] = 1;
  size_t length = 0, shift = 1;
  uint8_t last = 1;
  for (size_t n = 0; n < check; ++n) {
    uint8_t d = syndromes[n];
    for (size_t i = 1; i <= length; ++i) d ^= gf.mul(locator[i], syndromes[n - i]);
    if (d == 0) {
      ++shift;
      continue;
    }
    t = locator;
    const uint8_t scale = gf.div(d, last);
    for (size_t i = 0; i + shift <= max_check_bytes; ++i) locator[i + shift] ^= gf.mul(scale, previous[i]);
    if (2 * length <= n) {
      length = n + 1 - length;
      previous = t;
      last = d;
      shift = 1;
    } else {
      ++shift;
    }
  }
  if (length == 0 || 2 * length > check) return false;
  // The error evaluator: syndromes times locator, below x^check.
  Poly evaluator{};
  for (size_t i = 0; i < check; ++i)
    for (size_t k = 0; k <= i && k <= length; ++k) evaluator[i] ^= gf.mul(locator[k], syndromes[i - k]);
  // Chien search for the wrong places, Forney for their values.
  size_t found = 0;
  uint8_t fixes[max_check_bytes];
  size_t places[max_check_bytes];
  for (size_t place = 0; place < codeword_bytes; ++place) {
    const uint8_t inverse = gf.power(-int(place));
    if (evaluate(gf, locator, length, inverse) != 0) continue;
    uint8_t derivative = 0;
    for (size_t k = 1; k <= length; k += 2) derivative ^= gf.mul(locator[k], gf.power(-int(place) * int(k - 1)));
    if (derivative == 0 || found == length) return false;
    fixes[found] = gf.div(evaluate(gf, evaluator, check - 1, inverse), derivative);
    places[found++] = place;
  }
  if (found != length) return false;
  for (size_t k = 0; k < found; ++k) c[places[k]] ^= fixes[k];
  return true;
}

// The syndromes of a codeword: its value at α^1 ... α^check; all zero for a
// sound codeword.
bool syndromes_of(const Field& gf, const uint8_t* c, size_t check, uint8_t* s) {
  bool sound = true;
  for (size_t r = 0; r < check; ++r) {
    const uint8_t x = gf.power(int(r + 1));
    uint8_t v = 0;
    for (size_t i = codeword_bytes; i-- > 0;) v = uint8_t(gf.mul(v, x) ^ c[i]);
    s[r] = v;
    sound &= v == 0;
  }
  return sound;
}

}  // namespace

DwgRsResult dwg_rs_decode(const uint8_t* coded, size_t codewords, size_t data_bytes, uint8_t* out, DwgRsCode code) {
  const Field& gf = code == DwgRsCode::data_page ? data_field : system_field;
  DwgRsResult result;
  const size_t check = codeword_bytes - data_bytes;
  uint8_t c[codeword_bytes];
  uint8_t s[max_check_bytes];
  for (size_t j = 0; j < codewords; ++j) {
    for (size_t i = 0; i < codeword_bytes; ++i) c[i] = coded[j + i * codewords];
    if (check > 0 && check <= max_check_bytes && !syndromes_of(gf, c, check, s)) {
      uint8_t mended[codeword_bytes];
      std::memcpy(mended, c, sizeof c);
      uint8_t again[max_check_bytes];
      if (mend(gf, mended, s, check) && syndromes_of(gf, mended, check, again)) {
        std::memcpy(c, mended, sizeof c);
        ++result.corrected;
      } else {
        ++result.failed;
      }
    }
    std::memcpy(out + j * data_bytes, c, data_bytes);
  }
  return result;
}

}  // namespace dwgkit
