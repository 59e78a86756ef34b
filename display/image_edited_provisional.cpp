// PROVISIONAL: display/ stand-in: the image flood fill and image saving replace it. No image can be edited
// yet, so none is ever waiting to be saved.
#include "display/image_edits.h"

int32_t get_image_edited() { return 0; }
void save_edited_image() {}
