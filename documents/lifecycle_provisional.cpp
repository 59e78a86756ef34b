// PROVISIONAL: documents/ stand-in: the active view word of the views and the preferences' import settings replace it.
// Least forms of the hooks the engine's database clear and start-up call:
// no active view word to reset; the import settings only kept.
#include "database/upcalls.h"
#include "import/upcalls.h"
#include "runtime/upcalls.h"
#include "views/upcalls.h"

void reset_active_view_word() {}
namespace {
double thick_factor = 0.5;
int32_t empty_blocks = 0;
}  // namespace
void set_import_settings(int32_t&, int32_t&, int32_t& empty_block_mode, double& plot_thick) {
  empty_blocks = empty_block_mode;
  thick_factor = plot_thick;
}
int32_t empty_block_insert_mode() { return empty_blocks; }
double plot_thick_factor() { return thick_factor; }
