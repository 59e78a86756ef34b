/*
 * Two globals set by tests drive both answers; with the default offset of 100, layer 5 gives 105.
 */
#include "database/fakes/import_fakes.h"

#include "database/upcalls.h"

int32_t import_fake_paper_space_mode = 0;
int32_t import_fake_ps_layer_offset = 100;

int32_t import_paper_space_mode() { return import_fake_paper_space_mode; }
int32_t DXFIN_UNPACK_PS_UNFROZEN(int32_t& layer) { return layer + import_fake_ps_layer_offset; }
