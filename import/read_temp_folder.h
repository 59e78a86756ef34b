#pragma once
// The private folder of a DWG/DXF read: made inside the work folder when the
// read starts (readable by the user only, under a fresh name) and removed
// with its files when the read ends. Temporary files of the read go there.
#include <string>

void begin_read_temp_folder();
void end_read_temp_folder();
// The folder with a trailing "/"; "" outside a read or when it could not be made.
const std::string& read_temp_folder();
