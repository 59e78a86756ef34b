// Each shipped text font holds printable ASCII from its Hershey face, Latin-1
// (accented letters composed from the face's base letters and the accent
// strokes below, the other signs drawn by the stroke table) and the euro
// sign. SIMPLEX_UF adds the Greek and Cyrillic letters at their Unicode
// codes; GREEKS puts
// them on the Latin letters, as drawings that use that font expect; GDT and
// AS_SYM add the signs of tolerance and symbol texts. LTYPESHP, no text
// font, holds the shapes of complex line types.
#include "tools/symfont/font_set.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "tools/symfont/hershey.h"
#include "tools/symfont/shape.h"

namespace symfont {
namespace {

using Face = std::map<int, Shape>;  // by character code

constexpr double kPi = 3.14159265358979323846;

Shape dot(double x, double y) {
  return strokes(0, std::to_string(x) + "," + std::to_string(y - 0.7) + " " + std::to_string(x - 0.7) + "," +
                        std::to_string(y) + " " + std::to_string(x) + "," + std::to_string(y + 0.7) + " " +
                        std::to_string(x + 0.7) + "," + std::to_string(y) + " " + std::to_string(x) + "," +
                        std::to_string(y - 0.7));
}

Shape ring(PointF c, double r, double advance = 0) {
  Shape s;
  s.advance = advance;
  s.arcs.push_back(circle(c, r));
  return s;
}

// Accent strokes about (0, 0), the middle of their foot (cedilla: its top).
Shape accent(char kind) {
  switch (kind) {
    case '`': return strokes(0, "-1.5,3.5 1,0");
    case '\'': return strokes(0, "-1,0 1.5,3.5");
    case '^': return strokes(0, "-3,0 0,3 3,0");
    case '~': return strokes(0, "-3.5,0.8 -2.5,2 -1,2.2 1,1 2.5,0.8 3.5,2");
    case ':': return dot(-2.5, 1).add(dot(2.5, 1));
    case 'o': return ring({0, 1.6}, 1.6);
    case '-': return strokes(0, "-3.5,1 3.5,1");
    case ',': return strokes(0, "0,0 0,-1.5 1.5,-2.5 1,-3.8 -1.5,-4");
    case 'u': return strokes(0, "-3,3 -2,1 0,0 2,1 3,3");  // breve
    default: throw std::logic_error("unknown accent");
  }
}

// The base letter with the accent above it (a cedilla below it).
Shape with_accent(Shape base, char kind) {
  double x0, y0, x1, y1;
  base.extents(x0, y0, x1, y1);
  const double cx = (x0 + x1) / 2;
  Shape a = accent(kind);
  if (kind == ',')
    a.move(cx, std::min(y0, 0.0));
  else
    a.move(cx, y1 + 2);
  return base.add(a);
}

// Lower-case i without its dot.
Shape dotless(Shape s) {
  std::vector<std::vector<PointF>> kept;
  for (auto& l : s.lines) {
    bool high = true;
    for (PointF p : l) high = high && p.y >= 15;
    if (!high) kept.push_back(l);
  }
  s.lines = kept;
  return s;
}

// A glyph shrunk to a fraction and raised (superscripts, ordinals).
Shape small(Shape s, double factor, double raise) {
  s.scale(factor, {0, 0});
  s.advance *= factor;
  return s.move(0, raise);
}

Shape side_by_side(Shape a, Shape b, double overlap) {
  b.move(a.advance - overlap, 0);
  const double advance = a.advance - overlap + b.advance;
  a.add(b);
  a.advance = advance;
  return a;
}

Shape circled(Shape letter) {
  double x0, y0, x1, y1;
  letter.scale(0.5, {0, 0});
  letter.extents(x0, y0, x1, y1);
  letter.move(12 - (x0 + x1) / 2, 10.5 - (y0 + y1) / 2);
  letter.add(ring({12, 10.5}, 10.5));
  letter.advance = 24;
  return letter;
}

Shape slashed(Shape s) {
  double x0, y0, x1, y1;
  s.extents(x0, y0, x1, y1);
  return s.add(strokes(0, std::to_string(x0 - 1) + "," + std::to_string(y0 - 1) + " " + std::to_string(x1 + 1) +
                              "," + std::to_string(y1 + 1)));
}

Shape euro() {
  const double r = 9, a0 = 50 * kPi / 180, a1 = 310 * kPi / 180;
  Shape s = strokes(21, "1,12.5 13,12.5|1,8.5 12,8.5");
  s.arcs.push_back(ArcF{{12, 10.5}, {12 + r * std::cos(a0), 10.5 + r * std::sin(a0)},
                        {12 + r * std::cos(a1), 10.5 + r * std::sin(a1)}});
  return s;
}

// Latin-1 letters composed from a base letter and an accent.
struct Composed {
  int code;
  char base;
  char accent;
};
constexpr Composed kComposed[] = {
    {192, 'A', '`'}, {193, 'A', '\''}, {194, 'A', '^'}, {195, 'A', '~'}, {196, 'A', ':'}, {197, 'A', 'o'},
    {199, 'C', ','}, {200, 'E', '`'},  {201, 'E', '\''}, {202, 'E', '^'}, {203, 'E', ':'}, {204, 'I', '`'},
    {205, 'I', '\''}, {206, 'I', '^'}, {207, 'I', ':'}, {209, 'N', '~'}, {210, 'O', '`'}, {211, 'O', '\''},
    {212, 'O', '^'}, {213, 'O', '~'},  {214, 'O', ':'}, {217, 'U', '`'}, {218, 'U', '\''}, {219, 'U', '^'},
    {220, 'U', ':'}, {221, 'Y', '\''}, {224, 'a', '`'}, {225, 'a', '\''}, {226, 'a', '^'}, {227, 'a', '~'},
    {228, 'a', ':'}, {229, 'a', 'o'},  {231, 'c', ','}, {232, 'e', '`'}, {233, 'e', '\''}, {234, 'e', '^'},
    {235, 'e', ':'}, {236, 'i', '`'},  {237, 'i', '\''}, {238, 'i', '^'}, {239, 'i', ':'}, {241, 'n', '~'},
    {242, 'o', '`'}, {243, 'o', '\''}, {244, 'o', '^'}, {245, 'o', '~'}, {246, 'o', ':'}, {249, 'u', '`'},
    {250, 'u', '\''}, {251, 'u', '^'}, {252, 'u', ':'}, {253, 'y', '\''}, {255, 'y', ':'},
};

// Latin-1 and the euro sign, from the face's printable ASCII.
void add_latin1(Face& f) {
  const Face a = f;  // ASCII only
  auto at = [&](char c) { return a.at(static_cast<unsigned char>(c)); };
  for (const Composed& c : kComposed) f[c.code] = with_accent(c.base == 'i' ? dotless(at('i')) : at(c.base), c.accent);

  f[160] = at(' ');
  f[161] = Shape(at('!')).turn_half({at('!').advance / 2, 7});
  f[191] = Shape(at('?')).turn_half({at('?').advance / 2, 7});
  {
    double x0, y0, x1, y1;
    Shape c = at('c');
    c.extents(x0, y0, x1, y1);
    const double cx = (x0 + x1) / 2;
    f[162] = c.add(strokes(0, std::to_string(cx) + "," + std::to_string(y0 - 2) + " " + std::to_string(cx) + "," +
                                  std::to_string(y1 + 2)));
  }
  f[163] = strokes(16, "13,18 12,20 10,21 8,21 6,20 5,18 5,3 4,1 2,0 13,0|2,11 10,11");
  f[164] = ring({8, 9}, 4, 16).add(strokes(0, "3,4 5.2,6.2|13,4 10.8,6.2|3,14 5.2,11.8|13,14 10.8,11.8"));
  {
    double x0, y0, x1, y1;
    Shape y = at('Y');
    y.extents(x0, y0, x1, y1);
    const double cx = (x0 + x1) / 2;
    f[165] = y.add(strokes(0, std::to_string(cx - 5) + ",8 " + std::to_string(cx + 5) + ",8|" +
                                  std::to_string(cx - 5) + ",5 " + std::to_string(cx + 5) + ",5"));
  }
  f[166] = strokes(8, "4,-3 4,7|4,11 4,21");
  f[167] = small(at('S'), 0.55, 10).add(small(at('S'), 0.55, 0));
  f[168] = with_accent(strokes(10, ""), ':').move(5, 14);
  f[169] = circled(at('C'));
  f[170] = small(at('a'), 0.6, 10).add(strokes(0, "1,8 9,8"));
  f[171] = side_by_side(small(at('<'), 0.6, 3), small(at('<'), 0.6, 3), 3);
  f[172] = strokes(18, "2,10 16,10 16,5");
  f[173] = at('-');
  f[174] = circled(at('R'));
  f[175] = strokes(16, "2,22 14,22");
  f[176] = ring({5, 18}, 3, 10);
  f[177] = strokes(18, "9,6 9,20|2,13 16,13|2,2 16,2");
  f[178] = small(at('2'), 0.55, 10);
  f[179] = small(at('3'), 0.55, 10);
  f[180] = accent('\'').move(4, 17);
  f[180].advance = 8;
  f[181] = strokes(19, "4,14 4,-7|4,4 5,1 7,0 10,0 12,1 14,4|14,14 14,0");
  f[182] = strokes(17, "9,21 9,0|13,21 13,0|15,21 7,21 4,20 3,19 2,17 2,15 3,13 4,12 7,11 9,11");
  f[183] = Shape(at('.')).move(0, 8);
  f[184] = accent(',').move(4, 0);
  f[184].advance = 8;
  f[185] = small(at('1'), 0.55, 10);
  f[186] = small(at('o'), 0.6, 10).add(strokes(0, "1,8 9,8"));
  f[187] = side_by_side(small(at('>'), 0.6, 3), small(at('>'), 0.6, 3), 3);
  auto fraction = [&](char top, char bottom) {
    Shape s = small(at(top), 0.5, 11);
    s.add(small(at(bottom), 0.5, 0).move(11, 0));
    s.add(strokes(0, "3,0 19,21"));
    s.advance = 22;
    return s;
  };
  f[188] = fraction('1', '4');
  f[189] = fraction('1', '2');
  f[190] = fraction('3', '4');
  f[198] = strokes(23, "1,0 11,21 21,21|11,21 11,0 21,0|5,8 11,8|11,11 19,11");
  {
    double x0, y0, x1, y1;
    Shape d = at('D');
    d.extents(x0, y0, x1, y1);
    f[208] = d.add(strokes(0, std::to_string(x0 - 3) + ",10.5 " + std::to_string(x0 + 5) + ",10.5"));
  }
  f[215] = strokes(18, "3,3 15,15|15,3 3,15");
  f[216] = slashed(at('O'));
  f[222] = strokes(21, "4,21 4,0|4,16 13,16 16,15 17,14 18,12 18,9 17,7 16,6 13,5 4,5");
  f[223] = strokes(16, "3,0 3,16 4,19 6,21 9,21 11,20 12,18 12,16 10,13 7,12|7,12 10,11 12,9 13,6 12,3 10,1 8,0 6,0");
  f[230] = side_by_side(at('a'), at('e'), 4);
  {
    double x0, y0, x1, y1;
    Shape o = at('o');
    o.extents(x0, y0, x1, y1);
    f[240] = o.add(strokes(0, std::to_string(x1) + "," + std::to_string(y1 - 3) + " " + std::to_string(x1) + "," +
                                  std::to_string(y1 + 1) + " " + std::to_string(x0 + 2) + ",21|" +
                                  std::to_string(x0 + 2) + ",14 " + std::to_string(x1 + 1) + ",20"));
  }
  f[247] = strokes(18, "2,9 16,9").add(dot(9, 14)).add(dot(9, 4));
  f[248] = slashed(at('o'));
  {
    double x0, y0, x1, y1;
    Shape p = at('p');
    p.extents(x0, y0, x1, y1);
    f[254] = p.add(strokes(0, std::to_string(x0) + ",14 " + std::to_string(x0) + ",21"));
  }
  f[8364] = euro();
}

Face ascii_face(const std::vector<Shape>& glyphs) {
  Face f;
  for (int c = 32; c <= 126; ++c) f[c] = glyphs[c - 32];
  return f;
}

Face hershey_face(const std::string& dir, const std::string& file) {
  Face f = ascii_face(read_hershey(dir + "/" + file));
  add_latin1(f);
  return f;
}

// Greek capitals and small letters from a Hershey Greek file, whose letters
// A..X hold Alpha..Omega in alphabetical order.
void add_greek_unicode(Face& f, const std::vector<Shape>& greek) {
  for (int i = 0; i < 24; ++i) {
    const int capital = 0x391 + i + (i >= 17 ? 1 : 0);
    f[capital] = greek['A' - 32 + i];
    f[capital + 0x20] = greek['a' - 32 + i];
  }
  f[0x3C2] = f[0x3C3];  // final sigma
}

// The Cyrillic capitals and small letters (U+0410..U+044F, Ё U+0401 and
// ё U+0451) from the Hershey Cyrillic file, which holds them at the codes of
// a transliteration: kCyrillicSlots[i] is the file's code of U+0410 + i.
// Its capital Й is a plain И and its small э the capital Э, so Й is composed
// from И and a breve, э is Э shrunk to the height of the small letters, and Ё
// and ё are Е and е with a diaeresis.
constexpr char kCyrillicSlots[64] = {
    'A', 'B', 'V', 'G', 'D', '[', 'H', 'Z', 'I', 'I', 'K', 'L', 'M', 'N', 'O', 'P',  // А..П
    'R', 'S', 'T', 'Y', 'F', 'X', '`', 'J', 'Q', 'W', ']', '$', '_', 'C', 'U', '^',  // Р..Я
    'a', 'b', 'v', 'g', 'd', '{', 'h', 'z', 'i', 'e', 'k', 'l', 'm', 'n', 'o', 'p',  // а..п
    'r', 's', 't', 'y', 'f', 'x', '%', 'j', 'q', 'w', '|', '&', '~', 'c', 'u', '}',  // р..я
};

void add_cyrillic_unicode(Face& f, const std::vector<Shape>& cyrillic) {
  for (int i = 0; i < 64; ++i) f[0x410 + i] = cyrillic[kCyrillicSlots[i] - 32];
  f[0x419] = with_accent(f[0x418], 'u');
  f[0x44D] = small(f[0x42D], 14.0 / 21.0, 0);
  f[0x401] = with_accent(f[0x415], ':');
  f[0x451] = with_accent(f[0x435], ':');
}

// GD&T signs on the small letters, as tolerance texts in the gdt font use them.
void add_gdt_signs(Face& f) {
  const Face plain = f;
  auto circled_letter = [&](char c) {
    Shape s = circled(plain.at(c));
    s.scale(20.0 / 24.0, {0, 0});
    s.advance = 20;
    return s;
  };
  f['a'] = strokes(20, "18,0 2,0 14,12");
  f['b'] = strokes(20, "2,0 18,0|10,0 10,16");
  f['c'] = strokes(20, "1,3 13,3 19,11 7,11 1,3");
  Shape profile;
  profile.arcs.push_back(ArcF{{10, 3}, {18, 3}, {2, 3}});
  f['d'] = Shape(profile).add(strokes(0, "2,3 18,3"));
  f['d'].advance = 20;
  f['e'] = ring({10, 8}, 8, 20);
  f['f'] = strokes(20, "2,0 10,16|10,0 18,16");
  f['g'] = ring({10, 8}, 6, 20).add(strokes(0, "1,0 7,16|13,0 19,16"));
  f['h'] = strokes(20, "3,2 15,14|15,14 10,13|15,14 14,9");
  f['i'] = strokes(20, "1,8 19,8|5,4 15,4|5,12 15,12");
  f['j'] = ring({10, 8}, 6, 20).add(strokes(0, "10,-1 10,17|1,8 19,8"));
  f['k'] = profile;
  f['k'].advance = 20;
  f['l'] = circled_letter('L');
  f['m'] = circled_letter('M');
  f['n'] = ring({10, 8}, 6, 20).add(strokes(0, "3,0 17,16"));
  f['o'] = strokes(20, "3,1 17,1 17,15 3,15 3,1");
  f['p'] = circled_letter('P');
  f['r'] = ring({10, 8}, 8, 20).add(ring({10, 8}, 4));
  f['s'] = circled_letter('S');
  f['t'] = strokes(22, "2,2 14,14|14,14 9,13|14,14 13,9|8,2 20,14|20,14 15,13|20,14 19,9");
  f['u'] = strokes(20, "1,8 19,8");
  f['v'] = strokes(20, "2,14 2,4 18,4 18,14");
  f['w'] = strokes(20, "2,14 10,2 18,14");
  f['x'] = strokes(20, "10,16 10,2|6,6 10,2 14,6|5,2 15,2");
  f['y'] = strokes(20, "1,4 19,8 1,12");
  f['z'] = strokes(20, "1,2 19,2 19,12 1,2");
}

// Signs of symbol texts at the codes 94..122, from the Hershey sign files.
void add_symbol_signs(Face& f, const std::vector<Shape>& symbols, const std::vector<Shape>& markers) {
  for (int c = 94; c <= 122; ++c) {
    const Shape& s = symbols[c - 32];
    f[c] = s.empty() ? markers[(c - 94) % markers.size()] : s;
  }
}

// Every glyph centred in a cell of the widest advance.
void fix_advance(Face& f) {
  double widest = 0;
  for (const auto& [c, s] : f) widest = std::max(widest, s.advance);
  for (auto& [c, s] : f) {
    s.move((widest - s.advance) / 2, 0);
    s.advance = widest;
  }
}

// The font of a face. Stroke points lie at most 0.99 font units left of the
// character's origin (the font files cannot go further); a glyph whose ink
// reaches further left, as some italic and script letters do, is moved right.
Font font_of(const Face& f) {
  Font font;
  font.units = 22;
  for (auto [c, s] : f) {
    double x0, y0, x1, y1;
    s.extents(x0, y0, x1, y1);
    if (x0 < -0.99) s.move(-0.99 - x0, 0);
    font.glyphs[c] = to_glyph(s);
  }
  return font;
}

// The shapes of complex line types, at the characters 32..36 that the
// reader gives a drawing's line-type shapes 130..134. One font unit is one
// shape unit (the font's capital is 1 unit high), so an element's scale is
// the size of a unit; each shape starts at its origin on the line.
//   32 track tick: a stroke 2 units long across the line;
//   33 zigzag: up 1 and down 1 over 2 units along the line;
//   34 box: a 2 x 2 square standing on its left side's middle;
//   35 circle: diameter 2, its left end at the origin;
//   36 batting: a loop of radius 2 above the line, its feet 2 units apart
//      (the turned copy of the next element closes the curve below).
// Stroke points cannot lie more than 0.99 units left of the origin (the file
// keeps them at most 0.99 to the left): the batting loop's left foot
// stands at -0.99 instead of -1, where its arc ends.
Font line_type_shapes() {
  Face f;
  f[32] = strokes(0, "0,-1 0,1");
  f[33] = strokes(2, "0,0 1,1 2,0");
  f[34] = strokes(2, "0,0 0,1 2,1 2,-1 0,-1 0,0");
  f[35] = ring({1, 0}, 1, 2);
  Shape bat = strokes(2, "0,0 -0.99,2|3,2 2,0");
  bat.arcs.push_back(ArcF{{1, 2}, {3, 2}, {-1, 2}});
  f[36] = bat;
  Font font;
  font.units = 2;
  for (const auto& [c, s] : f) font.glyphs[c] = to_glyph(s);
  return font;
}

}  // namespace

std::vector<NamedFont> build_font_set(const std::string& dir) {
  const Face simplex = hershey_face(dir, "rowmans.jhf");
  const Face duplex = hershey_face(dir, "rowmand.jhf");
  const std::vector<Shape> greek = read_hershey(dir + "/greeks.jhf");

  std::vector<NamedFont> set;
  auto add = [&](const std::string& name, const Face& f) { set.push_back({name + ".SYM", font_of(f)}); };

  Face uf = simplex;
  add_greek_unicode(uf, greek);
  add_cyrillic_unicode(uf, read_hershey(dir + "/cyrillic.jhf"));
  add("SIMPLEX_UF", uf);
  for (const char* name : {"SIMPLEX", "ROMANS", "ISOCP", "TXT"}) add(name, simplex);
  Face mono = simplex;
  fix_advance(mono);
  add("MONOTXT", mono);
  add("ROMANC", duplex);
  add("COMPLEX", duplex);
  add("ROMANT", hershey_face(dir, "rowmant.jhf"));
  add("ITALIC", hershey_face(dir, "timesi.jhf"));
  add("ITALICT", hershey_face(dir, "timesib.jhf"));
  add("SCRIPTS", hershey_face(dir, "scripts.jhf"));
  add("SCRIPTC", hershey_face(dir, "scriptc.jhf"));
  Face gdt = simplex;
  add_gdt_signs(gdt);
  add("GDT", gdt);
  Face as_sym = simplex;
  add_symbol_signs(as_sym, read_hershey(dir + "/symbolic.jhf"), read_hershey(dir + "/markers.jhf"));
  add("AS_SYM", as_sym);
  Face greeks = simplex;
  for (int c = 'A'; c <= 'Z'; ++c) greeks[c] = greek[c - 32];
  for (int c = 'a'; c <= 'z'; ++c) greeks[c] = greek[c - 32];
  add("GREEKS", greeks);
  add("TECHNO_M_UF", hershey_face(dir, "futuram.jhf"));
  set.push_back({"LTYPESHP.SYM", line_type_shapes()});
  return set;
}

}  // namespace symfont
