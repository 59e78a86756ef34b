// PROVISIONAL: plotimport/ the plot reader's polygon lists and edge array replace this file.
// The plot reader keeps no polygon lists or edge array yet; a drawing read
// frees them after every read, which leaves nothing to release.
#include "dwgread/upcalls.h"

void poly_buf_free() {}
void poly_buf2_free() {}
void poly_edges_free() {}
