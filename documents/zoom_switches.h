#pragma once
// The start-up view switches of the command line: "/z=x,y,scale" (mode 1),
// "/zv=name" (mode 2) and "/zq=name" (mode 4), applied to the first drawing
// read and then forgotten.
#include <cstdint>
#include <string>

struct ZoomSwitch {
  int32_t mode = 0, previous_mode = 0;
  double x = 0.0, y = 0.0, scale = 10.0;
  std::string view_name, qa_name;  // upper-cased
  // 1 when the drawing read last took its first view from "/z=": an image
  // that the command line saves of it shows that view.
  int32_t image_view = 0;
};
extern ZoomSwitch zoom_switch;

// Reads a switch argument: its mode, 0 for anything else.
int32_t parse_zoom_switch(const std::string& argument);
// The "/zq=" text into string slot 1 (slot 2 as well past 128 characters).
void get_zq_switch_text();
// 1 when the start-up view switch is "/zq=".
int32_t is_zq_switch();
// Forgets the switch and its texts once applied, remembering whether it was
// "/z=" for the command line's image save.
void clear_zoom_switch();
// The "/z=" centre and scale.
void get_zoom_switch_values(double& x, double& y, double& scale);
