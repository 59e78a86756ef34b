#pragma once
// Test fake of the display scales (pixels per drawing unit).
extern double fake_display_scale_x;
extern double fake_display_scale_y;
