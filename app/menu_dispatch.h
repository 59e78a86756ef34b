#pragma once
// The menu command dispatch: the group dispatcher reads the group code of the
// current path and calls the group's handler, which reads the item code (and
// the sub-item code of a submenu) and runs the command. A code of 1 where a
// code is expected is skipped; codes no handler lists run nothing.
#include <cstdint>

// Returns the next code of the current path.
using CodeSource = int32_t (*)();

int32_t dispatch_menu_command(CodeSource next);

int32_t menu_file(CodeSource next);
int32_t menu_edit(CodeSource next);
int32_t menu_view(CodeSource next);
int32_t menu_image(CodeSource next);
int32_t menu_settings(CodeSource next);
int32_t menu_markup(CodeSource next);
int32_t menu_measure(CodeSource next);
int32_t menu_qa(CodeSource next);
int32_t menu_inquire(CodeSource next);
int32_t menu_help(CodeSource next);
int32_t menu_edit_touchup(CodeSource next);
int32_t menu_view_goto(CodeSource next);
int32_t menu_view_rotate(CodeSource next);
int32_t menu_markup_wipeout(CodeSource next);
