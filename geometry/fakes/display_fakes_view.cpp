/*
 * Logs each XJWAL_P call with its mode and does nothing else.
 */
#include "geometry/fakes/view_fake_log.h"
#include "geometry/upcalls.h"

void XJWAL_P(int32_t& mode) { view_fake_log().push_back("XJWAL_P " + std::to_string(mode)); }
