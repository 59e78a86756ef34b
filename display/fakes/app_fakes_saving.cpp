/*
 * Answers the save lock and hands out the two requests as references into the shared fakes.
 */
#include "display/fakes/image_saving_fakes.h"

int32_t is_save_locked(int32_t) { return image_saving_fakes().save_locked; }
int32_t& print_request() { return image_saving_fakes().print_request; }
int32_t& image_save_request() { return image_saving_fakes().image_save_request; }
