#pragma once
// The program's own icon (the frame's "main" icon): a drawing sheet with a
// blue plan, a dimension line and a red mark-up cloud, painted at the sizes
// window managers ask for, so it stays sharp from 16 to 256 pixels.
#include <QIcon>

QIcon program_icon();
