// PROVISIONAL: markup/ stand-in: the QA symbols replace it.
// Until QA symbols are built no plane is the leader of one.
#include "display/upcalls.h"

int32_t INQ_IS_QA_LEADER(int32_t&, int32_t& owner) {
  owner = 0;
  return 0;
}
