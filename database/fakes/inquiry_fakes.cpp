#include "database/fakes/inquiry_fakes.h"

#include "database/upcalls.h"

std::string inquiry_fake_block_name;

// The length is measured on the filled field after trimming, so it describes what the caller
// received.
void GET_BLOCK_NAME(TextRef name, int32_t& len) {
  name.assign(inquiry_fake_block_name);
  len = static_cast<int32_t>(name.trimmed().size());
}
