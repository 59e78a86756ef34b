#pragma once
// The transform block XJTRAN: the insertion transform with which a drawing or
// block file is read into the current drawing, and the move/copy transform
// of group moves and symbol copies.
#include <cstdint>

#include "files/insert_transform.h"  // XJTRAN
