#include "database/fakes/graphics_fakes_extents.h"

#include "database/upcalls.h"

#include "database/fakes/graphics_fakes.h"

// The extents tests and the other database tests share one flag.
int32_t& fake_out_of_limit_flag = graphics_fake.out_of_limit;
