// PROVISIONAL: print/ stand-in: the print tags replace it. No tag is printed,
// so none stands at the bottom of the page.
#include "print/page_geometry.h"

int32_t print_tag_at_bottom() { return 0; }
