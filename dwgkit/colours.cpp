#include "dwgkit/colours.h"

#include <array>

namespace dwgkit {
namespace {

// Colours 10..249 are 24 hues 15 degrees apart, each at five brightness
// levels, every level in full and in half saturation; 250..255 are greys.
constexpr int kLevels[5] = {255, 204, 153, 127, 76};
constexpr int kGreys[6] = {51, 91, 132, 173, 214, 255};

uint32_t pack(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// The hue's colour at full brightness: one component 255, one rising or
// falling with the angle inside its 60-degree sector, one 0.
void hue_colour(int hue, int rgb[3]) {
  const int sector = hue / 4;
  const int step = hue % 4;  // quarters of the sector
  const int rising = 255 * step / 4, falling = 255 * (4 - step) / 4;
  static constexpr int kFull[6] = {0, 1, 1, 2, 2, 0};   // the component at 255
  static constexpr int kMoving[6] = {1, 0, 2, 1, 0, 2};  // the one that moves
  rgb[0] = rgb[1] = rgb[2] = 0;
  rgb[kFull[sector]] = 255;
  rgb[kMoving[sector]] = sector % 2 == 0 ? rising : falling;
}

std::array<uint32_t, 256> make_table() {
  std::array<uint32_t, 256> t{};
  const uint32_t first[10] = {0,        0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                              0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  for (int i = 0; i < 10; ++i) t[i] = first[i];
  for (int i = 10; i < 250; ++i) {
    int rgb[3];
    hue_colour((i - 10) / 10, rgb);
    const int k = (i - 10) % 10;
    const int level = kLevels[k / 2];
    int out[3];
    for (int c = 0; c < 3; ++c) {
      int v = rgb[c];
      if (k % 2 == 1) v += (255 - v) / 2;  // half saturation
      out[c] = (v * level + 127) / 255;
    }
    t[i] = pack(out[0], out[1], out[2]);
  }
  for (int i = 0; i < 6; ++i) t[250 + i] = pack(kGreys[i], kGreys[i], kGreys[i]);
  return t;
}

const std::array<uint32_t, 256>& table() {
  static const std::array<uint32_t, 256> t = make_table();
  return t;
}

}  // namespace

uint32_t colour_number_rgb(int32_t number) { return number >= 1 && number <= 255 ? table()[number] : 0; }

int32_t nearest_colour_number(uint32_t rgb) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  int32_t best = 7;
  int64_t best_distance = -1;
  for (int32_t i = 1; i < 256; ++i) {
    const uint32_t c = table()[i];
    const int dr = int(c >> 16 & 0xFF) - r, dg = int(c >> 8 & 0xFF) - g, db = int(c & 0xFF) - b;
    const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace dwgkit
