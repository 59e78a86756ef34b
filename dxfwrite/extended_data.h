#pragma once
// The viewer's extended data on written entities. The engine queues the
// values of the entity it is about to write (keys and values such as
// "ID_ENT=17" or "WIPEOUT=1"); the next entity appended to any list takes the
// whole queue as the VISTRANE group, and an entity begun with a pen above 256
// carries that pen as the BRANNIX group.
#include <cstdint>

#include "dwgkit/record.h"

// Group types of a queued value: the extended-data code less 1000.
inline constexpr int32_t kXdataString = 0;  // 1000
inline constexpr int32_t kXdataBinary = 4;  // 1004: the text's bytes

// Queues the text of string slot 1 at the position (the queue then ends
// there); texts are cut at 255 bytes, the most a group holds.
void wdxf_add_xdata(int32_t& position, int32_t& type);
// Queues "key=value" from string slots 1 and 2.
void wdxf_add_xdata_pair(int32_t& position, int32_t& type);
// The queued values as the entity's VISTRANE group; the queue is emptied.
void wdxf_attach_xdata(dwgkit::Record& entity);
// The pen as the entity's BRANNIX group (1071).
void wdxf_attach_pen_xdata(dwgkit::Record& entity, int32_t pen);
// The number of values queued.
int32_t xdata_queued();
void clear_xdata_queue();
