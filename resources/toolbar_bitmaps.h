#pragma once
// The toolbar bitmaps by resource id: the toolbox buttons 4000-4179 (24 x 24;
// an even id the raised button of toolbar command (id - 4000) / 2, the odd id
// after it the same button pressed), the image strips of the status bar's
// toolbars, 5001 (toggles: 11 images of 16 x 15 side by side) and 5002 (page
// arrows: 2 images), and the rotation check marks 350-352 (32 x 32).
#include <QImage>
#include <cstdint>

inline constexpr int32_t kToolbarBitmapSize = 24;
inline constexpr int32_t kStripImageWidth = 16;
inline constexpr int32_t kStripImageHeight = 15;

// The picture of that id, a null image when there is none.
QImage toolbar_bitmap(int32_t id);
