#pragma once
// The file name of a print run's PDF output.
#include <cstdint>
#include <string>

// The file of the next PDF output: the name set by the save command; else, for
// a command-line print, the current drawing's name with the extension "pdf",
// beside it or where the command line's "/out=" puts it (its folder, or the
// PDF file it names). A name that is the open document's own file becomes
// the first free numbered name beside it (title001.pdf ...), so a PDF
// document is never written over.
std::string pdf_output_name();
// The file the Print dialog proposes for PDF output: pdf_output_name, except
// that the default beside the drawing goes to the home folder when the
// drawing's folder cannot take it (gone, read-only, or the program's work
// folder, where archives are unpacked). "" with no drawing open.
std::string pdf_dialog_file_name();
// The rule itself: the name set (may be empty), the open document's file, the
// command line's output folder ("" when none) and its other output path (""
// when none: a PDF file, else a folder that does not exist).
std::string pdf_output_name_for(const std::string& set_name, const std::string& own, const std::string& folder,
                                const std::string& out_path = "");
// A command-line "/pdf" print whose options keep an existing file ("/pdf4":
// the output takes the first free numbered name beside it instead), and one
// whose options open the file written with the desktop's handler ("/pdf64").
int32_t pdf_keeps_existing_file();
int32_t pdf_opened_afterwards();
