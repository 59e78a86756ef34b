#pragma once
// The viewer's own settings read back from a mark-up edit file (or any
// drawing it wrote): the mark-up and QA numbering and page state, the QA
// attribute tags and the measurement settings, each stored as the ATTRIBs of
// the one INSERT of its information block in model space.
#include <array>
#include <cstdint>
#include <string>

#include "dwgread/viewer_data_format.h"

// The QA attribute tags that the last read found, numbered from 1.
struct QaTagsRead {
  int32_t version = 0;
  int32_t count = 0;  // 0..120
  std::string group_name;
  std::string dimension_tag = viewer_data::kDefaultDimensionTag;
  std::string plus_tol_tag = viewer_data::kDefaultPlusTolTag;
  std::string minus_tol_tag = viewer_data::kDefaultMinusTolTag;
  std::array<std::string, viewer_data::kMaxQaTags> names, defaults;
  // Positions (n - 1) of the dimension and tolerance tags; -1 none.
  int32_t dimension_position = -1, plus_tol_position = -1, minus_tol_position = -1;
};
extern QaTagsRead qa_tags_read;

// Reads the information blocks of the drawing at path into the mark-up, QA
// and measurement settings; the image width, height and resolution that it
// stores. 1 when at least one block was read; 0 when the file cannot be
// loaded (a message tells), has no "_INFO_MARKUP_EDITS" block or no model
// space (nothing is changed then). With report false a file that cannot be
// loaded is not told: the caller tells it.
int32_t read_markup_info_blocks(const std::string& path, int32_t& width, int32_t& height, int32_t& dpi,
                                bool report = true);

// Reads only the measuring settings' block of the edit file at path (the
// settings and the flag that the drawing has measurements); 1 when read.
// The search for a drawing's edit file reads its blocks before the drawing
// is read, whose clear takes the flags back: the merge of the file reads
// this block again.
int32_t read_measure_info_block(const std::string& path);

// QA tag n (1..120) for the mark-up's reading of the tags: its name into
// string slot 1 and, when it has one, its default into slot 2; 1, or 2 with
// a default, plus 4, 8 or 16 when the name is the dimension, plus-tolerance
// or minus-tolerance tag (case ignored), whose position then becomes n - 1.
int32_t read_qa_tag(int32_t& n);
