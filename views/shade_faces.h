#pragma once
// The shaded view's face file and the collection of the drawing's planes
// into it.
//
// The face file "POLYZZZZ.TMP" in the work folder (engine channel 10) holds,
// in the order they were produced, one record group per collected plane
// (pen; pieces, vertex count, 0, 0; the piece counts when there are several
// pieces; the unit normal unless the face is a single line; the vertices in
// drawing coordinates) and, around the contents of each block reference, a
// pair of transform markers (-999; symbol and mode 1 enter or 2 leave; the
// nine transform values of a reference nested in another). It is collected
// once and replayed through the current view for every render, until it is
// marked out of date and deleted. Each record is written and read whole,
// framed by its length in bytes.
#include <cstdint>
#include <string>

#include "runtime/fixed_text.h"

inline constexpr int32_t kShadePens = 4000;          // pens (and bands) 1..4000
inline constexpr int32_t kShadeBandedPens = 300;     // only pens 1..300 get a band
inline constexpr int32_t kShadeMaxVertices = 2400;   // vertices kept of a plane
inline constexpr int32_t kShadeVertexRoom = 5000;
inline constexpr int32_t kShadeMaxPieces = 100;
inline constexpr int32_t kShadeMarker = -999;        // pen word of a transform marker

// The face file's out-of-date mark (0 at program start).
struct XjHid1Block {
  int32_t out_of_date = 0;
};
extern XjHid1Block XJHID1;

// The shaded view's tables and switches, kept between renders.
struct ShadeState {
  int32_t pen_marks[kShadePens + 1] = {};  // pens used in the collection, then their bands
  int32_t pen_band[kShadePens + 1] = {};   // band of each pen 1..300 (0 none), read by the replay
  int32_t band_pen[kShadePens + 1] = {};   // pen of each band
  int32_t face_count = 0;                  // face record groups in the file
  int32_t colour_count = 0;                // bands
  int32_t collecting = 0;                  // the shade-collect switch
  int32_t shading = 0;                     // the shading-in-progress switch
};
extern ShadeState shade_state;

// Marks the face file out of date, except while a block explode runs.
void MODLCH();
// When the file is marked out of date: clears the mark and deletes the file.
void NEWHID();
// Puts the work folder in front of a name that does not begin with it (cut
// at 256 characters).
void MAKE_SCRATCH_FILEPATH(TextRef name);
// Collects the planes from first to the highest plane number into the face
// file; stop is set (and collection ends) when the user breaks off.
void INSPLA(int32_t& first, int32_t& stop);
// Runs the plane drawer over every plane in its shade-collect mode (it takes
// the filled opaque planes that INSPLA leaves out).
void INSOPL();
// Writes the face record group of the plane whose count vertices INSPLA has
// just gathered; status 0.
void INSPL1_Z(int32_t& count, int32_t& status);
// The pen of band n (1..4000).
int32_t IQHIDC(int32_t& n);

// ---- The face file ----------------------------------------------------------

// The file's full path.
std::string face_file_path();
// Opens the file on channel 10 (created when missing) at its start; missing
// tells whether it had to be created. false when it cannot be opened.
bool face_file_open(bool& missing);
void face_file_rewind();
// Appends one record.
void face_file_write(const void* data, int32_t bytes);
// Reads the next record whole into data when it fits in capacity bytes:
// its size, or -1 at the end of the file, on a damaged record, or when it is
// larger than capacity.
int32_t face_file_read(void* data, int32_t capacity);
// Closes channel 10 (the file is kept).
void face_file_close();
// Closes channel 10 and deletes the file.
void face_file_discard();

// The collection pass on a freshly opened, empty face file: the planes, the
// block references' planes and the filled opaque planes, then the bands.
// false when the user broke it off.
bool collect_faces();
