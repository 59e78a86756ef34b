#pragma once
// The attribute trailer of the drawing stream (after the entities): the
// attribute names, a drawing file's QA tag definitions, and one record per
// attribute of every entity written, under the entity's number in the file;
// a drawing file then carries its hyperlink list.
//
// Trailer: 0, 9999, packed (0, 32), the name count m, m names of 32
// characters; drawing files: the QA tag count q and, when q > 0, four special
// keys, q tag keys, the names and values of user tags 7..q; then the records
// (kind, number, packed (key, text length) or (key + 10000, 0), value or text).
// Block files store every value as text. Hyperlinks: 0, -9997, N, N pairs of
// kind and number.
#include <cstdint>

// Writes the drawing-file trailer when a written entity has an attribute
// (has_attributes 1), else nothing.
void STORE_NGAS(int32_t& has_attributes);
void STORE_HYPERLINKS_LIST();
// Copies the hyperlink list into the temporary list; renames a curve there.
void MK_TMP_CPY_HYPERLIST();
void UPD_HYPERLINK_CU_ID(int32_t& curve, int32_t& number);
void STORE_NGAS_DF3();
// Reads a block file's trailer (nothing with flag 0).
void READ_NGAS_DF3(int32_t& flag);
// One packed word (a in bits 0-15, b in bits 16-31) to the drawing-file or
// block-file stream.
void PACKFL(int32_t& a, int32_t& b);
void PACKVL(int32_t& a, int32_t& b);

// Reads the drawing-file trailer that follows the entity section: hyperlinks
// 1 when the hyperlink list follows; ierr 1 when a record names no entity
// kind (the attributes read so far stay) or the trailer is damaged.
void UREADZ(int32_t& hyperlinks, int32_t& ierr);
// Reads the hyperlink list: each pair is appended to the drawing's list as it stands.
void READ_HYPERLINKS_LIST();
// The last attribute name "V_PAGE" becomes the page-number attribute.
void UPDATE_NGA_INDEXES();
