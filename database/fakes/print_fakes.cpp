/*
 * Holds the range switch in a global, so a clear shows in the next read.
 */
#include "database/fakes/print_fakes.h"

#include "database/upcalls.h"

int32_t print_fake_range_switch = 0;

int32_t print_range_switch() { return print_fake_range_switch; }
void clear_print_range_switch() { print_fake_range_switch = 0; }
