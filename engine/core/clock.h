#pragma once
#include <cstdint>

namespace eng {

int64_t unix_time();      // seconds since the epoch
double unix_time_f();     // with fraction
uint64_t ticks_msec();    // since process start, real time
uint64_t ticks_usec();
int64_t process_id();

}  // namespace eng
