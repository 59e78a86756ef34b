// Multi-line text layout: each parsed paragraph cut into runs of one font,
// height and colour, measured by the engine, broken into lines at word ends
// against the reference width; the lines stacked with the line spacing, the
// block placed at its attachment point and each run placed in its line.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "dwgread/entity_props.h"
#include "dwgread/multiline_text.h"
#include "dwgread/shx_metrics.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"
#include "dwgread/upcalls.h"
#include "runtime/string_slots.h"

namespace {

constexpr int32_t kNoChangeEnd = 100000;
constexpr size_t kSegmentLimit = 255;
constexpr char kLayoutEsc = 27;
constexpr int32_t kShxTxt = 1, kShxMonotxt = 7, kShxAsSym = 13;

// The value in force at pos in a change list, and where it ends.
template <typename T>
T value_at(const std::vector<std::pair<int32_t, T>>& changes, int32_t pos, int32_t& end) {
  size_t k = 0;
  for (size_t i = 0; i < changes.size(); ++i)
    if (changes[i].first <= pos) k = i;
  end = kNoChangeEnd;
  for (size_t i = k + 1; i < changes.size(); ++i)
    if (changes[i].first > pos) {
      end = changes[i].first;
      break;
    }
  return changes.empty() ? T{} : changes[k].second;
}

bool is_blank(char c) { return c == ' ' || c == 1; }

// A line code ("%%O" over, "%%U" under, "%%K" strike-through, either case)
// at t[i].
bool line_code_at(const std::string& t, size_t i, char letter) {
  return i + 2 < t.size() && t[i] == '%' && t[i + 1] == '%' && std::toupper(uint8_t(t[i + 2])) == letter;
}

class ParagraphLayout {
 public:
  ParagraphLayout(int32_t para_index, bool limit) : index_(para_index), p_(mtext.runs->paras[size_t(para_index)]),
                                                    limit_(limit) {}

  // Lays the paragraph out; its width without a limit.
  double run(int32_t& line) {
    available_ = mtext.width;
    while (build_run(line)) {
    }
    return accumulated_;
  }

  static int32_t selected_font;
  static bool underline, overline, strike;

 private:
  bool at_line_start() const { return std::fabs(available_ - mtext.width) <= 0.001; }

  MtextLine& line_at(int32_t line) {
    std::vector<MtextLine>& lines = mtext.runs->lines;
    while (size_t(line) >= lines.size()) lines.emplace_back();
    return lines[size_t(line)];
  }

  // The measured width of the first n characters of the display text.
  // (A mirrored text measures as wide as a plain one.)
  static double measure(size_t n, double height, int32_t& code) {
    int32_t count = int32_t(n);
    double width = 0, h = height, factor = std::fabs(mtext.width_factor);
    GET_STR_WIDTH(count, width, h, factor, code);
    return width;
  }

  // Builds at most one run; false when the paragraph is done.
  bool build_run(int32_t& line) {
    const std::string& t = p_.text;
    const int32_t len = int32_t(t.size());
    if (at_line_start())
      while (pos_ < len && is_blank(t[size_t(pos_)])) ++pos_;

    int32_t height_end = 0, colour_end = 0, font_end = 0;
    const double height = value_at(p_.heights, pos_, height_end);
    const int32_t colour = value_at(p_.colours, pos_, colour_end);
    const int32_t font = value_at(p_.fonts, pos_, font_end);
    double h = height, factor = std::fabs(mtext.width_factor);
    SET_SYM_SIZE(h, factor);
    if (font != selected_font && font >= 0 && size_t(font) < mtext.fonts.size()) {
      const RunFont& f = mtext.fonts[size_t(font)];
      select_text_font(f.style, f.base_name, f.face_spec, f.backwards);
      selected_font = font;
    }
    set_bylayer_colour(colour);
    set_entity_pen_from_colour(-1, inside_block_flag());

    const int32_t change = std::min({height_end, colour_end, font_end});
    int32_t end = std::min(change, len);
    end = std::min(end, pos_ + int32_t(kSegmentLimit));
    const bool reached_end = end >= len;
    if (pos_ >= end) {
      // Blanks left after the paragraph's last wrapped line take no line of
      // their own.
      if (reached_end && !(wrapped_ && at_line_start())) {
        MtextLine& l = line_at(line);
        l.para = index_;
        l.tallest = std::max(l.tallest, p_.max_height);
        ++line;
      }
      return false;
    }

    // The display text: dropped and hard blanks shown as blanks, a doubled
    // backslash as one; map[k] is the display length of the first k
    // characters of the segment.
    const std::string_view seg(t.data() + pos_, size_t(end - pos_));
    std::string display;
    std::vector<size_t> map(seg.size() + 1, 0);
    for (size_t k = 0; k < seg.size(); ++k) {
      map[k] = display.size();
      if (seg[k] == '\\' && k + 1 < seg.size() && seg[k + 1] == '\\') {
        display += '\\';
        map[++k] = display.size();
        continue;
      }
      display += (seg[k] == 1 || seg[k] == 2) ? ' ' : seg[k];
    }
    map[seg.size()] = display.size();
    int32_t load = 0, slot = 0;
    LOAD_FONTNAME(load, slot);
    SET_SYM_SIZE(h, factor);
    put_cstring(1, display.c_str());
    DXFIN_GET_POTENTIAL_TEXT();

    int32_t code = 0;
    size_t taken = seg.size();
    double width = measure(display.size(), height, code);
    if (!limit_) {
      accumulated_ += width;
    } else if (width <= available_ + 0.4 * height) {
      if (reached_end)
        available_ = mtext.width;
      else
        available_ -= width;
    } else {
      // Word by word while the line has room; a first word wider than the
      // line is taken all the same.
      taken = 0;
      width = 0;
      for (size_t k = 1; k <= seg.size(); ++k) {
        const bool word_end = k == seg.size() || (seg[k] == ' ' && seg[k - 1] != ' ' && seg[k - 1] != 1) ||
                              seg[k] == 1;
        if (!word_end) continue;
        int32_t c = 0;
        const double w = measure(map[k], height, c);
        if (w > available_ + 0.4 * height) {
          if (taken == 0 && first_word_) {
            taken = k;
            width = w;
            code = c;
          }
          break;
        }
        taken = k;
        width = w;
        code = c;
      }
      available_ = mtext.width;
    }
    pos_ += int32_t(taken);
    if (taken > 0) first_word_ = false;

    // The run's text is the display text of the characters taken.
    std::string text = display.substr(0, map[taken]);
    carry_codes(text);

    MtextLine& l = line_at(line);
    if (taken > 0 || l.runs.empty()) {
      MtextRun r;
      r.width = width;
      r.height = height;
      r.extra_height = (largest_top(text, font) - 1.0) * height;
      r.font = font;
      r.colour = colour;
      r.text = std::move(text);
      l.runs.push_back(std::move(r));
      if (code != 0) l.fraction_code = code;
      l.fraction_height = std::max(l.fraction_height, height);
      l.para = index_;
      l.tallest = 0;
      for (const MtextRun& run : l.runs) l.tallest = std::max(l.tallest, run.height + run.extra_height);
    }
    if ((limit_ && available_ == mtext.width) || (!limit_ && reached_end)) {
      trim_line_end(l, height);
      ++line;
      first_word_ = true;
      wrapped_ = true;
    }
    return pos_ < len;
  }

  // Blanks at the end of a line take no room: a right-aligned or centred
  // line stands by its last character.
  void trim_line_end(MtextLine& l, double height) {
    if (l.runs.empty()) return;
    MtextRun& r = l.runs.back();
    const size_t end = r.text.find_last_not_of(' ');
    if (end == std::string::npos || end + 1 == r.text.size()) return;
    r.text.erase(end + 1);
    put_cstring(1, r.text.c_str());
    DXFIN_GET_POTENTIAL_TEXT();
    int32_t code = 0;
    const double width = measure(r.text.size(), height, code);
    if (!limit_) accumulated_ -= r.width - width;
    r.width = width;
  }

  // Over-, under- and strike-through lines that run on from the run before:
  // opened again at the start of this run (or its own opening code dropped
  // when it closes at once); the codes of the run then switch it for the
  // next run.
  static void carry_codes(std::string& text) {
    carry_code(text, 'O', overline);
    carry_code(text, 'U', underline);
    carry_code(text, 'K', strike);
  }
  static void carry_code(std::string& text, char letter, bool& on) {
    size_t from = 0;
    if (on) {
      if (line_code_at(text, 0, letter)) {
        text.erase(0, 3);
        on = false;
      } else {
        text.insert(0, std::string("%%") + letter);
        from = 3;
      }
    }
    for (size_t i = from; i < text.size(); ++i)
      if (line_code_at(text, i, letter)) {
        on = !on;
        i += 2;
      }
  }

  static double largest_top(const std::string& text, int32_t font) {
    const int32_t shx = font >= 0 && size_t(font) < mtext.fonts.size() ? mtext.fonts[size_t(font)].shx_index : -1;
    if (shx < 0 || shx == kShxTxt || shx == kShxMonotxt) return 1.0;
    double top = -1e300;
    for (char c : text) {
      if (c == ' ') continue;
      const ShxMetrics* m = shx_metrics(shx, shx == kShxAsSym ? uint8_t(c) - 160 : uint8_t(c));
      if (m != nullptr) top = std::max(top, double(m->top));
    }
    return top == -1e300 ? 1.0 : top;
  }

  int32_t index_;
  MtextPara& p_;
  bool limit_;
  double available_ = 0, accumulated_ = 0;
  int32_t pos_ = 0;
  bool first_word_ = true;
  bool wrapped_ = false;  // a line of this paragraph was ended
};

int32_t ParagraphLayout::selected_font = -1;
bool ParagraphLayout::underline = false;
bool ParagraphLayout::overline = false;
bool ParagraphLayout::strike = false;

double first_run_height(const MtextLine& l) { return l.runs.empty() ? l.tallest : l.runs.front().height; }
double last_run_height(const MtextLine& l) { return l.runs.empty() ? l.tallest : l.runs.back().height; }

}  // namespace

double shx_char_top(int32_t font, int32_t code) {
  if (font == kShxTxt || font == kShxMonotxt) return 1.0;
  const ShxMetrics* m = shx_metrics(font, font == kShxAsSym ? code - 160 : code);
  return m == nullptr ? 1.0 : m->top;
}

void mtext_para_heights() {
  for (MtextPara& p : mtext.runs->paras) {
    p.max_height = 0;
    for (const auto& [pos, h] : p.heights) p.max_height = std::max(p.max_height, h);
  }
  mtext.first_height = mtext.runs->paras.front().max_height;
}

int32_t mtext_no_width_limit() { return 0.1 * mtext.first_height + 1e-10 > mtext.width ? 1 : 0; }

int32_t layout_mtext() {
  MtextRuns& runs = *mtext.runs;
  runs.lines.clear();
  const bool limit = mtext_no_width_limit() == 0;
  ParagraphLayout::selected_font = -1;
  ParagraphLayout::underline = ParagraphLayout::overline = ParagraphLayout::strike = false;
  int32_t line = 0;
  double widest = 0;
  for (size_t i = 0; i < runs.paras.size(); ++i)
    widest = std::max(widest, ParagraphLayout(int32_t(i), limit).run(line));
  // A line index past the last line leaves no empty line behind.
  if (!limit) mtext.width = 1.01 * widest;
  return limit ? 0 : 1;
}

int32_t mtext_has_descender(const std::string& text) {
  bool in_fraction = false, in_code = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kLayoutEsc && i + 2 < text.size() && text[i + 1] == '\\' && text[i + 2] == 'S') {
      in_fraction = in_code = true;
      i += 2;
      continue;
    }
    if (in_code) {
      if (c == ';') in_fraction = in_code = false;
      if (c == '/' || c == '^') in_fraction = false;
      if (in_fraction) continue;
      if (c == '/' || c == '^' || c == ';') continue;
    }
    if (c == '/' && !in_code) return 1;
    if (c == '\\' && (i == 0 || text[i - 1] != kLayoutEsc)) return 1;
    if (std::string_view("()[]_gjpqy{|}").find(c) != std::string_view::npos) return 1;
  }
  return 0;
}

void place_mtext(double rotation, int32_t) {
  std::vector<MtextLine>& lines = mtext.runs->lines;
  const double t = mtext.line_spacing;

  // Vertical spacing.
  std::vector<double> e(lines.size(), 0), c(lines.size(), 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    MtextLine& l = lines[i];
    l.spacing_height = l.fraction_code != 0 ? std::max(l.tallest, 7.0 / 3.0 * l.fraction_height) : l.tallest;
    const double d = l.spacing_height - l.tallest;
    e[i] = l.fraction_code == 1 ? d : l.fraction_code == 2 ? d / 2 : 0;
    c[i] = l.fraction_code >= 3 ? d : l.fraction_code == 2 ? d / 2 : 0;
  }
  if (lines.empty()) {
    mtext.total_height = mtext.first_height;
  } else {
    const double g = first_run_height(lines[0]);
    lines[0].y = 0;
    double b = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
      const double ti = lines[i].tallest, last = last_run_height(lines[i - 1]);
      const double m = i == 1 ? (g + lines[0].tallest) / 3 + std::max(last, ti) : (g + b) / 3 + std::max(last, ti);
      const double d = c[i - 1] + e[i] - (m - ti) / 2;
      lines[i].y = lines[i - 1].y - t * (d > 0 ? m + d : m);
      b = std::max(last, ti);
    }
    mtext.total_height = g + e[0] - lines.back().y + c.back();
  }

  // Justification from the effective attachment, staged at once: a builder
  // that reads the staged item before the first run (the mark-up text block
  // boxes a middle-centred text by it) sees the runs' justification.
  const int32_t a = mtext.effective_attachment;
  mtext.horizontal = (a - 1) % 3;
  mtext.vertical = (a >= 4 && a <= 6) ? 2 : 0;
  set_staged_text_justify(mtext.horizontal, mtext.vertical);

  // The block at its attachment point (the row of the attachment given).
  // A mirrored text (negative width factor) runs backwards along its
  // baseline; its lines still go down.
  if (!mtext.tilted) {
    const double theta = rotation / 57.29577951308232;
    const double s = mtext.width_factor < 0 ? -1.0 : 1.0;
    mtext.along[0] = s * std::cos(theta), mtext.along[1] = s * std::sin(theta), mtext.along[2] = 0;
    mtext.up[0] = -std::sin(theta), mtext.up[1] = std::cos(theta), mtext.up[2] = 0;
  }
  const double* u = mtext.along;
  const double* v = mtext.up;
  const double h0 = mtext.first_height, big_h = mtext.total_height;
  double* base = mtext.base;
  auto move_up = [&](double d) {
    for (int k = 0; k < 3; ++k) base[k] += v[k] * d;
  };
  const int32_t row = (std::clamp(mtext.attachment, 1, 9) - 1) / 3;
  if (row == 0) {
    move_up(-std::max(h0, lines.empty() ? 0.0 : lines[0].tallest));
  } else if (row == 1) {
    if (std::fabs(big_h) > 1e-6) move_up(0.5 * (big_h - h0));
  } else {
    double lift = 0;
    if (!lines.empty())
      for (const MtextRun& r : lines.back().runs)
        if (mtext_has_descender(r.text) != 0) lift = std::max(lift, r.height / 3);
    move_up(lift);
    move_up(big_h - h0);
  }
  for (int k = 0; k < 3; ++k) base[k] += u[k] * mtext.offset;
  if (!lines.empty() && (lines[0].fraction_code == 1 || lines[0].fraction_code == 2)) {
    double v = lines[0].spacing_height - lines[0].tallest;
    if (lines[0].fraction_code == 2) v /= 2;
    move_up(-v);
  }

  // Runs within their lines: each line stands in the block's box of the
  // reference width at its paragraph's alignment (the block's own column for
  // a paragraph that sets none); a run's x is its reference point, the
  // run's left end, middle or right end as the block is justified.
  const double w_box = mtext.width;
  const int32_t h = mtext.horizontal;
  const double box_left = h == 1 ? -w_box / 2 : h == 2 ? -w_box : 0.0;
  for (MtextLine& l : lines) {
    l.width = 0;
    for (const MtextRun& r : l.runs) l.width += r.width;
    const int32_t alignment =
        size_t(l.para) < mtext.runs->paras.size() ? mtext.runs->paras[size_t(l.para)].alignment : 0;
    const int32_t column = alignment == 0 ? h : alignment - 1;
    const double left = box_left + (column == 1 ? (w_box - l.width) / 2 : column == 2 ? w_box - l.width : 0.0);
    double d = 0;
    for (MtextRun& r : l.runs) {
      const double w = r.width;
      r.x = left + d + (h == 1 ? w / 2 : h == 2 ? w : 0.0);
      r.x_offset = h == 1 ? -w / 2 : h == 2 ? -w : 0.0;
      r.y_offset = 0;
      d += w;
    }
  }
}
