// PROVISIONAL: import/ stand-in: the import's extended data, stored attributes and page tags replace it.
// Until they are built nothing is attached and no entity is tagged.
#include "import/extra_data.h"

void READ_XDATA(int32_t&, int32_t&, int32_t&, int32_t& ierr, int32_t& value, int32_t& hyperlink) {
  ierr = 0;
  value = 0;
  hyperlink = 0;
}
void READ_NGAS(int32_t&, int32_t& ierr) { ierr = 0; }
void ATTACH_STORED_NGAS(int32_t&, int32_t&, int32_t& ierr) { ierr = 0; }
void APPEND_V_PAGE(int32_t&, int32_t&) {}
