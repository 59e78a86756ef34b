// Fake of the attribute name table's INIT_NGA: every name gets the scripted
// key. The attribute chains' own branch fakes INIT_NGA over the real name
// table; when both meet, one goes.
#include "database/fakes/layer_services_fakes.h"
#include "database/upcalls.h"

int32_t INIT_NGA(TextRef name, int32_t& length) { return layer_services_fake.attribute_key; }
