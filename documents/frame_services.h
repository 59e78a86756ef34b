#pragma once
// What the application frame asks of the documents and settings layer at
// start-up, for handed-over command lines and at shut-down.
#include <cstdint>
#include <string>

// Loads the preferences from the ini files ("ConfirmQuit" among them).
void load_preferences();
// The "ConfirmQuit" preference (1: ask before quitting).
int32_t confirm_quit_pref();
void set_confirm_quit_pref(int32_t flag);
// Closes every drawing after offering to save unsaved mark-up edits; 2 when
// the user cancels.
int32_t ICLOSE_ALL_DRAWINGS();
// "/z=" (1), "/zv=" (2), "/zq=" (4); 0 for any other argument.
int32_t parse_zoom_switch(const std::string& argument);
void goto_named_view_arg();
// Prints the current drawing with the option bits and the paper-bin value.
void run_print(int32_t options, int32_t value);
// The view window's start-up timers: 3336 marks the start-up done once the
// engine runs; then each 3335 tick opens the next queued file (or runs the
// next batch file).
void on_startup_timer(int32_t view, int32_t id, int32_t repainting);
// 1 once timer 3336 has fired with the engine ready.
int32_t startup_done();
// Marks the start-up as not done: each start of the program waits for 3336 again.
void reset_startup_done();
// Opens a document by its file type.
void open_document_file(const std::string& path);
// The drawing that get_current_drawing_name names (the one opened last).
void set_current_drawing_name(const std::string& path);
// Closes one (0 the current) or all (-1) drawings; 2 when cancelled.
int32_t close_drawing(int32_t position, int32_t flag);
void close_drawing_by_name(const std::string& name);
void rename_session_entry(const std::string& old_name, const std::string& new_name);
// The file-type code of an extension (without dot) from the external
// translators list; -1 when it is not mapped.
int32_t mapped_file_type(const std::string& ext);
// The load-rotation preference of a file kind ("Tif", "Bmp", "Jpg", "Cal",
// "Hpg"): rotation code 0-3 (quarter turns).
int32_t load_rotation_pref(const std::string& kind);
void set_load_rotation_pref(const std::string& kind, int32_t code);
// Sets full (1, after the engine message) when the session history holds its
// most drawings; the open queue is then emptied.
void CHECK_MAX_SUBS(int32_t& full);
// The number of entries of the session history.
void IHIST_COUNT(int32_t& count);
// Removes Minimize from the frame's system menu.
void remove_minimize_item();
