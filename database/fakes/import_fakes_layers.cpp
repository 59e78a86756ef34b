/*
 * Reads both import flags from layer_services_fake, where a test scripts them; they default to 0.
 */
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

int32_t import_reading_entities() { return layer_services_fake.reading_entities; }
int32_t import_met_extra_data_point() { return layer_services_fake.extra_data_point; }
