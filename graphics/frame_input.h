#pragma once
// What the main loop asks of the device layer's input between commands.

// Puts the arrow cursor back on the view.
void restore_arrow_cursor();
// Clears the key modifier that a held key left for the next command.
void clear_key_modifier();
