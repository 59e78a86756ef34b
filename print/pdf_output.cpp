// The file name of a run's PDF output.
#include "print/pdf_output.h"

#include <strings.h>

#include "display/image_saving.h"
#include "display/upcalls.h"
#include "documents/upcalls.h"
#include "runtime/folders.h"
#include "runtime/path_names.h"

namespace {
std::string g_pdf_file_name;
}  // namespace

void set_pdf_file_name(const std::string& path) { g_pdf_file_name = path; }

std::string pdf_output_name_for(const std::string& set_name, const std::string& own, const std::string& folder) {
  std::string name = set_name;
  if (name.empty()) {
    if (own.empty()) return "";
    name = folder.empty() ? own : folder + get_name_ext(own);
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
  return pdf_output_name_for(g_pdf_file_name, own, image_save_state.output_folder);
}
