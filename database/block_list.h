#pragma once
// The block list: the block references met while drawing and their cached
// display lists.

// Discards the block list and its cached display lists, so that blocks are
// drawn again (after a change of layer states, and when the database is
// cleared).
void INIBLK();
