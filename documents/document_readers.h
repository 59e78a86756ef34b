#pragma once
// The readers that open a document of a kind other than DWG and DXF, as the
// open by file type calls them.
#include <cstdint>
#include <string>

// The engine's own files: a drawing file (.DTA) opens its first sub-drawing,
// a block file (.DF3) its block, each as the drawing; 0 on success, else 1
// (after box 1501, the entry added for it taken out again).
int32_t READ_DTA();
int32_t READ_DF3();
// The path of the open in progress becomes the open file's name and its type
// the current file type.
void remember_open_file_name(const std::string& path);

// Zip archives: unpacks and queues the drawings they hold; 0, or -1 when
// the archive could not be read or unpacked or holds no drawing (each said
// in a message): the open is then refused.
int32_t open_zip_archive(const std::string& path);
// Shapefiles are converted into a drawing first: 0 and the converted
// drawing's path, or the converter's status after a message.
int32_t convert_shapefile(std::string& path);
// DWF files would be converted into a DWG first: 0 when path then names it;
// -2 (after a message that DWF files cannot be opened) when no converter is
// there to do it.
int32_t convert_dwf(std::string& path);
// A PDF document: the drawing cleared, the document's mark-up edits read,
// the page symbol of page 1 at the origin and the first view. 0 on success,
// -1 (after a message naming the file) when the file cannot be read.
int32_t open_pdf_document(const std::string& path);
// The images in a raster file, and the placing of its base image (-1 when it
// could not be placed).
int32_t raster_image_count(const std::string& path);
int32_t load_raster_base(const std::string& path, int32_t value, int32_t images, double rotation);

// Shows that a kind of file is not read by this version (string 9500) and
// takes the entry added for it out again when it is still the current one.
void refuse_document_kind(const std::string& kind, const std::string& path, int32_t added_slot);
