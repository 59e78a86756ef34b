#pragma once
// The start and the end of every written entity: its layer, colour and line
// type from the engine's layer index, pen and line-type index, and its
// appending to the list of an entity-list slot with the queued extended
// data; and the POINT and SEQEND writers.
#include <cstdint>

#include "dwgkit/record.h"

// An entity of the kind with its common data. In a slot other than model and
// paper space the block layer is used; a layer outside the written range is
// traced and replaced by the block layer. A pen above 256 gives colour 0 and
// is kept for the BRANNIX group of this entity. A line-type index below 0
// sets none, 0..17 the line type of that index, a higher one CONTINUOUS.
dwgkit::Record wdxf_begin_entity(dwgkit::Kind kind, int32_t layer, int32_t pen, int32_t ltype, int32_t slot);
// Appends the entity to the slot's list with the queued values and, when it
// was begun with a large pen, the pen group. A failure is traced with the
// site and fails the save (no entity is dropped unnoticed). The entity's
// handle, 0 on failure.
dwgkit::Handle wdxf_add_entity(int32_t slot, dwgkit::Record&& entity, int32_t site);
// SEQEND after the vertices or attributes in the slot; ps: paper space.
void wdxf_seqend(int32_t& slot, int32_t& ps);
// POINT at (x, y, z) with a new entity's layer, colour and line type.
void wdxf_point(double* point, int32_t& slot, int32_t& ps);
// Forgets a pen kept by wdxf_begin_entity (a new export).
void reset_entity_writers();
