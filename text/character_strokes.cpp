#include "text/character_strokes.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "database/local_frames.h"
#include "geometry/view_matrices.h"
#include "graphics/device_entries.h"
#include "graphics/direct_draws.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "runtime/clip.h"
#include "text/character_arcs.h"
#include "text/font_store.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/line_weights.h"
#include "text/text_state.h"
#include "text/text_widths.h"
#include "text/upcalls.h"

XjClipBlock XJCLIP;

namespace {

// Crossings of one stroke with the clip polygon that DRWLNS takes.
constexpr int32_t kClipCrossings = 400;
constexpr double kBoldWeight = static_cast<double>(0.65f);
constexpr int32_t kCharacterArcSegments = 32;

// X codes of stroke entries: kinds 0 and 2 in one 16-bit half, kind 3 as a
// full word.
constexpr int32_t kNoPoint = 6400;
constexpr int32_t kDrawShifted = 12800;
constexpr int32_t kMoveShifted = 19200;
constexpr int32_t kPairNoPoint = 16777216;
constexpr int32_t kArcMarkerY = 2000;

// The end point of the arc drawn last (hundredths, offsets added), kept
// across characters and texts: an arc that starts there runs on forwards.
int32_t g_previous_arc_end[2] = {0, 0};

// The stroke entry e of the loaded font; false when it would lie beyond the
// stroke area's storage (a walk then ends).
bool read_entry(int32_t e, int32_t& x, int32_t& y, int32_t kind = XJCMS1.font_file_kind) {
  const int64_t last = kind == 3 ? 2 * static_cast<int64_t>(e) : e;
  if (e < 1 || last > kMaxStrokeWords + 8) return false;
  if (kind == 3) {
    x = XJCMS1.strokes[2 * e - 2];
    y = XJCMS1.strokes[2 * e - 1];
  } else {
    const int32_t w = XJCMS1.strokes[e - 1];
    x = static_cast<int16_t>(static_cast<uint32_t>(w) & 0xFFFFu);
    y = static_cast<int16_t>(static_cast<uint32_t>(w) >> 16);
  }
  return true;
}

// The stroke pointer of character k as an entry number; 0 when it has none.
int32_t first_entry(int32_t k) {
  const int32_t pointer = XJCMS1.font_file_kind == 0
                              ? static_cast<int16_t>(static_cast<uint32_t>(XJCMS1.pointer_word(k)) & 0xFFFFu)
                              : XJCMS1.pointer(k);
  if (pointer == 0) return 0;
  const int32_t entry = pointer - XJCMS1.char_count;
  return entry < 1 ? 0 : entry;
}

// A point of the character (hundredths from the origin, offsets added) in
// drawing units.
void place(int32_t px, int32_t py, double ox, double oy, int32_t transform, double& x, double& y) {
  x = px * XJCMS.x_step;
  y = py * XJCMS.y_step;
  if (transform == 1) SYMTRA(x, y, x, y);
  x += ox;
  y += oy;
}

// Decodes a stroke entry's x code: 1 pen down, 0 pen up, -1 no point (the
// arc marker set by (6400, 2000)).
int32_t decode(int32_t& x, int32_t y, int32_t& marker, int32_t kind = XJCMS1.font_file_kind) {
  if (kind == 3) {
    if (x == kPairNoPoint) {
      if (y == kArcMarkerY) marker = 1;
      return -1;
    }
    if (x > kPairNoPoint) {
      x -= kPairNoPoint;
      return 0;
    }
    return 1;
  }
  if (x == kNoPoint) {
    if (y == kArcMarkerY) marker = 1;
    return -1;
  }
  if (x < kNoPoint) return 1;
  if (x < kDrawShifted) {
    x -= kNoPoint;
    return 0;
  }
  if (x < kMoveShifted) {
    x -= 6600;
    return 1;
  }
  x -= 13000;
  return 0;
}

// DRAWAS of a stroke's end where the state that begin_direct_draws() took
// holds and a plan view with no capture makes DRAWA0 no more than DRAWA of
// the point's place in the drawing: the same pixels and pens, without the
// view's transform and clip of each end.
void draw_stroke_direct(double x, double y, double z) {
  SYMGLO(x, y, z);
  direct_draw(x, y);
  XJGSCA.XPEN3 = x;
  XJGSCA.YPEN3 = y;
  XJGSCA.ZPEN3 = z;
}

// How the symbol frame maps a character's points: not at all, by adding its
// shift, or by its full sums.
enum SymbolFrameKind { kNoSymbolFrame, kShiftingSymbolFrame, kFullSymbolFrame };

// How the points of one character reach the pixels where its strokes go
// straight to them: place(), SYMGLO and the view's mapping of a
// DirectPixelRun, with the same sums in the same order, the values of the
// text state, the symbol frame and the view taken once for the character.
class CharacterMapping {
 public:
  // frame: how the symbol frame maps the points of the run's characters
  // (see frame_only_shifts()), -1 when not yet known.
  CharacterMapping(const DirectPixelRun& run, double x, double y, double z, int32_t transform, int32_t& frame)
      : step_{XJCMS.x_step, XJCMS.y_step},
        origin_{x, y},
        view_origin_{run.x0, run.y0},
        view_scale_{run.sx, run.sy},
        obliquing_(XJCMS.obliquing),
        cosine_(XJCMS.cosine),
        sine_(XJCMS.sine),
        transform_(transform == 1),
        unturned_(XJCMS.not_rotated == 1) {
    if (frame < 0)
      frame = XJLOCA.symbol_in_use == 0 ? kNoSymbolFrame
                                        : (frame_only_shifts() ? kShiftingSymbolFrame : kFullSymbolFrame);
    frame_ = static_cast<SymbolFrameKind>(frame);
    // Each point finite: the factors are (see frame_only_shifts()), and the
    // origin within 1e50 as well.
    if (frame_ == kShiftingSymbolFrame &&
        !(std::fabs(x) <= kLargest && std::fabs(y) <= kLargest && std::fabs(z) <= kLargest))
      frame_ = kFullSymbolFrame;
    if (frame_ == kShiftingSymbolFrame) {
      const double* t = XJLOCA.symbol_frame;
      shift_ = DoublePair{t[3], t[7]};
      shift_z_ = t[11];
    }
    // Unturned in no frame or one that only shifts, each coordinate of a
    // point comes out of place(), to_drawing() and view() as
    // ((p * step + origin) + shift - view origin) * scale, p a 32-bit code:
    // within (2^31 |step| + |origin| + |shift| + |view origin|) |scale| but
    // for the rounding of five operations. Twice that below 5e8 keeps every
    // point within 1e9 (NaNs and infinities fail the test).
    if (!transform_ && frame_ != kFullSymbolFrame) {
      const double reach = 4294967296.0;
      const double bx = (reach * std::fabs(step_[0]) + std::fabs(origin_[0]) + std::fabs(shift_[0]) +
                         std::fabs(view_origin_[0])) * std::fabs(view_scale_[0]);
      const double by = (reach * std::fabs(step_[1]) + std::fabs(origin_[1]) + std::fabs(shift_[1]) +
                         std::fabs(view_origin_[1])) * std::fabs(view_scale_[1]);
      near_ = bx < 5.0e8 && by < 5.0e8;
    }
  }

  SymbolFrameKind frame() const { return frame_; }
  bool transform() const { return transform_; }
  // Every point of the character maps within 1e9 pixels of the view's
  // origin: pixel<true>() serves (only unturned, in no frame or a shifting
  // one).
  bool near() const { return near_; }

  // place() of the character's point (px, py), in hundredths; Transform:
  // transform().
  template <bool Transform>
  DoublePair place(int32_t px, int32_t py) const {
    DoublePair p = DoublePair{double(px), double(py)} * step_;
    if constexpr (Transform) {
      const double sheared = p[0] + obliquing_ * p[1], up = p[1];
      p = unturned_ ? DoublePair{sheared, up}
                    : DoublePair{cosine_ * sheared - sine_ * up, sine_ * sheared + cosine_ * up};
    }
    return p + origin_;
  }
  // SYMGLO of (p, z): x and y; z() gives the third. Frame: frame().
  template <int Frame>
  DoublePair to_drawing(DoublePair p, double z) const {
    if constexpr (Frame == kNoSymbolFrame) {
      return p;
    } else if constexpr (Frame == kShiftingSymbolFrame) {
      return p + shift_;
    } else {
      const double* t = XJLOCA.symbol_frame;
      return DoublePair{t[0], t[4]} * p[0] + DoublePair{t[1], t[5]} * p[1] + DoublePair{t[2], t[6]} * z +
             DoublePair{t[3], t[7]};
    }
  }
  template <int Frame>
  double z(DoublePair p, double z) const {
    if constexpr (Frame == kNoSymbolFrame) {
      return z;
    } else if constexpr (Frame == kShiftingSymbolFrame) {
      return z + shift_z_;
    } else {
      const double* t = XJLOCA.symbol_frame;
      return t[8] * p[0] + t[9] * p[1] + t[10] * z + t[11];
    }
  }
  // The pixel of a point in the drawing, as direct_draw() maps it; Near:
  // near() holds, so that the view position needs no test for far points.
  template <bool Near = false>
  void pixel(DoublePair g, int32_t& ix, int32_t& iy) const {
    if constexpr (Near) {
      const IntPair p = round_near_pixel_pair(view(g));
      ix = p[0];
      iy = p[1];
    } else {
      round_pixel_pair(view(g), ix, iy);
    }
  }
  // The point in view pixels before rounding, as ZCNXY1 maps it unturned.
  DoublePair view(DoublePair g) const { return (g - view_origin_) * view_scale_; }

 private:
  static constexpr double kLargest = 1.0e50;

  // Whether the symbol frame is the unit matrix with a shift that is finite
  // and not -0, and the text's factors (steps, obliquing, cosine and sine)
  // are within 1e50, so that every point of a character whose origin is
  // within 1e50 too comes out of place() finite (its codes are 32-bit
  // integers). Each coordinate v of such a point comes out of its row as
  // ((v + 0*a) + 0*b) + t: the products are zeros, which change v only when
  // v is itself a zero, and the shift's addition then makes that the same
  // value as v + t.
  bool frame_only_shifts() const {
    const double* t = XJLOCA.symbol_frame;
    for (int32_t row = 0; row < 3; ++row) {
      for (int32_t col = 0; col < 3; ++col)
        if (t[4 * row + col] != (row == col ? 1.0 : 0.0)) return false;
      const double shift = t[4 * row + 3];
      if (!std::isfinite(shift) || (shift == 0.0 && std::signbit(shift))) return false;
    }
    for (double v : {step_[0], step_[1], obliquing_, cosine_, sine_})
      if (!(std::fabs(v) <= kLargest)) return false;
    return true;
  }

  DoublePair step_, origin_, view_origin_, view_scale_, shift_ = {0.0, 0.0};
  double obliquing_, cosine_, sine_, shift_z_ = 0.0;
  bool transform_, unturned_, near_ = false;
  SymbolFrameKind frame_ = kNoSymbolFrame;
};

// The draws of one character in the state of a DirectPixelRun: each
// stroke's end is mapped as direct_draw() maps it and its line gathered;
// the gathered lines go to the device in one call before the pen moves, an
// arc is drawn, or the character ends. A draw to the pixel the run's last
// line has just ended on only moves the pen (its line would set that one
// pixel again in the same colour, see direct_draw_points()). The pen's
// place is written back whenever another drawer may read it. A move does
// what MOVEAS does in this state (a plan view with no export, capture or
// display list): the point becomes the pen's, in the drawing and as the
// view maps it, and the polyline buffer moves to that pixel. Where that
// buffer is known to be empty, only the character's last move needs to
// move it: each move before it would only hold its point in the buffer (a
// buffer of at most one point draws nothing) for the next move to replace,
// and the strokes between do not go through the buffer.
//
// Where the engine clips each draw (clipped: the view window with clipping
// left to the engine), a draw maps the pen's place and its end to view
// pixels, clips the segment and draws what is left, leaving the pen's pixel
// where it was. A segment whose ends both lie in the clip rectangle is left
// as it is: its line is gathered as above, from the pixel of the pen's
// place; any other goes through the kernel's own draw.
template <int Frame, bool Clipped, bool Near>
class StrokePixels {
 public:
  static constexpr int32_t kPending = 64;

  // pending: room for kPending lines, kept outside this object (its address
  // goes to the device) so that the pen's pixel and the flags below stay in
  // registers along the walk.
  StrokePixels(const DirectPixelRun& run, const CharacterMapping& map, double z, bool polyline_empty,
               IntPair* pending)
      : map_(map),
        z_(z),
        pending_(pending),
        from_x_(run.px),
        from_y_(run.py),
        pen_x_(run.px),
        pen_y_(run.py),
        polyline_empty_(polyline_empty) {
    if constexpr (Clipped) from_pen_place();
  }

  // DRAWAS of the character's point p (inline in the character's walk, as
  // the move: the walk calls them for every point).
  [[gnu::always_inline]] void draw(DoublePair p) {
    const DoublePair g = map_.template to_drawing<Frame>(p, z_);
    int32_t ix = 0, iy = 0;
    if constexpr (Clipped) {
      const DoublePair uv = map_.view(g);
      if (!pen_inside_ || !clip_rect_holds(uv[0], uv[1])) {
        draw_clipped(p, g);
        return;
      }
      round_pixel_pair(uv, ix, iy);
    } else {
      map_.template pixel<Near>(g, ix, iy);
    }
    last_ = p;
    unwritten_ = true;
    if (after_draw_ && ix == pen_x_ && iy == pen_y_) return;
    if (count_ == kPending) send();
    pending_[count_++] = IntPair{ix, iy};
    pen_x_ = ix;
    pen_y_ = iy;
    after_draw_ = true;
  }

  // MOVEAS of the character's point p; last: the character's end step.
  [[gnu::always_inline]] void move(DoublePair p, bool last = false) {
    send();
    const DoublePair g = map_.template to_drawing<Frame>(p, z_);
    XJGSCA.XPEN3 = g[0];
    XJGSCA.YPEN3 = g[1];
    XJGSCA.ZPEN3 = map_.template z<Frame>(p, z_);
    map_.template pixel<Near>(g, XJGSCA.IXPEN, XJGSCA.IYPEN);
    if (last || !polyline_empty_) polyline_move(XJGSCA.IXPEN, XJGSCA.IYPEN);
    XJGSCA.XPEN = g[0];
    XJGSCA.YPEN = g[1];
    taken_from_pen();
  }

  // Sends the gathered lines and writes the pen back, before another drawer
  // takes the pen; taken_from_pen() after it.
  void hand_over() {
    send();
    if (!unwritten_) return;
    const DoublePair g = map_.template to_drawing<Frame>(last_, z_);
    if constexpr (Clipped) {
      XJGSCA.XPEN = g[0];
      XJGSCA.YPEN = g[1];
    } else {
      DirectPixelRun::end(pen_x_, pen_y_, g[0], g[1]);
    }
    XJGSCA.XPEN3 = g[0];
    XJGSCA.YPEN3 = g[1];
    XJGSCA.ZPEN3 = map_.template z<Frame>(last_, z_);
    unwritten_ = false;
  }

  // The pen where another drawer left it (its draws may have gone through
  // the polyline buffer), or a move.
  void taken_from_drawer() {
    polyline_empty_ = false;
    taken_from_pen();
  }
  void taken_from_pen() {
    if constexpr (Clipped) {
      from_pen_place();
    } else {
      from_x_ = pen_x_ = XJGSCA.IXPEN;
      from_y_ = pen_y_ = XJGSCA.IYPEN;
    }
    after_draw_ = false;
    unwritten_ = false;
  }

 private:
  // Where the engine clips: the next line starts at the pixel of the pen's
  // place, if that lies in the clip rectangle.
  [[gnu::noinline]] void from_pen_place() {
    const DoublePair uv = map_.view(DoublePair{XJGSCA.XPEN, XJGSCA.YPEN});
    pen_inside_ = clip_rect_holds(uv[0], uv[1]);
    round_pixel_pair(uv, pen_x_, pen_y_);
    from_x_ = pen_x_;
    from_y_ = pen_y_;
  }

  // The kernel's clipped draw of the segment from the pen's place to g (the
  // character's point p), after the gathered lines.
  [[gnu::noinline]] void draw_clipped(DoublePair p, DoublePair g) {
    hand_over();
    direct_draw(g[0], g[1]);
    XJGSCA.XPEN3 = g[0];
    XJGSCA.YPEN3 = g[1];
    XJGSCA.ZPEN3 = map_.template z<Frame>(p, z_);
    taken_from_pen();
  }

  void send() {
    if (count_ == 0) return;
    direct_lines(from_x_, from_y_, pending_, count_);
    count_ = 0;
    from_x_ = pen_x_;
    from_y_ = pen_y_;
  }

  const CharacterMapping& map_;
  const double z_;
  IntPair* const pending_;
  int32_t count_ = 0;
  int32_t from_x_, from_y_;  // the pixel the first gathered line starts from
  int32_t pen_x_, pen_y_;    // the pen's pixel after the gathered lines
  bool after_draw_ = false;  // the run's last step drew a line to the pen's pixel
  bool unwritten_ = false;   // the pen's place (at last_) is not yet in XJGSCA
  bool polyline_empty_;      // the device's polyline buffer holds no point
  bool pen_inside_ = true;   // Clipped: the pen's place lies in the clip rectangle
  DoublePair last_ = {0.0, 0.0};
};

// SYMDR1's walk of the character's entries and its end step where the
// character's strokes go straight to the pixels: the same points in the
// same order, an arc entry drawn by the arc drawer with the pen handed over.
// True when no arc was drawn: nothing but the character's own draws and
// moves reached the device. Clipped: chars.clipped; Pairs: the font's
// entries are pairs of words (kind 3), else two 16-bit halves of a word;
// Near: map.near() (not where the engine clips).
template <int Frame, bool Transform, bool Clipped, bool Pairs, bool Near = false>
bool walk_character(const CharacterMapping& map, CharacterRun& chars, int32_t x_offset, int32_t y_offset,
                    int32_t advance, double& x, double& y, double& z, int32_t& transform) {
  constexpr int32_t kind = Pairs ? 3 : 0;
  // The last entry read_entry() reads: one past it ends the walk as a
  // missing entry does.
  constexpr int32_t kLastEntry = Pairs ? (kMaxStrokeWords + 8) / 2 : kMaxStrokeWords + 8;
  IntPair pending[StrokePixels<Frame, Clipped, Near>::kPending];
  // The character before in the run emptied the buffer at its end.
  StrokePixels<Frame, Clipped, Near> pixels(chars.run, map, z, chars.holds, pending);
  double previous_x = -9999.0, previous_y = 0.0;
  int32_t marker = 0;
  bool own_draws_only = true;
  // The walk's entry number held here (the pixels the walk writes could
  // otherwise be the store's words to the compiler, read again at every
  // entry); the arc drawer takes the number from the store.
  int32_t pointer = XJCMS1.work_pointer;
  const int32_t* const words = XJCMS1.strokes;
  if (pointer >= 1) {
    while (pointer <= kLastEntry) {
      int32_t ex, ey;
      if constexpr (Pairs) {
        ex = words[2 * pointer - 2];
        ey = words[2 * pointer - 1];
      } else {
        const uint32_t w = static_cast<uint32_t>(words[pointer - 1]);
        ex = static_cast<int16_t>(w & 0xFFFFu);
        ey = static_cast<int16_t>(w >> 16);
      }
      if (ex == 0) break;
      ++pointer;
      if (ex < 0 || marker == 1) [[unlikely]] {
        // The arc drawer takes its values by reference: copies, so that the
        // walk's own stay in registers.
        int32_t segments = kCharacterArcSegments, mode = kCircularArcs, arc_x = ex, arc_y = ey, arc_marker = marker;
        pixels.hand_over();
        XJCMS1.work_pointer = pointer;
        DRAW_SYM_ARC(arc_x, arc_y, arc_marker, x_offset, y_offset, x, y, z, transform, previous_x, previous_y,
                     segments, mode);
        marker = arc_marker;
        pointer = XJCMS1.work_pointer;
        pixels.taken_from_drawer();
        own_draws_only = false;
        continue;
      }
      const int32_t pen = decode(ex, ey, marker, kind);
      if (pen < 0) continue;
      const DoublePair p = map.place<Transform>(ex + x_offset, ey + y_offset);
      if (pen == 0)
        pixels.move(p);
      else
        pixels.draw(p);
    }
  }
  XJCMS1.work_pointer = pointer;
  // The end step: pen up to the advance on the baseline, the next origin.
  const DoublePair next = map.place<Transform>(advance + x_offset, 0);
  pixels.move(next, true);
  x = next[0];
  y = next[1];
  flush_polyline();
  return own_draws_only;
}

// walk_character() in the character's mapping.
bool draw_character_pixels(CharacterRun& chars, int32_t x_offset, int32_t y_offset, int32_t advance, double& x,
                           double& y, double& z, int32_t& transform) {
  const CharacterMapping map(chars.run, x, y, z, transform, chars.frame);
  auto walk = [&](auto frame, auto turned) {
    constexpr int kFrame = decltype(frame)::value;
    constexpr bool kTurned = decltype(turned)::value;
    const bool pairs = XJCMS1.font_file_kind == 3;
    if (chars.clipped)
      return pairs ? walk_character<kFrame, kTurned, true, true>(map, chars, x_offset, y_offset, advance, x, y, z,
                                                                 transform)
                   : walk_character<kFrame, kTurned, true, false>(map, chars, x_offset, y_offset, advance, x, y, z,
                                                                  transform);
    if constexpr (kFrame != kFullSymbolFrame && !kTurned) {
      if (map.near())
        return pairs ? walk_character<kFrame, false, false, true, true>(map, chars, x_offset, y_offset, advance, x,
                                                                        y, z, transform)
                     : walk_character<kFrame, false, false, false, true>(map, chars, x_offset, y_offset, advance, x,
                                                                         y, z, transform);
    }
    return pairs ? walk_character<kFrame, kTurned, false, true>(map, chars, x_offset, y_offset, advance, x, y, z,
                                                                transform)
                 : walk_character<kFrame, kTurned, false, false>(map, chars, x_offset, y_offset, advance, x, y, z,
                                                                 transform);
  };
  using Plain = std::false_type;
  using Turned = std::true_type;
  switch (map.frame()) {
    case kNoSymbolFrame:
      return map.transform() ? walk(std::integral_constant<int, kNoSymbolFrame>(), Turned())
                             : walk(std::integral_constant<int, kNoSymbolFrame>(), Plain());
    case kShiftingSymbolFrame:
      return map.transform() ? walk(std::integral_constant<int, kShiftingSymbolFrame>(), Turned())
                             : walk(std::integral_constant<int, kShiftingSymbolFrame>(), Plain());
    default:
      return map.transform() ? walk(std::integral_constant<int, kFullSymbolFrame>(), Turned())
                             : walk(std::integral_constant<int, kFullSymbolFrame>(), Plain());
  }
}

}  // namespace

void MOVEAS(double& x, double& y, double& z) {
  double a = x, b = y, c = z;
  SYMGLO(a, b, c);
  MOVEA3(a, b, c);
}

void DRAWAS(double& x, double& y, double& z) {
  double a = x, b = y, c = z;
  SYMGLO(a, b, c);
  DRAWA0(a, b, c);
}

void LINSTS(double& x, double& y, double& z) {
  double a = x, b = y, c = z;
  SYMGLO(a, b, c);
  LINST3(a, b, c);
}

void DRAWL3_S(double& x, double& y, double& z) {
  double a = x, b = y, c = z;
  SYMGLO(a, b, c);
  double flat = 0.0;
  DRAWL3(a, b, flat);
}

void SYMCLI(int32_t& vertices) {
  // The polygon lies in the shared point buffer: never more vertices than it holds.
  XJCLIP.vertices = vertices < 0 ? 0 : (vertices > kSharedPointEntries ? kSharedPointEntries : vertices);
  if (vertices != 0) XJCLIP.margin = 0.5 * display_scale_unit() * arc_coarseness();
}

void CHECK_BOLD(int32_t& bold) { bold = XJLWID.weight(XJCML.pen_width_index) > kBoldWeight ? 1 : 0; }

void DRWLNS(double& x1, double& y1, double& x2, double& y2, int32_t& new_line) {
  double zero = 0.0;
  if (XJCLIP.vertices == 0) {
    if (new_line == 1) LINSTS(x1, y1, zero);
    if (XJCMS.draw_option != 0)
      DRAWAS(x2, y2, zero);
    else
      DRAWL3_S(x2, y2, zero);
    return;
  }
  double ends[2 * (kClipCrossings + 1)];
  int32_t count = 0;
  if (std::fabs(y1 - y2) + std::fabs(x1 - x2) > XJCLIP.margin) {
    int32_t capacity = kClipCrossings;
    INTSC0(XJCLIP.vertices, shared_point_buffer(), x1, y1, x2, y2, ends, capacity, count);
    if (count < 0 || count > kClipCrossings) count = 0;
  }
  ends[2 * count] = x2;
  ends[2 * count + 1] = y2;
  ++count;
  new_line = 1;
  double sx = x1, sy = y1;
  for (int32_t i = 0; i < count; ++i) {
    double ex = ends[2 * i], ey = ends[2 * i + 1];
    double mx = 0.5 * (sx + ex), my = 0.5 * (sy + ey);
    int32_t crossings = 0;
    if (PTIN(XJCLIP.vertices, mx, my, crossings) == 1) {
      if (new_line == 1) {
        LINSTS(sx, sy, zero);
        new_line = 0;
      }
      DRAWL3_S(ex, ey, zero);
    } else {
      new_line = 1;
    }
    sx = ex;
    sy = ey;
  }
}

void DRAW_SYM_ARC(int32_t& x_code, int32_t& y, int32_t& marker, int32_t& x_offset, int32_t& y_offset, double& x,
                  double& ys, double& z, int32_t& transform, double& previous_x, double& previous_y,
                  int32_t& segments, int32_t& mode) {
  int32_t xs[4] = {}, yv[4] = {};
  if (marker == 1) {
    xs[0] = x_code;
    yv[0] = y;
    marker = 0;
  } else {
    xs[0] = std::abs(x_code);
    yv[0] = std::abs(y);
  }
  int32_t& pointer = XJCMS1.work_pointer;
  if (!read_entry(pointer, xs[1], yv[1]) || !read_entry(pointer + 1, xs[2], yv[2])) return;
  pointer += 2;
  const int32_t points = mode == kCircularArcs ? 3 : 4;
  for (int32_t i = 0; i < points; ++i) {
    xs[i] += x_offset;
    yv[i] += y_offset;
  }
  double x_step = XJCMS.x_step, y_step = XJCMS.y_step;
  SYMCIR(g_previous_arc_end[0], g_previous_arc_end[1], xs, yv, x, ys, z, x_step, y_step, transform, segments,
         mode);
  g_previous_arc_end[0] = xs[2];
  g_previous_arc_end[1] = yv[2];
  place(xs[2], yv[2], x, ys, transform, previous_x, previous_y);
  MOVEAS(previous_x, previous_y, z);
}

void SYMDR1(int32_t& k, double& x, double& y, double& z, int32_t& transform) {
  CharacterRun alone;
  draw_text_character(k, x, y, z, transform, alone);
}

void draw_text_character(int32_t& k, double& x, double& y, double& z, int32_t& transform, CharacterRun& chars) {
  // The drawing loop substitutes or skips what a font cannot hold; an index
  // outside the store is never read.
  if (k < 1 || k > kMaxFontChars) return;
  int32_t x_offset = 0, y_offset = 0, advance = 0;
  if (XJCMS1.width(k) == 0) {
    x_offset = y_offset = -100;
    advance = 100 * XJCMS.font_units;
  } else {
    SYMRF1(k, x_offset, y_offset);
    advance = XJCMS1.width(k) - 200 - x_offset;
  }
  double previous_x = -9999.0, previous_y = 0.0;
  double X = x, Y = y;
  int32_t marker = 0;
  int32_t& pointer = XJCMS1.work_pointer;
  pointer = first_entry(k);
  bool more = pointer > 0;
  // The character's strokes are drawn in one state: taken once (or kept
  // from the character before), the draws of a plan view go straight to the
  // device (an arc of the font takes the state again, the same state).
  const DragCapture& captured = drag_capture();
  const bool direct = more && XJCLIP.vertices == 0 && XJM11.view_mode == 0 && captured.on == 0 &&
                      captured.count < 0 && (chars.holds || begin_direct_draws() != 0);
  bool fused = direct && chars.holds;
  if (direct && !chars.holds) {
    if (chars.run.begin()) {
      chars.clipped = false;
      fused = true;
    } else if (begin_clipped_pixel_run(chars.run)) {
      chars.clipped = true;
      fused = true;
    }
  }
  if (fused) {
    if (!chars.holds) chars.frame = -1;
    chars.run.px = XJGSCA.IXPEN;
    chars.run.py = XJGSCA.IYPEN;
    chars.holds = draw_character_pixels(chars, x_offset, y_offset, advance, x, y, z, transform);
    return;
  }
  // A character without strokes only moves the pen, which leaves the state
  // as it was; strokes drawn otherwise may change it.
  if (more) chars.holds = false;
  while (more) {
    int32_t segments = kCharacterArcSegments, mode = kCircularArcs;
    int32_t ex = 0, ey = 0;
    if (!read_entry(pointer, ex, ey) || ex == 0) break;
    ++pointer;
    if (ex < 0 || marker == 1) {
      DRAW_SYM_ARC(ex, ey, marker, x_offset, y_offset, x, y, z, transform, previous_x, previous_y, segments, mode);
      continue;
    }
    const int32_t pen = decode(ex, ey, marker);
    if (pen < 0) continue;
    place(ex + x_offset, ey + y_offset, x, y, transform, X, Y);
    if (pen == 0) {
      MOVEAS(X, Y, z);
    } else if (direct) {
      draw_stroke_direct(X, Y, z);
    } else if (XJCLIP.vertices == 0) {
      DRAWAS(X, Y, z);
    } else {
      int32_t new_line = 1;
      DRWLNS(previous_x, previous_y, X, Y, new_line);
    }
    previous_x = X;
    previous_y = Y;
  }
  // The end step: pen up to the advance on the baseline, the next origin.
  place(advance + x_offset, 0, x, y, transform, X, Y);
  MOVEAS(X, Y, z);
  x = X;
  y = Y;
  flush_polyline();
}
