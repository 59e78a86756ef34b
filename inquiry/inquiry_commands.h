#pragma once
// The measuring and inquiry commands of the menus.
#include <cstdint>

// 1 path length, 2 rectangular area, 4 polygon area, 5 dimension,
// 6 horizontal dimension, 7 vertical dimension.
void MEASURE(int32_t& command);
void measure_styles_dialog();
void measure_settings_command();
// The Inquire commands by option and argument (1,1 point ... 13,1 drawing
// information).
void XJ13X(int32_t& option, int32_t& argument);
// Inquire > Entity: picks entities of any kind and reports each until the
// user ends the pick.
void INQENT();
// Inquire > Attributes: picks entities of any kind and reports the
// attributes of each until the user ends the pick.
void INQNGZ();
