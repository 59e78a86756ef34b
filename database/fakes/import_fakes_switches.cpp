/*
 * Answers the two import switches from globals that tests set directly; both start at 0.
 */
#include "database/fakes/import_fakes_switches.h"

#include "database/upcalls.h"

int32_t import_fake_visible_only = 0;
int32_t import_fake_in_dxf = 0;

int32_t import_visible_only_switch() { return import_fake_visible_only; }
int32_t import_in_dxf_switch() { return import_fake_in_dxf; }
