#pragma once
// A QA activity clock the tests set by hand: set_qa_clock(&fake_qa_clock),
// then fake_qa_now says what time it is.
#include <ctime>

inline std::time_t fake_qa_now = 0;
inline std::time_t fake_qa_clock() { return fake_qa_now; }
