#pragma once
// The viewer's own data in the DXF and DWG files it writes (drawings and
// mark-up edit files), as the writer stores it and the reader finds it again:
// the information blocks (each inserted once in model space, one setting per
// ATTRIB: tag = setting, value = text), the registered application names of
// its extended data, and the header marks. Names compare without case.
#include <cstdint>

namespace viewer_data {

// ---- Information blocks ----

inline constexpr const char* kMarkupEditsBlock = "_INFO_MARKUP_EDITS";
inline constexpr const char* kQaAttribsBlock = "_INFO_QA_ATTRIBS";
inline constexpr const char* kMeasureEditsBlock = "_INFO_MEASURE_EDITS";
// The block that names the fields of an application's extended data.
inline constexpr const char* kXdataInfoBlock = "_INFO_XDATA";

// Tags of kMarkupEditsBlock ("%d" unless a text).
inline constexpr const char* kTagImageWidth = "iw";
inline constexpr const char* kTagImageHeight = "ih";
inline constexpr const char* kTagResolution = "dpi";
inline constexpr const char* kTagNextQaNumber = "nextqanum";
inline constexpr const char* kTagQaNumberIncrement = "incrqanum";
inline constexpr const char* kTagQaNumberPrefix = "qanumprefix";  // text
inline constexpr const char* kTagPageCount = "num_pages";
inline constexpr const char* kTagCurrentPage = "cur_page";
inline constexpr const char* kTagAlphaQaNumber = "alpha_qanum";
inline constexpr const char* kTagNextAlphaQaNumber = "qanextalpha";  // text

// Tags of kQaAttribsBlock: VER and NUM ("%d"), the group name and the names
// of the dimension and tolerance tags (texts); QA tag n is named by the tag
// "n" (its decimal number) and its default value by "D" followed by n.
inline constexpr const char* kTagQaVersion = "VER";
inline constexpr const char* kTagQaCount = "NUM";
inline constexpr const char* kTagQaGroupName = "ATTRIBSGROUPNAME";
inline constexpr const char* kTagQaDimensionTag = "DIMTAG";
inline constexpr const char* kTagQaPlusTolTag = "PLUSTOL";
inline constexpr const char* kTagQaMinusTolTag = "MINUSTOL";
inline constexpr char kQaDefaultPrefix = 'D';
// The names that stand when the block gives none.
inline constexpr const char* kDefaultDimensionTag = "Dimension";
inline constexpr const char* kDefaultPlusTolTag = "PlusTol";
inline constexpr const char* kDefaultMinusTolTag = "MinusTol";
inline constexpr int32_t kMaxQaTags = 120;

// Tags of kMeasureEditsBlock: the user scale ("%lf"), the others "%d".
inline constexpr const char* kTagUserScale = "user_scale";
inline constexpr const char* kTagUseDimlfac = "flg_dimlfac";
inline constexpr const char* kTagLabels = "flg_labels";
inline constexpr const char* kTagUnitSystem = "system";
inline constexpr const char* kTagLengthUnits = "units_len";
inline constexpr const char* kTagAreaUnits = "units_area";
inline constexpr const char* kTagPrecision = "units_prec";

// ---- Registered application names of extended data ----

inline constexpr const char* kAppViewer = "VISTRANE";     // the viewer's own
inline constexpr const char* kAppConverter = "BRANNIX";   // the converter's
inline constexpr const char* kAppDrawOrder = "D_O";       // draw-order numbers
inline constexpr const char* kAppShapefile = "MOSK";      // the shapefile converter's
inline constexpr const char* kAppShapefile5 = "MOSK5";
inline constexpr const char* kAppAcad = "ACAD";
inline constexpr const char* kAppHyperlink = "PE_URL";    // hyperlinks

// The attribute tags that hyperlinks arrive under: the address, then titles.
inline constexpr const char* kTagHyperlink = "PE_URL";
inline constexpr const char* kTagHyperlinkTitle = "URL_TITLE";

// ---- Header marks ----

// USERI1 = 77: converted by the converter; USERI2 = 77: draw-order data;
// USERI3 = 733 with USERI4 1 or 11: converted from a shapefile.
inline constexpr int32_t kConverterMark = 77;
inline constexpr int32_t kDrawOrderMark = 77;
inline constexpr int32_t kShapefileMark = 733;
inline constexpr int32_t kShapefileKind1 = 1;
inline constexpr int32_t kShapefileKind11 = 11;

}  // namespace viewer_data
