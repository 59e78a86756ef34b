#pragma once
// Where the tables step takes its table pass from: the reader's (read_tables).
// Tests replace it and get the previous pass back.
#include <cstdint>

using TablePass = void (*)(int32_t& unused, int32_t& status);
TablePass set_table_pass(TablePass pass);
