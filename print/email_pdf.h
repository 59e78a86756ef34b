#pragma once
// E-mail PDF: the print goes as a PDF into a folder of the work folder that
// the next start empties, and the desktop's mail composer (xdg-email) opens
// with it attached. The message's fields come from section "EmailPDF" of the
// user ini: "To", "Cc", "Subject" and "Content" (up to 32748 bytes); "From"
// is the mail program's own.
#include <cstdint>
#include <string>
#include <vector>

struct EmailFields {
  std::string to, cc, subject, content;
};

// The folder of e-mailed PDFs: "~email/" of the work folder ("" before the
// work folder is known).
std::string email_pdf_folder();
// Removes the files the folder holds (at the program's start): only what
// lies directly in it, never following a symbolic link out of it.
void empty_email_pdf_folder();
// The file name of a drawing title in a safe alphabet: letters, digits,
// blanks, "-", "_" and single dots, every other character "_", no leading
// dot, at most 64 characters; "drawing" when nothing is left.
std::string email_pdf_file_title(const std::string& title);
// The PDF file that E-mail PDF of the drawing titled so writes (the folder
// made); "" when the folder cannot be made.
std::string email_pdf_path(const std::string& title);
// The fields of section "EmailPDF" of the user ini.
EmailFields read_email_fields();
// xdg-email's arguments: "--subject", "--cc", "--body" with their values,
// "--attach" with the file, then the address; empty values are left out.
std::vector<std::string> email_pdf_arguments(const EmailFields& fields, const std::string& pdf);
// Opens the mail composer on the PDF with the user ini's fields: 1 when
// xdg-email started; else a box names the PDF so that it can be attached
// by hand, and 0.
int32_t send_pdf_by_email(const std::string& pdf);
