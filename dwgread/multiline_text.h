#pragma once
// Multi-line text: text written with multi-line format codes ("\P"
// paragraphs, "\f" and "\F" fonts, "\H" heights, "\C" colours, "\S" stacked
// fractions, groups in braces) parsed into paragraphs with their font, height
// and colour changes, laid out into lines of runs at an attachment point and
// handed to the text builders run by run. It serves MTEXT and RTEXT entities,
// texts with GD&T marks and the mark-up texts.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dwgkit {
struct Record;
}

// ---- Paragraphs, lines and runs ----

struct MtextPara {
  int32_t alignment = 0;  // 0 justified (no change), 1 left, 2 centre, 3 right
  // Change lists: (position in the parsed text, value); each starts with the
  // value in force at position 0.
  std::vector<std::pair<int32_t, int32_t>> fonts;  // run-font entries
  std::vector<std::pair<int32_t, double>> heights;
  std::vector<std::pair<int32_t, int32_t>> colours;
  std::string text;  // the parsed text
  double max_height = 0;
};

struct MtextRun {
  double width = 0, height = 0, extra_height = 0;
  double x = 0, x_offset = 0, y_offset = 0;
  int32_t font = 0, colour = 0;
  std::string text;
};

struct MtextLine {
  int32_t fraction_code = 0;  // the width measurement's code: 0 plain text
  int32_t para = 0;
  double fraction_height = 0, spacing_height = 0;
  double tallest = 0;  // the largest run height plus extra height
  double y = 0;        // offset from the first line
  double width = 0;    // the sum of its run widths
  std::vector<MtextRun> runs;
};

struct MtextRuns {
  std::vector<MtextLine> lines;
  std::vector<MtextPara> paras;
};

// ---- Run fonts ----

inline constexpr size_t kMaxRunFonts = 120;

struct RunFont {
  int32_t greek = 0;
  int32_t shx_index = -1;   // among the 14 known SHX fonts; -1 none
  std::string style;        // at most 255 characters
  std::string base_name;    // the font file's title, at most 255
  std::string face_spec;    // at most 63
  int32_t backwards = 0;
};

// ---- Work buffers and the state of one text ----

inline constexpr size_t kMtextBufferSize = 32768;

struct MtextState {
  bool allocated = false;
  std::string text;   // the input text (at most kMtextBufferSize - 1 bytes)
  std::string work;   // parser output, evaluation result
  std::string spare;
  MtextRuns* runs = nullptr;
  std::vector<RunFont> fonts;

  // Placement.
  double base[3] = {0, 0, 0};
  double run_base[3] = {0, 0, 0};
  double rotation = 0;  // radians
  // The directions along the lines (backwards for a mirrored text) and up,
  // in world axes: set by the placement from the rotation, or given for a
  // text in a plane of its own (tilted).
  double along[3] = {1, 0, 0}, up[3] = {0, 1, 0};
  bool tilted = false;
  double width = 0;     // the reference width W
  int32_t attachment = 1, effective_attachment = 1;
  double offset = 0;  // horizontal offset from the first paragraph's alignment
  double line_spacing = 1.0;
  double first_height = 1.0;  // h0
  double total_height = 0;    // H
  double height = 1.0;        // the height in force at the start
  int32_t colour = 0;         // the colour in force at the start
  std::string style;          // the style that "\F" codes use
  std::string font_file, face_spec;
  int32_t backwards = 0;
  int32_t horizontal = 0, vertical = 0;  // staged justification of every run
  double staged_width = 0;               // 0 without a width limit, else W
  double width_factor = 1.0;

  // Delivery cursor.
  int32_t line = 0, run = 0, selected_font = -1;
};
extern MtextState mtext;

// 0, or -1 when a buffer cannot be had (trace lines "MERR:1306" and
// "MERR:1314"): the missing buffers (each empty) and a fresh run list.
int32_t alloc_mtext_buffers();
// The buffers and the whole run list freed (also at the program end).
void free_mtext_buffers();
// The run-font table emptied.
void reset_run_fonts();
// The run font of that style, font file and face description: an entry with
// the same style and font title (case ignored) and the same face is reused;
// a new one sets the text mode switches of its style and font. More than
// kMaxRunFonts fonts take the first.
int32_t mtext_run_font(const std::string& style, const std::string& font_file, const std::string& face_spec,
                       int32_t backwards);

// ---- Parsing ----

// Line feeds removed; "\U+hhhh" of a one-byte character (and 2205, the
// diameter) made that byte.
void prepare_mtext(std::string& text);
// The text buffer cut into paragraphs at "\P" and at column breaks "\N" (the
// text is laid out in one column) with their alignments; the
// first paragraph's alignment sets the effective attachment and the
// horizontal offset.
void split_mtext_paragraphs();
// Parses paragraph i (from 0) into its text and change lists.
void parse_mtext_paragraph(int32_t i);
// Every paragraph parsed, the base style's run font registered first.
void parse_mtext_paragraphs();

// ---- Layout ----

// Each paragraph's largest height; the first one's becomes h0.
void mtext_para_heights();
// 1 when the reference width is too small to limit the lines.
int32_t mtext_no_width_limit();
// All lines built; 1 when there was no width limit.
int32_t layout_mtext();
// Vertical spacing, the block placed at its attachment point (rotation in
// degrees), run positions within their lines, staged justification.
void place_mtext(double rotation, int32_t mode);
// The top of character code in SHX font index (0..13) in units of the text
// height; 1.0 for TXT, MONOTXT, other fonts and codes outside the table.
double shx_char_top(int32_t font, int32_t code);
// 1 when a run text holds a descender.
int32_t mtext_has_descender(const std::string& text);

// ---- Delivery ----

// Stages the next run with characters: more 1 while lines remain; length its
// characters (0 when none is left); reserved 0. With keep_font set the run's
// font is not selected.
void dxfin_get_mtext_run(int32_t& more, int32_t& reserved, int32_t& length, int32_t& keep_font);
// The staged text height stored back unchanged.
void dxfin_mtext_set_height();

// A text with a GD&T mark built as multi-line text at the point (its top
// left): 1 after the runs were built, 2 when the layout gave no line.
int32_t mtext_from_text(const std::string& text, const double point[3], double width, double unused, double height,
                        const std::string& style, const std::string& font_file, int32_t backwards);
// A mark-up text (the text buffer) placed at the point: 1 after the mark-up
// text block was built, 2 when the layout gave no line.
int32_t place_markup_text(int32_t& markup, const double point[3], double width, double unused, double height,
                          int32_t attachment, int32_t& flag);
// The height given to the last place_markup_text.
double last_markup_text_height();
// The MTEXT reader: the text laid out for the builder (1), or 2 for no item.
int32_t read_mtext();
// A multi-line text of an entity (an MTEXT, a MULTILEADER's text) in world
// coordinates.
struct MtextEntity {
  std::string contents;
  double point[3] = {0, 0, 0};
  double direction[3] = {1, 0, 0};
  bool has_direction = false;
  double rotation = 0;  // radians, without a direction
  double height = 0, width = 0, line_spacing = 1.0;
  int32_t attachment = 1;
  std::string style;  // name; empty: STANDARD
  bool from_below = false;  // its extrusion points down: it shows mirrored
  bool tilted = false;      // its extrusion is neither up nor down
  double extrusion[3] = {0, 0, 1};
};
// Lays the text out for the builder once the entity's reader has begun
// (its properties taken); ends the reader: 1 ready, 2 no item (blank under
// IgnoreBlankText, no line, no memory).
int32_t stage_mtext(MtextEntity& m);
// The width of an MTEXT record's widest line as the reader lays it out (its
// style's font and width factor, its height and reference width), for a
// caller in the middle of another entity: no entity reader is begun or
// ended and the layout's buffers are freed again. 0 when it gives no line.
double mtext_drawn_width(const dwgkit::Record& e);
// Evaluates the field text of string slot 1 back into the slot.
void diesel_eval_slot(int32_t& status);
// The RTEXT field pre-pass: edtime and date expressions kept for the display
// as a "$$:" text, other expressions replaced by their value.
void rtext_field_prepass(std::string& text);
