// The QA settings: section "QA" of the program ini gives the site's values
// and the user ini's section overrides them; the QA pens; the coordinate
// texts put on the clipboard when a QA symbol is placed.
#include "markup/qa_settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cstdio>

#include "documents/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/upcalls.h"
#include "markup/qa_inquiries.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "views/upcalls.h"

QaSettings qa_settings;
QaNumbering qa_numbering;

namespace {

// Longest start text kept, in characters; the buffer that uses it adds one byte for the
// terminating zero.
constexpr int kAlphaStartSize = 15;

// Each text must keep its count of conversions, two or three, because format_qa_coords passes a
// matching count of doubles. The initial four decimals hold until load_qa_settings rebuilds both.
struct ClipboardFormats {
  std::string two = "%0.4lf,%0.4lf";
  std::string three = "%0.4lf,%0.4lf,%0.4lf";
};
ClipboardFormats clipboard_formats;

// The current value goes in as the default, and the result lands in a separate buffer, so the
// string is not overwritten while it is still being read.
void read_alpha_start(std::string& value) {
  char buffer[kAlphaStartSize + 1] = {};
  ini_get_string("QAAlphaNumStart", value.c_str(), buffer, sizeof buffer);
  value = buffer;
}

}  // namespace

// A stored value outside 0 to 2 counts as 1, so 7 or -1 both give 1; the setting itself stays as
// it was read.
int32_t qa_size_choice() {
  const int32_t c = qa_settings.size_adjust;
  return c >= 0 && c <= 2 ? c : 1;
}

// Keys read in both passes, such as QANumStart and ReAskTimeout, go into the same field, so the
// user ini must come second to win.
void load_qa_settings() {
  QaSettings& s = qa_settings;
  ini_set_file(main_ini_path().c_str());
  ini_set_section("QA");
  ini_read_int("CaptureMethod", s.capture_method);
  ini_read_int("QANumStart", s.num_start);
  ini_read_int("QANumIncr", s.increment);
  ini_read_int("ReAskTimeout", s.reask_timeout);
  ini_read_double("zqFactor", s.zoom_factor);
  read_alpha_start(s.alpha_start);
  ini_read_int("QAAlphaNum", s.alpha);

  ini_set_file(user_ini_path().c_str());
  ini_set_section("QA");
  ini_read_double("TextQASymRatio", s.text_ratio);
  ini_read_int("QASymSizeAuto", s.size_auto);
  ini_read_int("QASymSizeAutoAdjust", s.size_adjust);
  ini_read_double("QASymSize", s.size);
  ini_read_int("QASymLeader", s.leader);
  ini_read_int("CaptureDimval", s.capture_dimval);
  ini_read_int("QASymAskStartNumber", s.ask_start);
  ini_read_int("AttachAttribs", s.attach);
  ini_read_int("AttribsHeader", s.header);
  ini_read_int("Separator", s.separator);
  ini_read_int("ReAskTimeout", s.reask_timeout);
  ini_read_int("RenumMethod", s.renum_method);
  ini_read_double("QASymAutoSmall", s.auto_pixels[0]);
  ini_read_double("QASymAutoMedium", s.auto_pixels[1]);
  ini_read_double("QASymAutoLarge", s.auto_pixels[2]);
  ini_read_int("DecimalPlacesClipboard", s.clipboard_decimals);
  // Has to follow the read of the decimals, or the texts would be built from the previous value.
  build_clipboard_formats(s.clipboard_decimals);
  ini_read_int("CoordsFormat", s.coords_format);
  ini_read_int("QANumStart", s.num_start);
  ini_read_int("QANumIncr", s.increment);
  read_alpha_start(s.alpha_start);
  ini_read_int("QAAlphaNum", s.alpha);
  ini_read_int("Pen", s.pen);

  // Snapshot that restore_qa_pen copies back after the pen has been changed.
  s.working_pen = s.pen;
  // Numbering restarts here, so loading again in mid-session drops the number and text reached so
  // far.
  qa_numbering.next = s.num_start;
  qa_numbering.alpha_text = s.alpha_start;
}

// ---- Pens and flags ----

int32_t get_qa_pen() { return qa_settings.pen; }
void select_qa_pen() { set_entity_pen(qa_settings.pen); }
void restore_qa_pen() { qa_settings.pen = qa_settings.working_pen; }
void apply_qa_pen() { INIT_QA_PEN(qa_settings.pen); }

int32_t get_capture_method() { return qa_settings.capture_method; }
int32_t get_qa_leader_flag() { return qa_settings.leader; }
int32_t get_attach_attribs() { return qa_settings.attach; }
int32_t get_capture_dimval() { return qa_settings.capture_dimval; }
int32_t get_attribs_header() { return qa_settings.header; }

void get_qa_zoom_params(double& factor) { factor = qa_settings.zoom_factor; }

// ---- Clipboard ----

// The decimals are kept to what a double can show, so a wrong setting still
// gives a short, readable text.
void build_clipboard_formats(int32_t& decimals) {
  // Only the local copy is limited: a setting of 20 formats with 15 decimals but still reads 20
  // afterwards.
  const int d = std::clamp<int32_t>(decimals, 0, 15);
  char two[64], three[64];
  // The doubled percent signs leave a single one in the result, so d = 2 gives "%0.2lf,%0.2lf".
  std::snprintf(two, sizeof two, "%%0.%dlf,%%0.%dlf", d, d);
  std::snprintf(three, sizeof three, "%%0.%dlf,%%0.%dlf,%%0.%dlf", d, d, d);
  clipboard_formats.two = two;
  clipboard_formats.three = three;
}

// Format 3 adds a constant zero as third coordinate: with two decimals, 1.5 and 2 become
// "1.50,2.00,0.00". Any other value writes the pair alone.
void format_qa_coords(double& x, double& y) {
  char text[256];
  if (qa_settings.coords_format == 3)
    std::snprintf(text, sizeof text, clipboard_formats.three.c_str(), x, y, 0.0);
  else
    std::snprintf(text, sizeof text, clipboard_formats.two.c_str(), x, y);
  put_cstring(6, text);
}

void copy_coords_to_clipboard() {
  const std::string text = get_cstring(5).substr(0, 255);
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromLatin1(text.c_str()));
}
