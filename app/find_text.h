#pragma once
// Find Text (Edit menu).

// Opens the Find dialog.
void open_find_dialog();
