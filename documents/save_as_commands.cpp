// File > Save As, Save as PDF and Save a Copy.
#include "documents/save_as_commands.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileDialog>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "display/image_saving.h"
#include "display/upcalls.h"
#include "documents/export_dialog.h"
#include "documents/frame_queries.h"
#include "documents/menu_commands.h"
#include "documents/preferences.h"
#include "documents/print_entries.h"
#include "documents/save_image_options.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "graphics/device.h"
#include "graphics/upcalls.h"
#include "resources/string_table.h"
#include "runtime/engine_messages.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// Produces an image or PDF of the view, or a byte copy of the document's own file. The image
// command asks for a name and type, stores the sub-type in the user ini, has the display or print
// code write the file and then reports the result. The overwrite flag is settled before the save
// and read by the message after it, which either reopens the document or asks the user. The copy
// command never touches the view: it remembers the chosen folder and leaves the work to the file
// copy routine.
constexpr int32_t kPdfCode = 7;
int32_t g_overwrite = 0;  // the image replaces the open raster document

// The sub-type key of "SaveImageUser" for a format code (none for PDF).
const char* subtype_key(int32_t code) {
  // Code 1 and any code outside 2 to 7 fall through to the Bmp key.
  switch (code) {
    case 2: return "Tifsubtype";
    case 3: return "Jpgsubtype";
    case 4: return "Calsubtype";
    case 5: return "Gifsubtype";
    case 6: return "Pngsubtype";
    // The null makes save_image_command skip its ini write.
    case 7: return nullptr;
    default: return "Bmpsubtype";
  }
}

// Device and inode are compared first, so links and other spellings of one path count as the same
// file. If either stat fails, for example because the target does not exist yet, the absolute
// paths decide.
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return abs_path(a) == abs_path(b);
}

bool drawing_is_empty() { return XJCONT.highest[kPoint - 1] == 0 && XJCONT.highest[kSymbol - 1] == 0; }

}  // namespace

int32_t copy_document_file(const std::string& source, const std::string& target) {
  if (same_file(source, target)) return EINVAL;
  const int in = ::open(source.c_str(), O_RDONLY);
  if (in < 0) return errno;
  // The temporary file sits beside the target because rename cannot move a file between file
  // systems. mkstemp fills in the six X characters in place.
  std::string temporary = target + ".XXXXXX";
  const int out = ::mkstemp(temporary.data());
  if (out < 0) {
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(in);
    return error;
  }
  int error = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    // write may take fewer bytes than asked: if 40000 of 65536 go out, the next pass writes the
    // remaining 25536 from buffer + 40000.
    for (ssize_t done = 0; done < n && error == 0;) {
      const ssize_t w = ::write(out, buffer + done, size_t(n - done));
      if (w < 0 && errno != EINTR) error = errno;
      if (w > 0) done += w;
    }
    if (error != 0) break;
  }
  struct stat st {};
  // mkstemp creates the file for its owner only, so the source's permission bits are passed on. A
  // failure here does not fail the copy.
  if (error == 0 && ::fstat(in, &st) == 0) ::fchmod(out, st.st_mode & 0777);
  // The bytes must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (error == 0 && ::fsync(out) != 0) error = errno;
  ::close(in);
  // close can still report a write error, so it counts, but an earlier error is kept.
  if (::close(out) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) std::remove(temporary.c_str());
  return error;
}

std::string save_copy_filter(const std::string& extension, int32_t distributor) {
  std::string upper = extension;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // ".dwg" gives the bare name "DWG"; text without a leading dot, or a lone dot, is used whole.
  const std::string bare = upper.size() > 1 && upper[0] == '.' ? upper.substr(1) : upper;
  return bare + (distributor != 0 ? " (*" : " Files (*") + upper + ")";
}

void save_image_command(int32_t mode) {
  ctrace_printf("save_image_command: %d\n", mode);
  if (drawing_is_empty()) return;
  if (is_save_locked(1) != 0) return;
  if (refuse_shaded_print() != 0) return;
  load_save_image_subtypes_user();
  // The repaint setting is 2 only while the dialog is up and returns to 0 before the cancel test,
  // so that no path leaves it set.
  int32_t repaint = 2;
  set_bg_repaint(repaint);
  std::string file;
  int32_t offset = 0;
  const int32_t chosen = image_export_dialog(file, offset, mode);
  repaint = 0;
  set_bg_repaint(repaint);
  if (chosen == 0) return;
  std::string current;
  get_current_drawing_name(current);
  // This has to be worked out before the save, because a successful save resets the edited mark.
  // An edited single bitmap counts as overwritten even when saved under another name.
  g_overwrite = (strcasecmp(file.c_str(), current.c_str()) == 0 && IS_SINGLE_BITMAP() != 0) ||
                        (IS_SINGLE_BITMAP() != 0 && get_image_edited() != 0)
                    ? 1
                    : 0;
  // offset is where the extension starts, after the dot: 8 in "/a/plan.png", which gives "png".
  const int32_t code = image_type_code(file.substr(size_t(offset), 3), 1);
  SaveImageSettings& s = save_image_settings();
  if (const char* key = subtype_key(code)) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("SaveImageUser");
    ini_write_int(key, code == 5 ? s.gif_subtype : default_subtype(code));
  }
  int32_t saved = 0;
  if (code >= 1 && code <= 6) {
    const int32_t subtype = default_subtype(code);
    // The flag holds for this one save: it is set for code 2 with sub-type 3 and for code 4 with
    // any sub-type, and reset whatever the result.
    image_save_state.monochrome = (code == 2 && subtype == 3) || code == 4 ? 1 : 0;
    saved = save_view_image(file, code, subtype, 0) == 1 ? 1 : 0;
    image_save_state.monochrome = 0;
    if (saved) set_image_edited(0);
  } else if (code == kPdfCode) {
    // PDF goes through Qt's PDF output of the print run, never over the open
    // document's own file.
    set_pdf_file_name(file);
    const int32_t printed = run_print(8, 0);
    saved = printed == 1 ? 1 : 0;
    // A cancelled run wrote nothing on purpose: only a failure is told.
    if (printed < 0)
      msg_box(view_window(), "The PDF file could not be written:\n" + file, "Save as PDF", kMbIconStop);
  }
  if (saved) {
    int32_t message = 1268;
    C_PRNTZ(message);
    if (code != kPdfCode) image_saved_message(file);
  }
}

void image_saved_message(const std::string& file) {
  if (g_overwrite != 0) {
    // Cleared first, so that the decision serves one save only.
    g_overwrite = 0;
    close_drawing(0, 0);
    open_file_later(file);
    return;
  }
  const std::string text = std::string(res_text(3220)) + "\n\n" + file + "\n\n" + res_text(3221) + "\n\n";
  if (msg_box(view_window(), text, "Vistrane", kMbYesNo | kMbIconInformation) == kIdYes) open_file_later(file);
}

void save_copy_command() {
  ctrace_printf("save_copy_command\n");
  if (is_save_locked(1) != 0) return;
  std::string source;
  if (get_current_drawing_name(source) == 0 || source.empty()) return;
  const std::string extension = get_file_ext(source);
  std::string folder = viewer_prefs.save_copy_folder;
  if (folder.empty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  QFileDialog dialog(frame_window(), "Save a Copy", QString::fromLocal8Bit(folder.c_str()));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QString::fromLatin1(save_copy_filter(extension, viewer_prefs.distrib).c_str()));
  if (extension.size() > 1) dialog.setDefaultSuffix(QString::fromLatin1(extension.c_str() + 1));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string target = dialog.selectedFiles().first().toLocal8Bit().toStdString();
  // The folder is remembered even if the copy then fails.
  viewer_prefs.save_copy_folder = get_drive_dir(target);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Directories");
  ini_write_string("SaveCopyFolder", viewer_prefs.save_copy_folder.c_str());
  const int32_t error = copy_document_file(source, target);
  if (error == EINVAL) {
    msg_box(view_window(), "A copy cannot replace the drawing's own file:\n" + target, "Save a Copy", kMbIconStop);
  } else if (error != 0) {
    msg_box(view_window(), "The copy could not be written:\n" + target + "\n\n" + std::strerror(error),
            "Save a Copy", kMbIconStop);
  }
}
