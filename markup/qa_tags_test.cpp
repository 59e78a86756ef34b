#include "markup/qa_tags.h"

#include <gtest/gtest.h>

TEST(QaTags, InitRecreatesTheReservedTagsAndBlanksTheRest) {
  QA.tag[0].assign("SOMETHING");
  QA.tag[6].assign("USER_TAG");
  QA.value[6].assign("default");
  QA.tag[99].assign("LAST");
  QA.tag_flag[3] = 1;
  QA.counter[6] = 42;
  QA.tag_count = 8;
  QA.user_tag_count = 2;
  INIT_QA_NGAS();
  const char* reserved[] = {"QA_PT1", "QA_NUM", "QA_LEADER", "QA_OWNER", "ID_ENT", "ID_OWNER"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(QA.tag[k].str(), reserved[k]);
  for (int k = 6; k < 100; ++k) {
    EXPECT_EQ(QA.tag[k].str(), "") << k;
    EXPECT_EQ(QA.value[k].str(), "") << k;
  }
  for (int32_t f : QA.tag_flag) EXPECT_EQ(f, 0);
  for (int32_t c : QA.counter) EXPECT_EQ(c, 0);
  EXPECT_EQ(QA.tag_count, 0);
  EXPECT_EQ(QA.user_tag_count, 0);
}
