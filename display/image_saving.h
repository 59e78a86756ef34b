#pragma once
// Saving the view as an image, and the imaging settings, as the frame and the
// command line use them.
#include <cstdint>
#include <string>

// At start-up, once the engine runs: the Image menu marks the display mode
// that the preferences loaded.
void read_imaging_ini();
// Recognises the save-as-image switches ("/s" forms, "/col", "/out", "/dpi")
// and sets the image-save request; other arguments are ignored.
void save_image_switch(const std::string& argument);
// Saves the view as the request says and clears it.
void save_image_as(int32_t request);
// Clears the bilevel image-output flag of the image saving.
void clear_bilevel_image_flag();
