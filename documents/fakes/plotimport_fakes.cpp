// Fakes of the plot and point-file readers for tests below them: both fail.
#include "documents/fakes/plotimport_fakes.h"
#include "documents/upcalls.h"

void RDPLT(int32_t&, int32_t&, int32_t& error) { error = 1; }
void RDXYZ(int32_t&, int32_t& status) { status = 1; }
void INIT_NEW() {}

// The plot settings are held in memory; a write records the unit index.
PlotImportSettings& plot_import_settings() {
  static PlotImportSettings settings;
  return settings;
}
int32_t g_plot_settings_reads = 0, g_plot_settings_written_unit = -2;
void read_hpgl_ini() { ++g_plot_settings_reads; }
void write_hpgl_ini(int32_t unit) { g_plot_settings_written_unit = unit; }
