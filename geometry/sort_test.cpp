#include "geometry/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Records of two values: (key, original index).
std::vector<double> records_with_keys(const std::vector<double>& keys) {
  std::vector<double> a;
  for (size_t j = 0; j < keys.size(); ++j) {
    a.push_back(keys[j]);
    a.push_back(static_cast<double>(j + 1));
  }
  return a;
}

void sort_records(std::vector<double>& a, int32_t m, int32_t key, int32_t direction) {
  int32_t n = static_cast<int32_t>(a.size()) / m;
  QSORTR(a.data(), n, m, key, direction);
}

std::vector<double> column(const std::vector<double>& a, int32_t m, int32_t k) {
  std::vector<double> out;
  for (size_t j = 0; j * m < a.size(); ++j) out.push_back(a[j * m + (k - 1)]);
  return out;
}

TEST(QsortRecords, ShortInputsAndDirection) {
  std::vector<double> none;
  sort_records(none, 2, 1, 1);
  std::vector<double> one = {7, 1};
  sort_records(one, 2, 1, 1);
  EXPECT_EQ(one, (std::vector<double>{7, 1}));

  // Descending; records move whole.
  std::vector<double> a = records_with_keys({3, 1, 2});
  sort_records(a, 2, 1, -1);
  EXPECT_EQ(a, (std::vector<double>{3, 1, 2, 3, 1, 2}));
  sort_records(a, 2, 1, 1);
  EXPECT_EQ(a, (std::vector<double>{1, 2, 2, 3, 3, 1}));

  // Key in another row of the record.
  std::vector<double> b = {10, 3, 20, 1, 30, 2};
  sort_records(b, 2, 2, 1);
  EXPECT_EQ(b, (std::vector<double>{20, 1, 30, 2, 10, 3}));

  // A key outside the record changes nothing.
  std::vector<double> c = {3, 0, 1, 0};
  sort_records(c, 2, 3, 1);
  EXPECT_EQ(c, (std::vector<double>{3, 0, 1, 0}));
}

TEST(QsortRecords, QuicksortTakesOverAtTwelveRecords) {
  // Selection sort exchanges only on a strictly smaller key, so equal keys keep
  // their order in partitions of up to 11 records; the quicksort's partition
  // step exchanges equal keys.
  for (int32_t n : {11, 12}) {
    std::vector<double> a = records_with_keys(std::vector<double>(n, 5.0));
    sort_records(a, 2, 1, 1);
    std::vector<double> order = column(a, 2, 2);
    EXPECT_EQ(std::is_sorted(order.begin(), order.end()), n == 11) << n;
    std::sort(order.begin(), order.end());
    for (int32_t j = 0; j < n; ++j) EXPECT_EQ(order[j], j + 1);  // every record kept
  }
}

TEST(QsortRecords, SortsLargeAndAwkwardInputs) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> few(0, 5);
  std::uniform_real_distribution<double> any(-1e6, 1e6);
  // Sizes around the selection limit, many duplicates, presorted and reversed
  // (split into exact halves, so 2^19 presorted records reach the limit of pending
  // partitions), and a large random set.
  std::vector<std::vector<double>> inputs;
  for (int n : {2, 11, 12, 13, 50, 1000}) {
    std::vector<double> k;
    for (int j = 0; j < n; ++j) k.push_back(any(rng));
    inputs.push_back(k);
    std::vector<double> d;
    for (int j = 0; j < n; ++j) d.push_back(few(rng));
    inputs.push_back(d);
  }
  std::vector<double> up, down;
  for (int j = 0; j < (1 << 19); ++j) up.push_back(j);
  for (int j = 0; j < 5000; ++j) down.push_back(-j);
  inputs.push_back(up);
  inputs.push_back(down);
  std::vector<double> big;
  for (int j = 0; j < 100000; ++j) big.push_back(any(rng));
  inputs.push_back(big);

  for (int32_t direction : {1, -1}) {
    for (const std::vector<double>& keys : inputs) {
      std::vector<double> a = records_with_keys(keys);
      sort_records(a, 2, 1, direction);
      std::vector<double> sorted_keys = column(a, 2, 1);
      std::vector<double> expected = keys;
      std::sort(expected.begin(), expected.end());
      if (direction < 0) std::reverse(expected.begin(), expected.end());
      ASSERT_EQ(sorted_keys, expected) << keys.size() << " records, direction " << direction;
      for (size_t j = 0; j < keys.size(); ++j)  // each record kept its own key
        ASSERT_EQ(keys[static_cast<size_t>(a[2 * j + 1]) - 1], a[2 * j]);
    }
  }
}

TEST(QsortRecords, NanKeysStayInsideTheArray) {
  std::vector<double> keys(40, std::nan(""));
  for (int j = 0; j < 40; j += 3) keys[j] = j;
  std::vector<double> a = records_with_keys(keys);
  sort_records(a, 2, 1, 1);  // no order is promised, but nothing is lost
  std::vector<double> order = column(a, 2, 2);
  std::sort(order.begin(), order.end());
  for (int j = 0; j < 40; ++j) EXPECT_EQ(order[j], j + 1);
}

std::vector<std::string> sort_names(std::vector<std::string> names, int32_t length,
                                    int32_t direction, int32_t width) {
  std::string buffer;
  for (std::string& s : names) buffer += s + std::string(width - s.size(), ' ');
  int32_t n = static_cast<int32_t>(names.size());
  SORTER(TextRef(buffer.data(), static_cast<int32_t>(buffer.size())), n, length, direction, width);
  std::vector<std::string> out;
  for (int32_t j = 0; j < n; ++j) {
    std::string s = buffer.substr(j * width, width);
    s.erase(s.find_last_not_of(' ') + 1);
    out.push_back(s);
  }
  return out;
}

TEST(SortNames, ByteOrder) {
  EXPECT_EQ(sort_names({"apple", "Zebra", "ABC", "AB", "0", "\xe9t\xe9"}, 8, 1, 8),
            (std::vector<std::string>{"0", "AB", "ABC", "Zebra", "apple", "\xe9t\xe9"}));
  EXPECT_EQ(sort_names({"b", "a", "c"}, 8, -1, 8), (std::vector<std::string>{"c", "b", "a"}));

  // Names agreeing in their first L characters compare equal.
  std::string x = "LAYER1", y = "LAYER2";
  std::string buffer = x + y;
  TextRef names(buffer.data(), 12);
  int32_t n = 2, i = 1, j = 2, m = 6, l = 5;
  EXPECT_EQ(IJCOMP(names, n, l, i, j, m), 0);
  l = 6;
  EXPECT_EQ(IJCOMP(names, n, l, i, j, m), -1);
  EXPECT_EQ(IJCOMP(names, n, l, j, i, m), 1);
  l = 60;  // cut to the name length
  EXPECT_EQ(IJCOMP(names, n, l, j, i, m), 1);
}

TEST(SortNames, ManyNamesWithCommonPrefixes) {
  std::vector<std::string> names;
  std::mt19937 rng(7);
  for (int j = 0; j < 300; ++j) names.push_back("L" + std::to_string(rng() % 1000));
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return a + std::string(60 - a.size(), ' ') < b + std::string(60 - b.size(), ' ');
  });
  EXPECT_EQ(sort_names(names, 60, 1, 60), expected);
}

TEST(SortNames, CountCutToTheBuffer) {
  std::string buffer = "BBAA";  // two names of 2, though the count says 5
  int32_t n = 5, l = 2, dir = 1, m = 2;
  SORTER(TextRef(buffer.data(), 4), n, l, dir, m);
  EXPECT_EQ(buffer, "AABB");
}

}  // namespace
