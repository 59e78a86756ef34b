#pragma once
// Fake selection list for the database tests: the entity ids selected.
#include <cstdint>
#include <vector>

extern std::vector<int32_t> inquiry_fake_selection;
