#pragma once
// The viewer's information blocks in a written drawing: _INFO_MARKUP_EDITS
// (QA numbering, the raster image's size, pages, the drawing-file version),
// _INFO_QA_ATTRIBS (the QA attribute tags and their defaults) and
// _INFO_MEASURE_EDITS (the measuring settings). Each is a block holding one
// POINT at the origin, inserted once in model space at the origin; its
// invisible ATTRIBs after the INSERT carry one setting each (tag = setting,
// value = text), 1.5 text heights apart, closed by a SEQEND. The reader
// (dwgread/viewer_data.h) restores the settings from them.
#include <cstdint>

void wdxf_write_markup_info();
void wdxf_write_qa_info();
void wdxf_write_measure_info();
