#pragma once
// The frame's main menu and accelerators, and the frame's handling of a menu
// command: menu items, accelerators and commands posted again all arrive at
// on_frame_command, which only records them (the main loop runs them).
#include <cstdint>

class QMenuBar;
class QWidget;

// A menu command (identifier in the low 16 bits) for a window of the frame:
// while a command runs it becomes the command interrupt, else a customer
// edition command (501-506) runs and a main-menu id gets its path.
void on_frame_command(QWidget* window, int32_t command);

// Loads the named menu resource as the menu bar of a window-table entry;
// 1 when loaded.
int32_t load_menu_resource(int32_t index, const char* name);
// The main menu bar (null before it is loaded).
QMenuBar* main_menu();
// The menu bar's height in the frame (0 while there is none or it is hidden).
int32_t get_menu_bar_height();
// Fits the menu bar to the frame's width.
void fit_main_menu();
// Opens the last popup of the main menu again at the pointer (the Tab key).
void reopen_last_popup();
// Binds the accelerator table with that number to the frame's keys.
void install_frame_accelerators(QWidget* frame, int32_t table);

// The help context the frame keeps (0: none). Help asked for while a frame
// menu is open (F1) opens the help at that context, else the help itself.
void set_frame_help_context(int32_t context);
int32_t frame_help_context();
void on_frame_help();
