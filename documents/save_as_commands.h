#pragma once
// File > Save As (an image or PDF of the view), Save as PDF, and Save a Copy
// (the document's own file copied under a new name).
#include <cstdint>
#include <string>

// The message after an image was saved: an image saved over the open raster
// document (or an edited one) is opened again at once; otherwise the user is
// asked whether to view it.
void image_saved_message(const std::string& file);
// Copies source to target through a temporary file in the target's folder,
// renamed over an existing target: 0 done, else an errno value (EINVAL when
// the target is the source itself; the target is then untouched).
int32_t copy_document_file(const std::string& source, const std::string& target);
// The save-a-copy filter of a document's extension ("DWG Files (*.dwg)" in
// the maker's edition, "DWG (*.dwg)" in the distributors').
std::string save_copy_filter(const std::string& extension, int32_t distributor);
