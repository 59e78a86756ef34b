// The file name of a run's PDF output.
#include "print/pdf_output.h"

#include <strings.h>

#include "display/image_saving.h"
#include "display/upcalls.h"
#include "documents/print_entries.h"
#include "documents/start_folders.h"
#include "documents/upcalls.h"
#include "print/upcalls.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"

namespace {
std::string g_pdf_file_name;
}  // namespace

void set_pdf_file_name(const std::string& path) { g_pdf_file_name = path; }

std::string pdf_output_name_for(const std::string& set_name, const std::string& own, const std::string& folder,
                                const std::string& out_path) {
  std::string name = set_name;
  if (name.empty()) {
    if (own.empty()) return "";
    if (!folder.empty()) {
      name = folder + get_name_ext(own);
    } else if (!out_path.empty()) {
      // A PDF file is written as named; any other path is the folder asked
      // for, which does not exist (a writable one is the output folder), so
      // the output fails there rather than landing beside the drawing.
      if (strcasecmp(get_file_ext(out_path).c_str(), ".pdf") == 0) return out_path;
      name = out_path + (out_path.back() == '/' ? "" : "/") + get_name_ext(own);
    } else {
      name = own;
    }
    replace_ext(name, "pdf");
  }
  if (!own.empty() && strcasecmp(abs_path(name).c_str(), abs_path(own).c_str()) == 0) {
    std::string base = get_drive_dir(name) + get_file_title(name);
    unique_numbered_name(base, "pdf");
    name = base;
  }
  return name;
}

std::string pdf_output_name() {
  std::string own;
  get_current_drawing_name(own);
  std::string name =
      pdf_output_name_for(g_pdf_file_name, own, image_save_state.output_folder, image_save_state.output_file);
  if (!name.empty() && pdf_keeps_existing_file() != 0 && file_exists(name)) {
    std::string base = get_drive_dir(name) + get_file_title(name);
    unique_numbered_name(base, "pdf");
    name = base;
  }
  return name;
}

std::string pdf_dialog_file_name() {
  std::string name = pdf_output_name();
  // Only the default beside the drawing moves: a name chosen before or a
  // place the command line asked for is shown as it is.
  const bool beside_drawing =
      g_pdf_file_name.empty() && image_save_state.output_folder.empty() && image_save_state.output_file.empty();
  if (!name.empty() && beside_drawing && !usable_output_folder(get_drive_dir(name)))
    name = user_home_folder() + "/" + get_name_ext(name);
  return name;
}

namespace {
// The options of a "/pdf" switch while the command line's print runs; 0
// for every other print.
int32_t running_pdf_options() { return print_run_flags.option4 != 0 ? cmdline_pdf_options() : 0; }
}  // namespace

int32_t pdf_keeps_existing_file() {
  const int32_t options = running_pdf_options();
  return options != 0 && (options & 8) == 0 ? 1 : 0;
}

int32_t pdf_opened_afterwards() {
  const int32_t options = running_pdf_options();
  return options != 0 && (options & 16) == 0 ? 1 : 0;
}
