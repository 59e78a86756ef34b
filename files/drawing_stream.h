#pragma once
// The drawing stream of the engine's drawing files (.DTA) and block files
// (.DF3): the drivers that write and read a whole stream, the header sections
// and the version check.
//
// Drawing file, in stream order: viewer header, RGB pens, engine header (135
// words), layers, line types, fonts, points, entities (ended by -999), -999
// -999, the attribute trailer, the hyperlinks, -999 -999 -999. Block file:
// block header (3 words), layers, line types, fonts, points, entities, -999
// -999, the attribute trailer, -999 -999 -999.
//
// Strings of the viewer header are a character count L (trailing blanks not
// counted, 1 for an all-blank text) and (L - 1) / 4 + 1 words of text.
#include <cstdint>

#include "runtime/fixed_text.h"

inline constexpr int32_t kFileVersion = 748;       // the version word written now
inline constexpr int32_t kOldestQuietVersion = 742;  // older versions are traced
inline constexpr int32_t kReferenceStatus = -98;   // UREAD status of a sub-drawing read as a reference
inline constexpr int32_t kReadFailedStatus = 999;  // status out of a failed read
inline constexpr int32_t kMaxRgbPens = 3700;       // pens 301..4000
inline constexpr int32_t kMaxNamedViews = 128;
inline constexpr int32_t kViewHeaderDoubles = 31;

// The viewer header of the current drawing: what the Windows layer keeps
// with the drawing and the drawing file carries in its viewer header.
struct XjVwhdBlock {
  int32_t world_file = 0;       // the raster document was placed through a world file
  int32_t markup_layers = 0;    // the drawing has mark-up layers
  int32_t edits_folder = 0;     // index of the mark-up edits folder
  int32_t explode_blocks = 0;
  int32_t dwg_version = 0;      // DWG/DXF version code of the source drawing
  int32_t raster_document = 0;
  int32_t pdf_document = 0;
  int32_t one_to_one_zoom = 0;  // 1:1 image zoom in force
  int32_t plot_file = 0;        // the drawing came from a plot file
  int32_t shapefile_type = 0;
  int32_t dwf_file = 0;
  int32_t point_file = 0;
  int32_t thick_lines = 0;
  int32_t wipeouts = 0;         // wipe-outs present
  int32_t pages = 0;            // pages of a multi-page drawing
  int32_t current_page = 0;
};
extern XjVwhdBlock XJVWHD;

// What the block-file reader found while a mark-up text was extracted: a
// border (any line), a background (one or five planes) and its pen.
struct MarkupTextFrame {
  int32_t border = 0;
  int32_t background = 0;
  int32_t background_pen = 0;
};
extern MarkupTextFrame markup_text_frame;

// Writes the current drawing as a drawing file on the file made current
// for writing (USEGNM); closes the file with its index. ierr: the write
// latch, 0 on success ("Drawing filed").
void UWRITE(int32_t& ierr);
// Writes the current block (the entities added since the block start) on
// the block file already open. ierr as above; the file stays open.
void UWRIT9(int32_t& ierr);
// Reads a drawing file positioned at its sub-drawing: status 1 as the
// current drawing, -98 as a reference; out 999 on failure. sx, sy, sz and
// the six doubles (offsets x, y, z and three rotation angles) place it.
void UREAD(int32_t& status, double& sx, double& sy, double& sz, double* six);
// Reads a block file; status out 999 on failure; nga 0 leaves the
// attributes unread.
void UREAD9(int32_t& status, double& sx, double& sy, double& sz, double* six, int32_t& nga);

// The version check: a version outside 742..748 is traced once per
// cleared drawing; the read goes on.
void CHECK_VERSION(int32_t& version);
// The version word in force.
int32_t INQ_IVERVT();
// Turns the once-per-drawing trace of a version mismatch on again (the
// database clear does).
void arm_version_trace();

// Header sections.
void STORE_VW_HEADER_VARS();
void STORE_RGB_PENS();
void STORE_XJ_HEADER_VARS();
void STORE_HEADER_VARS_DF3();
void READ_VW_HEADER_VARS();
void READ_RGB_PENS();
void READ_XJ_HEADER_VARS(int32_t& status, int32_t& version, int32_t& npoints, int32_t& nfonts,
                         int32_t& current_layer, double& sx, double& sy, double& sz, double* six);
void READ_XJ_HDR_VARS_DF3(int32_t& version, double& sx, double& sy, double& sz, int32_t& npoints,
                          int32_t& nfonts, double* six);
void READ_OFFSETS(int32_t& status);
