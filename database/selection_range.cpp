/*
 * Defines the one shared selection state, which starts without a list.
 */
#include "database/selection_range.h"

XjRangBlock XJRANG;
