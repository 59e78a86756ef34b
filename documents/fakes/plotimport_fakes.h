#pragma once
#include <cstdint>

// Times the plot settings were read; the unit index of their last write (-2
// none).
extern int32_t g_plot_settings_reads, g_plot_settings_written_unit;
