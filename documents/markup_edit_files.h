#pragma once
// Mark-up edit files: where a drawing's mark-ups are saved apart from it and
// under which names, and writing, copying and deleting them. Every file is
// written under a temporary name in its own folder and renamed over the old
// one, so a failed save never destroys the edits saved before.
#include <cstdint>
#include <string>
#include <string_view>

// A name from a drawing (a layout's name, a drawing's title) as a safe part of
// a file name: separators, control characters and ".." become "_", so it can
// never lead out of the folder it is joined to.
std::string safe_name_part(std::string_view text);

// The edit file names of a drawing for a layout (empty for model space) in a
// folder: folder/title_ext[_layout].vtm and, when companion is given,
// folder/title_ext_vt-markup[_layout].dwg (ext: the drawing's extension in
// lower case, without its dot).
void markup_edits_file_path(const std::string& drawing, const std::string& layout, std::string folder,
                            std::string& main, std::string* companion);
// The same for a folder index (-1 the drawing's own folder); the companion
// name only for an edits folder (index 0 or more), else it is emptied.
void markup_edits_file_name(const std::string& drawing, const std::string& layout, int32_t index,
                            std::string& main, std::string* companion);
// The name of the current drawing's layout for its edit files: empty in
// model space and without layouts.
std::string markup_layout_name();
// The name of a drawing's layout for its edit files, by its drawing slot and
// the reader's layout index (empty for model space).
std::string markup_layout_name(int32_t slot, int32_t layout_index);

// The temporary edits folder of a folder index (work folder, "~edits", the
// index) and the main edit file name of a drawing in it, both folders made
// when missing; false (after message 1132) when a folder cannot be made.
bool temp_edits_file_name(const std::string& drawing, const std::string& layout, int32_t index,
                          std::string& path);

// 0 when the folder exists or was made, -1 when it cannot be made; the second
// form shows message 1132 with the folder then.
int32_t ensure_folder(const std::string& folder);
int32_t make_folder_msg(const std::string& folder);

// Writes the current drawing's mark-up edits to path (through a temporary
// file beside it). 1 written: the drawing's unsaved-mark-ups flag is cleared;
// 0 failed: a message names the file, the old file and the flag stay.
int32_t save_markup_edits_to(const std::string& path);

// Edits files found for a drawing being opened that could not be read or
// merged (the drawing opened without them) are remembered; before a save
// writes over one the user is asked. 1 when path may be written (it is none
// of them, or Yes was answered: it is forgotten then), 0 when No was.
void note_unreadable_markup_edits(const std::string& path);
int32_t may_write_over_markup_edits(const std::string& path);

// The edits folder for a save: -1 beside the drawing ("SaveLocation" 1, or no
// edits folder), 0 or more a configured folder; kEditsFolderCancelled when
// the user cancelled the choice.
inline constexpr int32_t kEditsFolderCancelled = -2;
int32_t choose_edits_folder();

// Dialog 5800 over the configured folders (count), the preselected one first
// shown: the chosen index (also written as "Markup"/"idxSaveEditsFolder" of
// the user ini) or kEditsFolderCancelled.
int32_t ask_edits_folder(int32_t preselect, int32_t count);
// The offer to save on close (dialog 5090) for the drawing's name (with its
// layout's name when it has several): 1 Save, 2 Discard, -1 Cancel.
int32_t ask_save_edits_on_close(const std::string& shown_name);
