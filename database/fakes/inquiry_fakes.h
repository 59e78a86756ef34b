#pragma once
// Fake block names for the database tests: the name GET_BLOCK_NAME gives.
#include <string>

extern std::string inquiry_fake_block_name;
