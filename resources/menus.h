#pragma once
// The program's menus and accelerator tables, found by name and number. Every
// menu command carries its numeric id as the QAction's data; an item's text
// holds its mnemonic ("&") and, after a tab, the text of its accelerator
// (shown only: the accelerator table binds the keys).
#include <cstdint>
#include <vector>

class QMenuBar;
class QWidget;

// A new menu bar of the named menu resource ("VIEWER", any case) owned by
// parent, or null when there is no such menu.
QMenuBar* create_menu_bar(const char* name, QWidget* parent);

// One accelerator: a key sequence in Qt's portable text form and the command
// id it sends.
struct Accelerator {
  const char* keys;
  int32_t id;
};
// The accelerator table of that number (empty when there is none).
const std::vector<Accelerator>& accelerator_table(int32_t id);
