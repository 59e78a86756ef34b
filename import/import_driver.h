#pragma once
// The import of a DWG or DXF file (also a mark-up edits file) into the
// engine's drawing: the driver, the opening of the file through the reader,
// the item loop, and the shared pieces of every read (no drawing to the
// window, progress, the abort poll, the end of a read).
#include <cstdint>

#include "runtime/fixed_text.h"

// The item code of a drawing to explode, which the item loop also hands
// back as its error code.
inline constexpr int32_t kExplode = 210;

// Option bits of XJRDXF.
inline constexpr int32_t kImportShapefile = 0x40;
inline constexpr int32_t kImportDwf = 0x80;
inline constexpr int32_t kImportExplode = 0x100;
inline constexpr int32_t kImportLayerStates = 0x200;
inline constexpr int32_t kImportNameGiven = 0x400;
inline constexpr int32_t kImportAudit = 0x800;
inline constexpr int32_t kImportEditsOnly = 0x1000;
inline constexpr int32_t kImportMerge = 0x2000;

// The import: status 0 DXF, 1 DWG (in/out); options as above (the read may
// set 0x100 in the caller's word); error 0 complete, 1 failed, -2 the read's
// own open failed or a reference's block file could not be written.
void XJRDXF(int32_t& status, int32_t& options, int32_t& error);
// One read of the file that the DWG flag selects.
void XJRDXF0(int32_t& options, int32_t& error);
void READ_DXF_CORE(int32_t& options, int32_t& error);
void INIT_DXFIN_CORE(int32_t& options, int32_t& error);
void END_DXFIN_CORE(int32_t& error);
// Ends any read (shared with the plot and point importers).
void FINISH_READ();
// low + (high - low) * step / steps percent on the status bar.
void DXFIN_PROGRESS(int32_t& low, int32_t& high, int32_t& step, int32_t& steps);
void VW_SHOW_PROGRESS_BAR(int32_t& on);
// Messages 3181..3183 in one window when the drawing holds no point and no symbol.
void NO_ENTS_MSG();
void SET_ACTIVE_PEN();
void RESTORE_LOC_TRANZ(int32_t& saved);
// The NGA keys of the dimension texts' attribute names.
void INDEX_EX_DIM_NGAS();
// Message id on the message line (its first 72 characters); CBELLZ_DXF
// (dwgread/upcalls.h) shows it in an error box.
void C_PRNTZ_DXF(int32_t& id);

// Opening.
void GET_DXFDWG_FNAM(TextRef name, int32_t& length);
void PEEK_DXFDWG_ACADVER(int32_t& version);
void CONVERT_TO_ACAD2000(int32_t& audit, int32_t& status);
void SET_DXF_DWG_READ_METHOD(int32_t& options, int32_t& status);
void OPEN_DXF_DWG_FOR_READ(int32_t& options, int32_t& status);
void CLOSE_DXF_DWG();
// Size in bytes of the named file (0 when missing).
int32_t IFILE_LEN(TextRef name, int32_t& length);

// The item loop.
void DXFIN_READ_BLOCKS(int32_t& error);
void DXFIN_ADD_ENTITY(int32_t& error);
int32_t IUSER_ABORT_DXFIN();
void INIT_LINTYP();
