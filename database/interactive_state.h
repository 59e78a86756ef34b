#pragma once
// Returning the engine's interactive state to neutral after a command.

// Clears the block/external-reference flag, the viewport-clip flag, the
// layer-append mode, the redraw-interrupt word and the inside-window and
// no-clipping flags of the drawing pass; makes redraws interruptible again and
// resets the local frames.
void SET_NOLOCK();
