#pragma once
// The engine's side of the QA attribute tags: keys of the positions, the
// user tags read from the attribute definition file, their names and
// default values handed to the Windows layer through string slot 1, a
// symbol's stored values, the captured dimension values, the snapshot of
// the attribute name table, and the QA number texts read and rewritten.
#include <cstdint>

// QA positions of the attribute tags: the symbol's point, its number, its
// owner (the measured entity it labels); user tags start at position 7.
inline constexpr int32_t kPointPosition = 1, kNumberPosition = 2, kOwnerPosition = 6;
inline constexpr int32_t kFirstUserPosition = 7;

// Gives QA position 1..100 its attribute key when it has none.
void ADD_QA_NGA_TO_NGAS_LIST(int32_t& position);
// Loads the user tags (positions 7..) of the selected attribute table.
void READ_QA_TAGS_FROM_ATTDEF_INI();
// Keeps a copy of the attribute name table; its name count.
void STORE_USER_QA_ATTRIBS();
int32_t IGET_NUMNGA_STO();
int32_t IGET_NUM_USER_TAGS();
// Tag name or default value of position 1..100 to string slot 1; the
// default value from string slot 1.
void GET_USER_TAG(int32_t& position);
void GET_USER_DEFVAL(int32_t& position);
void SET_USER_DEFVAL(int32_t& position);
// User tag i (from 1) of the last picked QA symbol: 1 and its value in
// string slot 1, or 0.
int32_t IGET_ATTRIB_VAL(int32_t& tag);
// The last QA symbol's dimension value (0), plus (1) or minus tolerance (2)
// to string slot 1.
void GET_DIMVAL(int32_t& which);
// The drawing's 2-D extents: the stored ones while valid, else its range
// worked out; its height (ymax - ymin, never negative).
void GET_EXTENTS(double& xmin, double& ymin, double& xmax, double& ymax);
void GET_DRAWING_HEIGHT(double& height);
// The text of QA number text entity n to string slot 1; the text in string
// slot 1 made the text of n, with height and width factor.
void GET_QANUM_STRING(int32_t& n);
void REPLACE_QANUM(int32_t& n, double& height, double& width_factor);

// The Symbol Attributes dialog for a symbol and its number text (0: none);
// flags: the dimension capture's result for a new symbol, 1 for a picked one
// that has user attributes. ok 1 when OK applied something (the number text
// rewritten, every user tag written), cancelled 1 on Cancel.
void ATTACH_ATTRIBS(int32_t& symbol, int32_t& number, int32_t& flags, int32_t& ok, int32_t& cancelled);
// The attributes of entity n of the kind (1..7) kept in the save table, empty
// texts included; one entry of the table (its text from the string work area).
void STORE_ATTRIBS(int32_t& kind, int32_t& n);
void STORE_ATTRIB(int32_t& entry, int32_t& key, int32_t& len, int32_t& is_int, int32_t& value);
void clear_saved_attributes();
// The saved attributes put on a new symbol, except its old "QA_PT1"; an old
// "QA_NUM" names the new number text.
void REATTACH_QA_ATTRIBS(int32_t& symbol, int32_t& number, int32_t& spare1, int32_t& spare2);
