// E-mail PDF's file in the work folder and the hand-over to the desktop's
// mail composer, always with an argument vector (never a shell).
#include "print/email_pdf.h"

#include <algorithm>
#include <filesystem>

#include "platform/desktop.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kEmailTitleLength = 64;
constexpr int kEmailContentLength = 32748;

// Bytes above 127 fail the ranges, so a letter of two UTF-8 bytes becomes two "_".
bool safe_title_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '_' || c == '.';
}

// Reads from the file and section that read_email_fields selected. The extra byte is for the
// terminator; the resize cuts the value to the returned length, a negative one counting as 0.
std::string email_field(const char* key, int length) {
  std::string value(static_cast<size_t>(length) + 1, '\0');
  const int n = ini_get_string(key, "", value.data(), length + 1);
  value.resize(static_cast<size_t>(std::max(n, 0)));
  return value;
}

}  // namespace

std::string email_pdf_folder() {
  const std::string work = get_workfile_dir();
  return work.empty() ? "" : work + "~email/";
}

void empty_email_pdf_folder() {
  const std::string folder = email_pdf_folder();
  if (folder.empty()) return;
  std::error_code ec;
  // The final "/" goes, since a path ending in it would look through a symbolic link instead of at
  // the link itself.
  const fs::path path(folder.substr(0, folder.size() - 1));
  if (fs::is_symlink(path, ec) || !fs::is_directory(path, ec)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
    // The link test comes first: is_regular_file follows links, so a link to a folder would stay.
    // remove takes the link, not its target. Real subfolders stay.
    if (entry.is_symlink(ec) || entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
  }
}

// Works byte by byte: "../plan" becomes "_._plan", its first dot replaced as leading, the second
// kept after "_". Trimming follows the cut at 64, so a cut name ends without blank or dot too.
std::string email_pdf_file_title(const std::string& title) {
  std::string safe;
  for (const char ch : title) {
    if (safe.size() >= kEmailTitleLength) break;
    char c = safe_title_char(static_cast<unsigned char>(ch)) ? ch : '_';
    // No "..", and no hidden file.
    if (c == '.' && (safe.empty() || safe.back() == '.')) c = '_';
    safe += c;
  }
  while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) safe.pop_back();
  return safe.empty() ? "drawing" : safe;
}

std::string email_pdf_path(const std::string& title) {
  const std::string folder = email_pdf_folder();
  if (folder.empty()) return "";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // This test decides, not the error of create_directories, and it refuses a link in the folder's
  // place, which would put the PDF elsewhere.
  if (!fs::is_directory(folder, ec) || fs::is_symlink(folder.substr(0, folder.size() - 1), ec)) return "";
  return folder + email_pdf_file_title(title) + ".pdf";
}

EmailFields read_email_fields() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("EmailPDF");
  EmailFields f;
  f.to = email_field("To", 1024);
  f.cc = email_field("Cc", 1024);
  f.subject = email_field("Subject", 1024);
  f.content = email_field("Content", kEmailContentLength);
  return f;
}

std::vector<std::string> email_pdf_arguments(const EmailFields& fields, const std::string& pdf) {
  std::vector<std::string> args;
  const auto add = [&args](const char* option, const std::string& value) {
    if (value.empty()) return;
    args.emplace_back(option);
    args.push_back(value);
  };
  add("--subject", fields.subject);
  add("--cc", fields.cc);
  add("--body", fields.content);
  add("--attach", pdf);
  // The address has no option before it and goes last.
  if (!fields.to.empty()) args.push_back(fields.to);
  return args;
}

int32_t send_pdf_by_email(const std::string& pdf) {
  const std::vector<std::string> args = email_pdf_arguments(read_email_fields(), pdf);
  std::string error;
  // Success means only that the program started, not that a message was sent.
  if (start_program("xdg-email", args, "", error)) {
    ctrace_printf("send_pdf_by_email: xdg-email started for %s\n", pdf.c_str());
    return 1;
  }
  ctrace_printf("send_pdf_by_email: xdg-email could not start: %s\n", error.c_str());
  const std::string text = "The mail program could not be started (xdg-email: " + error +
                           ").\n\nThe PDF file is\n" + pdf + "\nAttach it to your message by hand.";
  msg_box(frame_window(), text, "E-mail PDF", kMbOk | kMbIconExclamation);
  return 0;
}
