// How hard the PDF writer compresses. Qt's PDF writer compresses each page's
// content with zlib at zlib's default level and offers no way to choose
// another. A page of a large drawing holds ten megabytes and more of path
// operators; at the default level zlib spends about three times as long on
// them as at its fastest level, for a file about a fifth smaller. While fast
// compression is on, every zlib stream opened at the default level (as Qt's
// are) uses the fastest level; a level given explicitly is kept.
#pragma once

// On while a PDF document is painted, off afterwards.
void set_fast_pdf_compression(bool on);
bool fast_pdf_compression();
