#pragma once
// Questions about QA symbols: is a symbol one, which text shows its number,
// does it carry a QA attribute, what is an attribute's value as text, and
// does the drawing hold any QA symbol at all (those the views ask are
// declared in views/upcalls.h).
#include <cstdint>

// Symbol pick kinds (1 texts, 2 references, 3 both), and the text mode of a
// pick of QA symbols.
inline constexpr int32_t kReferences = 2, kTextsAndReferences = 3;
inline constexpr int32_t kQaSymbolPicking = 3;

#include "runtime/fixed_text.h"
#include "display/upcalls.h"  // INQ_IS_QA_LEADER
#include "files/upcalls.h"    // INQ_HAS_QA_TAGS
#include "inquiry/upcalls.h"  // INQ_IS_QA_NUM
#include "views/upcalls.h"  // IS_QASYM, INQ_QA_NUM, INQ_HAS_QA_PT1, GET_NGA_SVAL, IGET_TEXTVAL ...

// The QA symbol that entity n of the kind belongs to (its owner attribute), 0
// when it has none or is inactive or hidden.
int32_t INQ_ID_OWNER(int32_t& n, int32_t& kind);
// 1 when the symbol carries the attribute of QA position 1..100 (a position
// without a key in this drawing is never found).
int32_t INQ_HAS_QA_ATTRIB(int32_t& symbol, int32_t& position);
// The upper-case block base name of a block-reference symbol: its reference
// text without a trailing "|" and "$X$", past the last "\" or "/", blank-padded.
void GET_REFSYM_BASE_NAME(int32_t& symbol, TextRef name);
// 1 when one of the symbol's attributes is named as a user tag.
int32_t INQ_QA_HAS_USER_ATTRIBS(int32_t& symbol);
// Sets the pen of new QA symbols.
void INIT_QA_PEN(int32_t& pen);
