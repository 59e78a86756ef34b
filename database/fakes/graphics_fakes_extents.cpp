#include "database/fakes/graphics_fakes_extents.h"

#include "database/upcalls.h"

int32_t fake_out_of_limit_flag = 0;

int32_t& out_of_limit_flag() { return fake_out_of_limit_flag; }
