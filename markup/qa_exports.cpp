// QA > Export Attributes and the customer editions' QA coordinates export:
// the file chosen in a Save As dialog, the fields written as CSV, the file
// replaced only when it was written whole, and the offer to view it.
#include "markup/qa_exports.h"

#include <QFileDialog>
#include <QStringList>
#include <strings.h>

#include "display/upcalls.h"
#include "documents/file_filters.h"
#include "documents/upcalls.h"
#include "dwgread/field_expressions.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_settings.h"
#include "resources/string_table.h"
#include "runtime/file_tests.h"
#include "runtime/ini_file.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/replace_file.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// Runs both exports from the Save As dialog to the finished file. The text is built in memory: the
// target is chosen first, then the text is reset, the engine's walk appends fields through the
// small writers, and the whole is written in one go. Text and separator are shared state at file
// level, so begin_qa_export_text must come before the first field. After a successful write the
// user is offered a view of the file, and the text is emptied whether or not the write succeeded.
constexpr int32_t kExportFilter = 1027, kSavedText = 3224, kViewQuestion = 3225, kNoCoordinates = 3226;
constexpr int32_t kExportErrorCaption = 11;

std::string export_text;
char export_separator = ',';

// The edition ini's section "Settings" value of key, empty when unset.
std::string edition_setting(const char* key) {
  const std::string& ini = edition_ini_path();
  // A missing ini, a missing key and an empty value look alike to the callers, which then use
  // their defaults.
  return ini.empty() ? std::string() : profile_read(ini, "Settings", key).value_or("");
}

// The box after a file was written; Yes opens it with the desktop's handler.
void offer_to_view(const std::string& path) {
  const std::string text =
      std::string(res_text(kSavedText)) + "\n\n" + path + "\n\n" + res_text(kViewQuestion) + "\n\n";
  if (msg_box(frame_window(), text, "Vistrane", kMbYesNo | kMbIconInformation) == kIdYes)
    launch_program(frame_window(), path, "", 0);
}

}  // namespace

std::string csv_field(const std::string& value, char separator) {
  // The separator in use decides: "a,b" is quoted under a comma but stays bare under a semicolon.
  // An empty value is returned empty, without quotes.
  if (value.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos) return value;
  std::string quoted = "\"";
  for (const char c : value) {
    // A quote is doubled by adding one ahead of the original, so 3" x 4 becomes "3"" x 4".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void begin_qa_export_text() {
  export_text.clear();
  // Fixed here for the whole export, so quoting and separators agree on every line; a setting of 1
  // gives the semicolon, other values the comma.
  export_separator = qa_settings.separator == 1 ? ';' : ',';
}

const std::string& qa_export_text() { return export_text; }

// Slot 5 is the handover point: WRITE_SVAL and WRITE_SVAL0 fill it just before calling these
// writers.
void write_field() { export_text += csv_field(get_cstring(5), export_separator); }
void write_field_plain() { export_text += get_cstring(5); }
void write_separator() { export_text += export_separator; }
void write_newline() { export_text += '\n'; }

int32_t choose_export_file(int32_t, std::string& path) {
  // Cleared first and set only at the very end, so a return of 0 leaves the path empty.
  path.clear();
  std::string drawing;
  get_current_drawing_name(drawing);
  std::string folder = edition_setting("SaveFolder");
  if (folder.empty()) folder = get_drive_dir(drawing);
  std::string name = get_file_title(drawing);
  // A drawing without a title would otherwise suggest a bare ".txt".
  if (name.empty()) name = "qa";
  name += ".txt";
  std::string list;
  load_file_filters(kExportFilter, list);
  QStringList filters;
  for (const auto& [description, pattern] : filter_pairs(list))
    filters << QString::fromLatin1(qt_name_filter(description, pattern).c_str());
  QFileDialog dialog(frame_window(), "Save As", QString::fromLocal8Bit(folder.c_str()));
  dialog.setObjectName("vt_export_dialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The question about an existing file is asked below, as every box is.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // Added by the dialog to a name typed without an extension, so the existence test below sees the
  // final name.
  dialog.setDefaultSuffix("txt");
  dialog.selectFile(QString::fromLocal8Bit(name.c_str()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
  const std::string chosen = dialog.selectedFiles().first().toLocal8Bit().toStdString();
  if (file_exists(chosen) != 0) {
    const std::string question = get_name_ext(chosen) + " already exists.\nDo you want to replace it?";
    // Any answer but Yes ends the export; the dialog does not come back for another name.
    if (msg_box(frame_window(), question, "Save As", kMbYesNo | kMbIconExclamation) != kIdYes) return 0;
  }
  path = chosen;
  return 1;
}

bool write_export_file(const std::string& path) {
  // The composed text goes over in a single call, so a failure while composing or writing never
  // leaves a half-filled target.
  if (replace_file(path, export_text)) return true;
  ctrace_printf("write_export_file: %s not written\n", path.c_str());
  msg_box(frame_window(), "The file could not be written:\n\n" + path + "\n\nThe file there before is unchanged.",
          res_text(kExportErrorCaption), kMbOk | kMbIconExclamation);
  return false;
}

void export_qa_attribs() {
  ctrace_printf("export_qa_attribs\n");
  std::string path;
  // Cancelling returns before the text is touched or the drawing is walked.
  if (choose_export_file(1, path) == 0) return;
  begin_qa_export_text();
  EXPORT_QA_ATTRIBS_CORE();
  if (write_export_file(path)) offer_to_view(path);
  export_text.clear();
}

void export_qa_coords() {
  ctrace_printf("export_qa_coords\n");
  // Asked before the dialog, so the user does not pick a file for an export with nothing to list.
  if (INQ_HAS_QA_SYMS() == 0) {
    msg_box(frame_window(), res_text(kNoCoordinates), "Vistrane", kMbOk | kMbIconInformation);
    return;
  }
  std::string path;
  if (choose_export_file(1, path) == 0) return;
  begin_qa_export_text();
  // Cut to 255 characters before evaluation, so the limit applies to the expression and not to its
  // result.
  const std::string heading = edition_setting("heading1").substr(0, 255);
  if (!heading.empty()) {
    char evaluated[kFieldArea] = {};
    diesel_eval(heading.c_str(), evaluated);
    // Appended directly rather than as a field, so a heading holding commas or quotes stays
    // unquoted: "Points $(+,1,2)" gives the line "Points 3".
    export_text += evaluated;
    write_newline();
  }
  std::string format = edition_setting("OutputFormat");
  if (format.empty()) format = "xy";
  // Only this exact spelling, in any case, turns the numbers on: "N,X,Y" gives 1, while "xy" or
  // "n, x, y" with blanks gives 0.
  int32_t with_numbers = strcasecmp(format.c_str(), "n,x,y") == 0 ? 1 : 0;
  DUMP_MURDAX_COORDS(with_numbers);
  if (write_export_file(path)) offer_to_view(path);
  export_text.clear();
}
