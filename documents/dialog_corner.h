#pragma once
// Where the list and entry dialogs open: in the bottom-right corner of the
// view, unless the user asked for them elsewhere.
class QWidget;

// Moves the dialog so that its right and bottom edges lie 15 pixels inside
// the view window's right and bottom edges, unless the no-corner flag is set.
void place_dialog_corner(QWidget* dialog);
