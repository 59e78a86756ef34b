// Multi-line text parsing: the work buffers and run list, the run fonts, and
// the text cut into paragraphs whose format codes become font, height and
// colour change lists over the paragraph's plain text.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string_view>

#include "dwgread/multiline_text.h"
#include "dwgread/reader_settings.h"
#include "dwgread/text_codes.h"
#include "dwgread/text_fonts.h"
#include "graphics/upcalls.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

MtextState mtext;

namespace {

constexpr char kEsc = 27;
constexpr char kDroppedBlank = 1;  // a blank that is dropped at line starts
constexpr char kHardBlank = 2;     // a blank that does not break a line
constexpr size_t kMaxGroupDepth = 8;
constexpr size_t kArgumentLimit = 127;  // characters of a code's argument looked at
constexpr size_t kStyleLimit = 255, kFaceSpecLimit = 63, kFaceNameLimit = 31;
constexpr int32_t kDiameterCode = 0x2205;

// The format state that a group in braces saves and restores.
struct ParseState {
  int32_t underline = 0, overline = 0, strike = 0, stacking = 0, font = 0, colour = 0;
  double height = 1.0;
};

bool mtext_equal_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// The one byte of a "\U+hhhh" sequence at text[i], or -1.
int32_t one_byte_escape(std::string_view text, size_t i) {
  const int32_t code = parse_unicode_escape(text.substr(i));
  if (code == kDiameterCode) return 216;
  return code >= 1 && code <= 255 ? code : -1;
}

// The argument of a code that runs to the semicolon, from text[i]: up to the
// first ";", "{" or "}" (consumed with it); at most kArgumentLimit characters
// are kept. i ends after the terminator.
std::string take_argument(std::string_view text, size_t& i) {
  std::string arg;
  while (i < text.size() && text[i] != ';' && text[i] != '{' && text[i] != '}') {
    if (arg.size() < kArgumentLimit) arg += text[i];
    ++i;
  }
  if (i < text.size()) ++i;
  return arg;
}

// Paragraph options after "\p": "ql", "qc", "qr" set the alignment; "qj"
// and "q*" (the default again) clear it.
void read_paragraph_options(std::string_view text, size_t& i, int32_t& alignment) {
  while (i < text.size()) {
    const char c = text[i++];
    if (c == ';' || c == '\\') return;
    if (c == 'q' && i < text.size()) {
      switch (text[i]) {
        case 'l': alignment = 1; ++i; break;
        case 'c': alignment = 2; ++i; break;
        case 'r': alignment = 3; ++i; break;
        case 'j':
        case '*': alignment = 0; ++i; break;  // justified, or back to the default
        default: break;
      }
    }
  }
}

// The column (0 left, 1 centre, 2 right) and row start of an attachment.
int32_t column_of(int32_t attachment) { return (attachment - 1) % 3; }
int32_t row_start_of(int32_t attachment) { return attachment - column_of(attachment); }

// The format state of the text being parsed, with the saved states of its
// open groups: a group may span paragraphs.
struct ParseContext {
  ParseState state;
  ParseState stack[kMaxGroupDepth];
  size_t depth = 0;
};
ParseContext parse_context;

class ParagraphParser {
 public:
  ParagraphParser(MtextPara& para, ParseContext& context)
      : para_(para), s_(context.state), stack_(context.stack), depth_(context.depth) {}

  void run() {
    std::string input = std::move(para_.text);
    for (size_t k = 0; k < input.size() && blank_or_tab(input[k]); ++k) input[k] = kDroppedBlank;
    para_.fonts.assign(1, {0, s_.font});
    para_.heights.assign(1, {0, s_.height});
    para_.colours.assign(1, {0, s_.colour});
    in_ = input;
    visible_ = false;
    while (i_ < in_.size()) step();
    para_.text = std::move(out_);
  }

 private:
  // The output position that a change applies from: moved back over the
  // over-, under- and strike-through line codes written just before it.
  int32_t change_position() const {
    size_t p = out_.size();
    while (p >= 3 && out_[p - 3] == '%' && out_[p - 2] == '%' &&
           std::string_view("UuOoKk").find(out_[p - 1]) != std::string_view::npos)
      p -= 3;
    return int32_t(p);
  }
  void add_font_change() { para_.fonts.emplace_back(change_position(), s_.font); }
  void add_height_change(int32_t at) { para_.heights.emplace_back(at, s_.height); }
  void add_colour_change() {
    const int32_t at = change_position();
    if (para_.colours.back().first == at)
      para_.colours.back().second = s_.colour;
    else
      para_.colours.emplace_back(at, s_.colour);
  }

  // After a brace: the blanks around it become dropped blanks, and the over-,
  // under- and strike-through lines that the group changed are switched back.
  void after_brace(const ParseState& before) {
    for (size_t p = out_.size(); p > 0 && blank_or_tab(out_[p - 1]); --p) out_[p - 1] = kDroppedBlank;
    const bool percent_next = i_ < in_.size() && in_[i_] == '%';
    if (s_.underline != before.underline && !percent_next) out_ += "%%U";
    if (s_.overline != before.overline && !percent_next) out_ += "%%O";
    if (s_.strike != before.strike && !percent_next) out_ += "%%K";
    while (i_ < in_.size() && blank_or_tab(in_[i_])) {
      out_ += kDroppedBlank;
      ++i_;
    }
  }

  void open_group() {
    if (depth_ < kMaxGroupDepth) stack_[depth_] = s_;
    ++depth_;
    after_brace(s_);
  }

  void close_group() {
    const ParseState before = s_;
    if (depth_ > 0) {
      --depth_;
      // Groups deeper than the saved levels restore nothing.
      if (depth_ < kMaxGroupDepth) s_ = stack_[depth_];
      if (s_.font != before.font) add_font_change();
      if (std::fabs(s_.height - before.height) > 1e-6) add_height_change(change_position());
      if (s_.colour != before.colour) add_colour_change();
    }
    after_brace(before);
  }

  void set_underline(int32_t on) {
    if (s_.underline != on) out_ += "%%U";
    s_.underline = on;
  }
  void set_overline(int32_t on) {
    if (s_.overline != on) out_ += "%%O";
    s_.overline = on;
  }
  // Strike-through takes the text code "%%K", which the text drawers draw
  // through the middle of the capitals.
  void set_strike(int32_t on) {
    if (s_.strike != on) out_ += "%%K";
    s_.strike = on;
  }

  void stacked_fraction() {
    out_ += kEsc;
    out_ += "\\S";
    out_ += char('0' + std::clamp(s_.stacking, 0, 9));
    out_ += ':';
    while (i_ < in_.size()) {
      const char c = in_[i_++];
      if (c == '#') {
        out_ += '/';
      } else if (c == '^' && reader_read.read_method != 0 && i_ < in_.size() && in_[i_] == ' ') {
        out_ += '^';
        ++i_;
      } else {
        out_ += c;
        if (c == ';') return;
      }
    }
    out_ += ';';
  }

  void height_code() {
    const std::string arg = take_argument(in_, i_);
    char* end = nullptr;
    const double value = std::strtod(arg.c_str(), &end);
    const double old = s_.height;
    if (end != arg.c_str()) s_.height = (*end == 'x' || *end == 'X') ? s_.height * value : value;
    // A height of nothing, below zero or beyond reason keeps the one before.
    if (!(s_.height > 1e-8) || !(s_.height < 1e10)) s_.height = old;
    if (std::fabs(s_.height - old) > 1e-6) add_height_change(int32_t(out_.size()));
  }

  void colour_code() {
    int32_t colour = std::atoi(take_argument(in_, i_).c_str());
    if (colour == 256) colour = -1;  // by layer
    if (colour == s_.colour) return;
    s_.colour = colour;
    add_colour_change();
  }

  void font_code(bool face) {
    const std::string arg = take_argument(in_, i_);
    const int32_t before = s_.font;
    if (text_modes.greek == 0) {
      if (face) {
        const size_t cut = std::min(arg.find_first_of(" |"), kFaceNameLimit);
        const std::string name = arg.substr(0, cut);
        s_.font = mtext_run_font(name, name, arg.substr(0, kFaceSpecLimit), 0);
      } else {
        s_.font = mtext_run_font(mtext.style, arg, "", 0);
      }
    }
    if (std::fabs(s_.height - para_.heights.back().second) > 0.001) add_height_change(change_position());
    if (s_.font != before) add_font_change();
  }

  void backslash_code() {
    const char code = i_ + 1 < in_.size() ? in_[i_ + 1] : '\0';
    if (code == 'U' || code == 'u') {
      const int32_t byte = one_byte_escape(in_, i_);
      if (byte > 0) {
        out_ += char(byte);
        i_ += 7;
        return;
      }
    }
    i_ += 2;
    switch (code) {
      case '{':
      case '}': out_ += code; break;
      case '\\': out_ += "\\\\"; break;
      case 'S': stacked_fraction(); break;
      case 'L': set_underline(1); break;
      case 'l': set_underline(0); break;
      case 'O': set_overline(1); break;
      case 'o': set_overline(0); break;
      case 'K': set_strike(1); break;
      case 'k': set_strike(0); break;
      case '~': out_ += kHardBlank; break;
      case 'A':
      case 'a': s_.stacking = std::atoi(take_argument(in_, i_).c_str()); break;
      case 'H':
      case 'h': height_code(); break;
      case 'C': colour_code(); break;
      case 'c':
      case 'T':
      case 't':
      case 'Q':
      case 'q':
      case 'W':
      case 'w': take_argument(in_, i_); break;
      case 'F': font_code(false); break;
      case 'f': font_code(true); break;
      default:
        // Any other backslash stays; the character after it is read as usual.
        out_ += '\\';
        i_ -= 1;
        break;
    }
  }

  void step() {
    const char c = in_[i_];
    const char next = i_ + 1 < in_.size() ? in_[i_ + 1] : '\0';
    if (c == '\t') {
      out_ += ' ';
      ++i_;
    } else if (c == '{') {
      ++i_;
      open_group();
    } else if (c == '}') {
      ++i_;
      close_group();
    } else if (c == '\\' && i_ + 1 < in_.size()) {
      backslash_code();
    } else if (text_modes.symbol_font != 0 && c == '~' && i_ + 1 < in_.size()) {
      out_ += symbol_pair_text(next);
      i_ += 2;
    } else if (text_modes.special_font != 0 && c == '`' && i_ + 1 < in_.size()) {
      out_ += special_pair_text(next);
      i_ += 2;
    } else if (c == '^' && next == ' ' && reader_read.read_method != 0) {
      out_ += '^';
      i_ += 2;
    } else {
      ++i_;
      if (text_modes.greek != 0 && uint8_t(c) == 0xB5)
        out_ += 'm';
      else if (text_modes.greek != 0 && uint8_t(c) == 0xDF)
        out_ += 'b';
      else
        out_ += (c == ' ' && !visible_) ? kDroppedBlank : c;
      if (c != ' ') visible_ = true;
    }
  }

  MtextPara& para_;
  ParseState& s_;
  std::string_view in_;
  size_t i_ = 0;
  std::string out_;
  ParseState* stack_;
  size_t& depth_;
  bool visible_ = false;
};

}  // namespace

int32_t alloc_mtext_buffers() {
  try {
    if (!mtext.allocated) {
      mtext.text.clear();
      mtext.text.reserve(kMtextBufferSize);
      mtext.work.clear();
      mtext.work.reserve(kMtextBufferSize);
      mtext.spare.clear();
      mtext.allocated = true;
    }
  } catch (const std::bad_alloc&) {
    ctrace_printf(mtext.text.capacity() < kMtextBufferSize ? "MERR:1306\n" : "MERR:1314\n");
    return -1;
  }
  mtext.tilted = false;
  delete mtext.runs;
  mtext.runs = new (std::nothrow) MtextRuns;
  if (mtext.runs == nullptr) {
    ctrace_printf("MERR:6438\n");
    return -1;
  }
  mtext.runs->paras.emplace_back();
  return 0;
}

void free_mtext_buffers() {
  std::string().swap(mtext.text);
  std::string().swap(mtext.work);
  std::string().swap(mtext.spare);
  mtext.allocated = false;
  delete mtext.runs;
  mtext.runs = nullptr;
}

void reset_run_fonts() { mtext.fonts.clear(); }

void free_mtext_font_lists() { std::vector<RunFont>().swap(mtext.fonts); }

int32_t mtext_run_font(const std::string& style, const std::string& font_file, const std::string& face_spec,
                       int32_t backwards) {
  const std::string base = get_file_title(font_file).substr(0, kStyleLimit);
  const std::string name = style.substr(0, kStyleLimit);
  const std::string face = face_spec.substr(0, kFaceSpecLimit);
  for (size_t i = 0; i < mtext.fonts.size(); ++i) {
    const RunFont& f = mtext.fonts[i];
    if (mtext_equal_nocase(f.style, name) && mtext_equal_nocase(f.base_name, base) && mtext_equal_nocase(f.face_spec, face))
      return int32_t(i);
  }
  // A text with more fonts than the table holds draws the rest in the first.
  if (mtext.fonts.size() >= kMaxRunFonts) return 0;
  RunFont f;
  f.style = name;
  f.base_name = base;
  f.face_spec = face;
  f.backwards = backwards;
  const int32_t style_index = style_index_by_name(name);
  const int32_t kind = style_index < 0 ? 0 : style_table.records[size_t(style_index)].special_kind;
  text_modes.symbol_font = kind == kStyleSymbolFont && style_table.has_symbol_font ? 1 : 0;
  text_modes.special_font = kind == kStyleSpecialFont ? 1 : 0;
  text_modes.greek = 0;
  set_greek_mode_from(name, base);
  f.greek = text_modes.greek;
  f.shx_index = shx_metrics_index(text_modes.symbol_font != 0 ? name : base);
  mtext.fonts.push_back(std::move(f));
  return int32_t(mtext.fonts.size() - 1);
}

void prepare_mtext(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') continue;
    const int32_t byte = text[i] == '\\' ? one_byte_escape(text, i) : -1;
    if (byte > 0) {
      out += char(byte);
      i += 6;
    } else {
      out += text[i];
    }
  }
  text = std::move(out);
}

void split_mtext_paragraphs() {
  MtextRuns& runs = *mtext.runs;
  runs.paras.assign(1, MtextPara{});
  const std::string_view in = mtext.text;
  std::string* cur = &runs.paras.back().text;
  for (size_t i = 0; i < in.size();) {
    const char c = in[i];
    // "\N" ends a column; the text is laid out in one column, where the
    // break starts a new line as "\P" does.
    if (c == '\\' && i + 1 < in.size() && (in[i + 1] == 'P' || in[i + 1] == 'N')) {
      const int32_t alignment = runs.paras.back().alignment;
      runs.paras.emplace_back();
      runs.paras.back().alignment = alignment;
      cur = &runs.paras.back().text;
      i += 2;
    } else if (c == '\\' && i + 1 < in.size() && in[i + 1] == 'p') {
      // Paragraph options ("\pxqc;", "\pi0;", "\pq*;"): only the alignment counts.
      i += 2;
      read_paragraph_options(in, i, runs.paras.back().alignment);
    } else if (in.compare(i, 5, "Z_P_X") == 0) {
      i += 5;
      read_paragraph_options(in, i, runs.paras.back().alignment);
    } else if (c == '\\' && i + 1 < in.size() && in[i + 1] == '\\') {
      *cur += "\\\\";
      i += 2;
    } else {
      *cur += c;
      ++i;
    }
  }

  // The first paragraph's alignment moves the attachment into its column.
  int32_t& a = mtext.attachment;
  a = std::clamp(a, 1, 9);
  int32_t effective = a;
  const int32_t column = column_of(a);
  const double w = mtext.width;
  mtext.offset = 0;
  switch (runs.paras.front().alignment) {
    case 1:
      mtext.offset = column == 2 ? -w : column == 1 ? -w / 2 : 0.0;
      effective = row_start_of(a);
      break;
    case 2:
      mtext.offset = column == 0 ? w / 2 : column == 2 ? -w / 2 : 0.0;
      effective = row_start_of(a) + 1;
      break;
    case 3:
      mtext.offset = column == 0 ? w : column == 1 ? w / 2 : 0.0;
      effective = row_start_of(a) + 2;
      break;
    default: break;
  }
  mtext.effective_attachment = effective;
  if (column_of(effective) == 2)
    for (MtextPara& p : runs.paras)
      while (!p.text.empty() && p.text.back() == ' ') p.text.pop_back();
}

void parse_mtext_paragraphs() {
  reset_run_fonts();
  parse_context = ParseContext{};
  ParseState& state = parse_context.state;
  state.font = mtext_run_font(mtext.style, mtext.font_file, mtext.face_spec, mtext.backwards);
  state.height = mtext.height;
  state.colour = mtext.colour;
  for (size_t i = 0; i < mtext.runs->paras.size(); ++i) parse_mtext_paragraph(int32_t(i));
}

void parse_mtext_paragraph(int32_t i) {
  if (mtext.runs == nullptr || i < 0 || size_t(i) >= mtext.runs->paras.size()) return;
  // Over-, under- and strike-through lines and the stacking alignment start
  // again with every paragraph; fonts, heights, colours and open groups carry
  // on.
  ParseState& state = parse_context.state;
  state.underline = state.overline = state.strike = state.stacking = 0;
  ParagraphParser(mtext.runs->paras[size_t(i)], parse_context).run();
}
