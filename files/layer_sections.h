#pragma once
// The layer section of the drawing stream: a count, then 16 words a layer
// (the 56-character name, the pen, the properties word), in the order of the
// drawing's layer slots; a layer's file number is its position.
#include <cstdint>

// Every layer slot in use; fills the writer's layer map.
void STORE_LAYERS();
// The n layers that the block's entities use (marked "!" in the use map of
// the layer table); a count of 0 is followed by no record.
void STORE_LAYERS_DF3(int32_t& n);
// Reads the layers of a drawing file: into an empty drawing the table is
// replaced (the file's current layer current_layer sets the line state),
// into a drawing with entities they are appended, inside a reference each is
// found by name or created. Fills the reader's layer map.
void READ_LAYERS(int32_t& current_layer);
// Reads the layers of a block file: layer "0" is the reference's layer, a
// matched external-reference layer its host layer, any other is found by name
// or created.
void READ_LAYERS_DF3();
