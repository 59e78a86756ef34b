#pragma once
// The QA settings of section "QA" (site values from the program ini, the
// user's from the user ini), the QA numbering state that goes with them, the
// QA pens and the clipboard coordinate formats.
#include <cstdint>
#include <string>

struct QaSettings {
  int32_t capture_method = 1;   // 1 the user picks the dimension text, 0 at the second point
  int32_t num_start = 1;        // "QANumStart"
  int32_t increment = 1;        // "QANumIncr"
  int32_t reask_timeout = 60;   // seconds without QA activity before the start number is asked again
  double zoom_factor = 10.0;    // zoom to a QA symbol
  std::string alpha_start = "A";  // first alphanumeric number, at most 15 characters
  int32_t alpha = 0;            // 1: alphanumeric numbering
  double text_ratio = 0.5;      // number text height / symbol size
  int32_t size_auto = 1;        // the symbol size follows the drawing
  int32_t size_adjust = 1;      // automatic size: 0 small, 1 medium, 2 large
  double size = 8.0;            // fixed symbol size in drawing units
  int32_t leader = 1, capture_dimval = 0, ask_start = 0, attach = 0, header = 1;
  int32_t separator = 0;        // attribute export: 0 comma, 1 semicolon
  int32_t renum_method = 0;     // 0 sequential, 1 keep dot subitems
  double auto_pixels[3] = {20.0, 40.0, 60.0};  // automatic size fallbacks in pixels
  int32_t clipboard_decimals = 4;
  int32_t coords_format = 0;    // 3: x,y,z
  int32_t pen = 1;              // the active QA pen (a colour number)
  int32_t working_pen = 1;      // the pen the QA Settings dialog edits
};
extern QaSettings qa_settings;

// The numbering state of the program (a drawing keeps its own copy).
struct QaNumbering {
  int32_t next = 1;          // the number of the next numbered symbol
  int32_t restart = 0;       // 1 after a reset, 0 once a number was issued or set
  std::string prefix;        // text before the digits of a numeric start (P of P10)
  std::string alpha_text;    // the next alphanumeric number
  int32_t attrib_version = 0;  // "VER" of a drawing's QA attribute block
  double auto_size = 0.0;    // cached automatic symbol size (0: not yet worked out)
  double last_size = 0.0;    // the size of the symbol made last
  double saved_size = 0.0;   // the last size kept over an override
  std::string moved_text;    // the number text of the symbol being moved
};
extern QaNumbering qa_numbering;

// The automatic size choice 0..2 (any other value counts as medium).
int32_t qa_size_choice();

// Start-up read of section "QA" from the program ini, then the user ini.
void load_qa_settings();

// The QA pen: the active one, made the next entity's pen; the working pen
// made active; the active pen handed to the engine.
int32_t get_qa_pen();
void select_qa_pen();
void restore_qa_pen();
void apply_qa_pen();

// Flags of the QA engine.
int32_t get_capture_method();
int32_t get_qa_leader_flag();
int32_t get_attach_attribs();
int32_t get_capture_dimval();
int32_t get_attribs_header();

// The clipboard coordinate formats for d decimals; a point formatted into
// string slot 6 (x,y or, with "CoordsFormat" 3, x,y,0); the text of string
// slot 5 put on the clipboard.
void build_clipboard_formats(int32_t& decimals);
void format_qa_coords(double& x, double& y);
void copy_coords_to_clipboard();
