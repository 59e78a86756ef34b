#pragma once
// Reducing a part of an image to fewer pixels so that what it shows stays
// visible: each pixel of the reduced picture stands for the block of source
// pixels it covers, not for one pixel picked out of the block.
#include <QImage>
#include <QRect>
#include <QSize>

// The source rectangle of image (pixels, rows from the top) reduced to size;
// a side that size would enlarge keeps the source's pixels. A bi-level image
// stays bi-level with its colours: a reduced pixel has the ink colour where
// any pixel of its block has it, so one-pixel lines keep their whole length.
// The ink is the colour fewer pixels of the whole image have (the darker one
// when both have as many): the lines of a drawing, dark on light paper or
// light on a dark one, cover less than the paper. Other images average the
// colours of each block (8-bit grey stays grey; others become 32-bit, with
// premultiplied alpha where they have alpha). A null image when the source
// lies outside the image or size is empty.
QImage reduce_image(const QImage& image, const QRect& source, const QSize& size);

// The colour index (0 or 1) of a bi-level image's ink, as reduce_image
// chooses it.
int bilevel_ink_index(const QImage& image);
