#pragma once
// The viewer's entity ids (declared with the database's upward calls).
#include <cstdint>

#include "database/upcalls.h"

// The id IGET_DBASE_ID formed last.
extern int32_t last_dbase_id;
