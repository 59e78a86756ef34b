#pragma once
// Saving the view as an image, the command line's image-save switches, and
// the imaging settings, as the frame and the command line use them.
#include <cstdint>
#include <string>

// At start-up, once the engine runs: the Image menu marks the display mode
// that the preferences loaded.
void read_imaging_ini();

// The command line's image-save state, kept for the run of one command line
// (the save-requested flag is the frame's image_save_request).
struct ImageSaveRequest {
  std::string output_file;    // "/sf=" or "/out=" naming a file
  std::string output_folder;  // "/out=" naming a writable folder (ends in "/")
  int32_t format = 2;         // image format code (1 BMP .. 6 PNG, 7 PDF)
  int32_t subtype = -1;       // -1: the format's remembered sub-type
  int32_t switches_seen = 0;  // an image-save switch was met
  int32_t black_and_white = 0;  // "/sb" (cleared by "/sc")
  int32_t monochrome = 0;     // TIFF sub-type 3 or CALS: 1-bit output
  int32_t malformed = 0;      // an image switch was refused (unknown form, bad size)
};
extern ImageSaveRequest image_save_state;

// Takes one image-save switch of the command line: "/s", "/s=type[,n]",
// "/sb", "/sc", "/sf=path", "/out=path", "/sl=x", "/sz=WxH", "/col=n",
// "/dpi=n". Texts that begin otherwise are ignored; an unknown "/s.." form is
// reported.
void save_image_switch(const std::string& argument);
// The save of the command line (bit 0 of flags skips the administrator's
// save lock): the output name, else the current drawing's name (in the
// output folder), with the format's extension; the image-edited flag is
// cleared when it was saved. 1 saved, 0 refused or nothing to save, else the
// failure code.
int32_t save_image_as(int32_t flags);
// Monochrome output off and no image switch seen yet (a later start's
// command line begins with it).
void clear_bilevel_image_flag();

// Converts (a single unedited, unturned raster document) or renders and
// saves the view; 1 when saved.
int32_t save_view_image(const std::string& path, int32_t format, int32_t subtype, int32_t flag);
// Page (from 1) of source written as format / sub-type at its own size; 1 or
// the failure code.
int32_t convert_image_file(const std::string& source, const std::string& target, int32_t format, int32_t subtype,
                           int32_t page);
// Renders the drawing into the save bitmap of width x height (margins,
// range, background and resolution of the Save Image settings); the base
// image's size iw x ih and its offsets place it when the save bitmap is made
// from it. bpp: the bits per pixel to write with. 1 on success, 0 (after
// message 1450) when no image can be made.
int32_t render_view_to_image(int32_t width, int32_t height, int32_t iw, int32_t ih, int32_t left, int32_t top,
                             int32_t& bpp);
// Writes the save bitmap at the "DPI" resolution and frees it; 1 or the
// failure code.
int32_t save_image_buffer(const std::string& path, int32_t format, int32_t subtype, int32_t bpp);
// 1 while the view is rendered into an image.
int32_t image_rendering();

// The image-edited flag: set by the image fill, cleared by a successful save.
void set_image_edited(int32_t flag);
int32_t get_image_edited();
// The image fill command of the customer editions: fills the picked area of a
// loaded raster image with the chosen grey until a pick other than the left
// button.
int32_t image_flood_fill();
