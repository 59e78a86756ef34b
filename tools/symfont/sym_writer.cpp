// Encodes fonts in the three font-file kinds. Every glyph gets the origin
// word (100, 100): stroke points are stored 100 hundredths right of and above
// their place, which keeps x codes positive and makes the start offset of a
// string 0. The width value is the advance + 200.
#include <fstream>
#include <stdexcept>

#include "tools/symfont/glyph.h"

namespace symfont {
namespace {

constexpr int32_t kShift = 100;
constexpr int32_t kOriginWord = (kShift << 16) | kShift;
constexpr int32_t kMarkerY = 2000;

class Bytes {
 public:
  void u8(uint32_t v) { s_.push_back(static_cast<char>(v & 0xFFu)); }
  void le16(uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void le32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    le16(u);
    le16(u >> 16);
  }
  void be32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    u8(u >> 24);
    u8(u >> 16);
    u8(u >> 8);
    u8(u);
  }
  void tag(const char* t) { s_.append(t, 4); }
  void zeros(int32_t n) { s_.append(static_cast<size_t>(n), '\0'); }
  // Moves the bytes out, so this is the last call on a builder.
  std::string take() { return std::move(s_); }

 private:
  std::string s_;
};

void require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

// Returns the value unchanged, so that the check can stand inside an expression.
int32_t half(int32_t v, const char* what) {
  require(v >= -32768 && v <= 32767, std::string(what) + " does not fit 16 bits");
  return v;
}

}  // namespace

// Turns a glyph into (x code, y) pairs ended by (0, 0). A move is told from a draw by move_base
// added to its x: in the 16-bit kinds a point at x = 100 gives 200 as a draw and 6600 as a move.
std::vector<std::pair<int32_t, int32_t>> stroke_entries(const Glyph& g, FileKind kind) {
  const bool pairs = kind == FileKind::kIndexedPairs;
  const int32_t move_base = pairs ? 16777216 : 6400;
  std::vector<std::pair<int32_t, int32_t>> out;
  auto point = [&](Point p, bool move) {
    const int32_t x = p.x + kShift, y = p.y + kShift;
    // The lower bound keeps a draw from looking like the end pair, the upper one from looking like
    // a move.
    require(x >= 1 && x < move_base, "x outside the codes of the font kind");
    out.emplace_back(move ? x + move_base : x, y);
  };
  auto raw = [&](Point p) { out.emplace_back(p.x + kShift, p.y + kShift); };
  for (const Entry& e : g.entries) {
    switch (e.kind) {
      case Entry::kMove: point(e.p, true); break;
      case Entry::kDraw: point(e.p, false); break;
      case Entry::kArc:
        // An x code of exactly move_base is free for the arc marker: point() gives draws less and
        // moves more. Centre, start and end follow in this order without a move flag.
        out.emplace_back(move_base, kMarkerY);
        raw(e.p);
        raw(e.start);
        raw(e.end);
        break;
    }
  }
  out.emplace_back(0, 0);
  if (!pairs)
    for (auto& [x, y] : out) {
      half(x, "x code");
      half(y, "y");
    }
  return out;
}

namespace {

// Puts y in the upper half and x in the lower: (200, 100) gives 100 * 65536 + 200 = 6553800. The
// mask stops the sign bits of a negative x from spilling into y.
int32_t stroke_word(std::pair<int32_t, int32_t> e) {
  return static_cast<int32_t>((static_cast<uint32_t>(e.second) << 16) | (static_cast<uint32_t>(e.first) & 0xFFFFu));
}

std::string sequential(const Font& font) {
  require(!font.glyphs.empty(), "empty font");
  // Slots run from code 32 to the highest code present, so codes missing in between keep zero
  // words in all three tables.
  const int32_t n = font.glyphs.rbegin()->first - 31;
  require(font.glyphs.begin()->first >= 32 && n <= 128, "codes outside 32..159");
  const int32_t table = n <= 96 ? 384 : 512;
  const int32_t words = table / 4;
  std::vector<int32_t> width(words, 0), origin(words, 0), pointer(words, 0), strokes;
  for (const auto& [code, g] : font.glyphs) {
    const int32_t k = code - 31;
    // The width goes negated into the upper half: an advance of 1800 is stored as -2000. The shift
    // is done unsigned because the value is negative.
    width[k - 1] = static_cast<int32_t>(static_cast<uint32_t>(half(-(g.advance + 200), "width")) << 16);
    origin[k - 1] = kOriginWord;
    // Pointers count from 1 and start after n: with n = 96 the first glyph gets 97, and if it is a
    // blank, holding only its end pair, the next gets 98.
    pointer[k - 1] = half(n + static_cast<int32_t>(strokes.size()) + 1, "stroke pointer") & 0xFFFF;
    for (auto e : stroke_entries(g, FileKind::kSequential)) strokes.push_back(stroke_word(e));
  }
  Bytes b;
  b.tag("XJSQ");
  b.be32(0);
  b.be32(0);
  require(font.units >= 2 && font.units < 256, "font units");
  // The units share a word with the count, hence their limit of 255: 96 characters and 22 units
  // give 24598.
  b.be32(n * 256 + font.units);
  b.be32(words + static_cast<int32_t>(strokes.size()));
  b.zeros(3 * table);
  for (auto* t : {&width, &origin, &pointer})
    for (int32_t w : *t) b.be32(w);
  for (int32_t w : strokes) b.be32(w);
  return b.take();
}

std::string indexed(const Font& font, FileKind kind) {
  const bool pairs = kind == FileKind::kIndexedPairs;
  const auto n = static_cast<int32_t>(font.glyphs.size());
  // 65504 is the number of codes from 32 to 65535.
  require(n <= 65504, "too many characters");
  std::vector<int32_t> pointer;
  std::vector<std::pair<int32_t, int32_t>> strokes;
  for (const auto& [code, g] : font.glyphs) {
    require(code >= 32 && code <= 65535, "code outside 32..65535");
    pointer.push_back(n + static_cast<int32_t>(strokes.size()) + 1);
    for (auto e : stroke_entries(g, kind)) strokes.push_back(e);
  }
  const auto entries = static_cast<int32_t>(strokes.size());
  Bytes b;
  b.tag(pairs ? "VTUC" : "VTUF");
  b.le32(n);
  b.le32(font.units);
  b.le32(pairs ? n + entries + 1 : n + entries);
  for (const auto& [code, g] : font.glyphs) b.le16(static_cast<uint32_t>(code));
  for (const auto& [code, g] : font.glyphs) b.le16(static_cast<uint32_t>(half(g.advance + 200, "width")));
  for (size_t i = 0; i < font.glyphs.size(); ++i) b.le32(kOriginWord);
  for (int32_t p : pointer) {
    b.le32(p);
    b.le32(0);
  }
  for (auto e : strokes) {
    if (pairs) {
      b.le32(e.first);
      b.le32(e.second);
    } else {
      // High byte first, unlike the counts and tables before it, so y comes ahead of x in the
      // file.
      b.be32(stroke_word(e));
    }
  }
  return b.take();
}

}  // namespace

std::string encode_font(const Font& font, FileKind kind) {
  return kind == FileKind::kSequential ? sequential(font) : indexed(font, kind);
}

void write_font(const Font& font, FileKind kind, const std::string& path) {
  // Encoding comes before the file is opened, so a font that fails a check leaves an existing file
  // untouched.
  const std::string bytes = encode_font(font, kind);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so that a late write error still shows in good().
  out.close();
  require(out.good(), "cannot write " + path);
}

}  // namespace symfont
