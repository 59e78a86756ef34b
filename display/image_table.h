#pragma once
// The image table: loaded raster images by slot (slots count from 1 in the
// engine and the symbol records, 0 = none; from 0 in the functions that take
// an index), loading an image or a page's information into a new slot,
// freeing one slot or the whole table. Functions of the Windows layer; the
// ones the engine calls take their arguments by reference.
#include <cstdint>

// Loads page (from 1) of the file into a new slot: a 1-bit image is inverted
// for a dark background unless keep_bilevel is set, the background is white
// or the file is a TIFF whose photometric tag is 1 (mode_out 3 when inverted,
// 2 when not; left alone for images of more bits); turned by angle (radians)
// unless it is below a hundredth of a degree; made grey in black-and-white
// mode when the preferences ask for it. Returns the slot, or 0 with status
// -1 after the load error box when the file cannot be loaded.
int32_t load_image_file(const char* path, int32_t keep_bilevel, int32_t& mode_out, double angle, int32_t page,
                        int32_t& status);
// The information of page (from 1) of the file in a new slot, without its
// pixels (status 0). Slot 0 when the information cannot be read.
int32_t load_image_page(const char* path, int32_t page, int32_t& status);
// The slot's size, resolution (300 when the file declares none) and bits per
// pixel, and the size of the last file loaded (before turning). Returns 0.
int32_t get_image_info(int32_t slot, int32_t& width, int32_t& height, int32_t& file_width, int32_t& file_height,
                       int32_t& x_resolution, int32_t& y_resolution, int32_t& bits_per_pixel);
// The page count of the file; 1 (and a trace line) when it cannot be read.
int32_t get_image_file_info(const char* path);
// Engine entry: the size of page of the file in string slot 1, in pixels and
// millimetres; the information is kept in a slot until the table is freed.
void get_image_page_size(int32_t& page, int32_t& width, int32_t& height, double& width_mm, double& height_mm,
                         int32_t& slot);
void get_image_page_size_c(const char* path, int32_t page, int32_t& width, int32_t& height, double& width_mm,
                           double& height_mm, int32_t& slot);

// A free slot (number from 1), the table grown by 5 when full; 0 when the
// table cannot grow.
int32_t alloc_image_slot();
// Frees the pixels of slot index (from 0); a slot holding only file
// information stays used.
void free_image_slot(int32_t index);
// Engine entry: frees slot - 1 when slot is not 0, and sets slot to 0.
void free_image_handle(int32_t& slot);
// Frees every slot and the table.
void free_loaded_images();
// Slots handed out and allocated so far.
int32_t image_table_count();
int32_t image_table_capacity();

// Saves the slot's image (from 1) in the format of the code (1 bmp, 2 tif,
// 3 jpg, 4 cal, 5 gif, 6 png) with its own bits per pixel and resolution; 1
// when saved, else 0 (the trace says why).
int32_t save_image_file(int32_t slot, const char* path, int32_t format);
