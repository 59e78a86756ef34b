#pragma once
// Help, the About box, the help file's work-folder copy, the DDE server and
// the GPS link.
#include <cstdint>
#include <string>

class QWidget;

// ---- Help ---------------------------------------------------------------------------

// The program's help file.
inline constexpr const char* kHelpFileName = "vwhelp4.chm";

// The path of a help file: the program folder + name, or on a network
// installation the work folder + name, where the program's help file is
// copied once when missing.
std::string help_file_path(const std::string& name);
// 1 on a network installation (the "Server" setting).
int32_t is_network_install();
// Makes the work-folder copy of the help file when it is missing (at exit).
void refresh_help_file();
// Shows a help file: command 0 its start page, 15 the topic of context id
// data; the result of the help service, 0 when nothing can show the file.
int32_t html_help(QWidget* window, const std::string& file, int32_t command, int32_t data);
// The help viewer the service starts (empty when none is installed).
void get_html_help_location(std::string& path);

// The file assigned to F1 and Help's first item, at its start page.
void show_help();
// The help file at a help context; context 0 opens the help as show_help.
void show_help_context(int32_t context);
// Help's second item: the user-defined help file, or message 3164 with a
// bell when none is assigned.
void show_user_help();
// Help menu set-up (once, with the first menu-state update): the user-defined
// help file of "AppHelp" in section "Run" of the user ini, found in the work
// or program folder, is offered as item 216 ("AppHelpMenu"), or on F1 and
// item 215 with "F1" = 1; without one item 216 is removed.
void setup_user_help_menu();
// Forgets the Help menu's assignment (the next set-up reads it again).
void reset_help_assignment();

// ---- About box ----------------------------------------------------------------------

void show_about_box();
// measure_dialog_item_text (runtime/upcalls.h): the text's rectangle is
// vertically centred in the item, from its left edge or centred, no larger
// than the item.
// The distributor editions: 1 German, 2 French, 0 the maker's own.
int32_t is_german_edition();
int32_t is_french_edition();
int32_t is_standard_edition();
// The e-mail address of the distributor edition.
std::string distributor_email();
// The e-mail link's address: "mailto:" with the subject naming the program.
std::string about_mail_link();

// ---- DDE server and GPS link --------------------------------------------------------

// Starts the DDE server and the GPS link (GPS edition only); stops them.
void dde_start();
void dde_stop();
// 1 while the GPS link is connected.
int32_t gps_link_connected();
