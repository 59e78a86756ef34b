// Test fakes of the documents' routines that the reader calls.
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/upcalls.h"

#include <strings.h>

// Plays the open documents towards the reader: notifications become log lines in call order, while
// questions are answered from the scripted fields of reader_fakes. The list of missing images is
// the one piece both sides share, as names the reader adds are found by its later lookups.
int32_t markup_import_active() { return reader_fakes.markup_import; }
void SET_SHAPEFILE_TYPE(int32_t& flag) { reader_fakes.log.push_back("SET_SHAPEFILE_TYPE " + std::to_string(flag)); }
void FLAG_MOSK() { reader_fakes.log.push_back("FLAG_MOSK"); }
void note_open_incomplete() { reader_fakes.log.push_back("note_open_incomplete"); }
void make_unzip_folder() { reader_fakes.log.push_back("make_unzip_folder"); }
void CURRENT_DRAWING(int32_t& position, int32_t& slot) {
  // Both outputs get the same number, so a test scripts one value for the pair.
  position = reader_fakes.drawing_slot;
  slot = reader_fakes.drawing_slot;
}
// No raster file is ever found, and the output path stays untouched.
int32_t find_raster_file(const std::string&, std::string&) { return 0; }
void offer_raster_search_path(const std::string& path) { reader_fakes.log.push_back("offer_raster_search_path " + path); }
int32_t missing_image_known(const std::string& name) {
  for (const std::string& m : reader_fakes.missing_images)
    if (strcasecmp(m.c_str(), name.c_str()) == 0) return 1;
  return 0;
}
void add_missing_image(const std::string& name) { reader_fakes.missing_images.push_back(name); }
int32_t image_type_code(const std::string& word, int32_t default_flag) {
  const char* words[] = {"bmp", "tif", "jpg", "cal", "gif", "png", "pdf"};
  // The code is the place in the list counted from 1, so "jpg" gives 3 in either letter case.
  for (int32_t i = 0; i < 7; ++i)
    if (strcasecmp(word.c_str(), words[i]) == 0) return i + 1;
  return default_flag != 0 ? 1 : 0;
}
