/*
 * Turns each LINMOD call into a log text with its code, such as "LINMOD 3".
 */
#include <string>

#include "database/fakes/frame_services_fakes.h"
#include "database/upcalls.h"

void LINMOD(int32_t& code) { frame_services_fake.log.push_back("LINMOD " + std::to_string(code)); }
