/*
 * Reads the wall clock for dates and a steady clock for elapsed time; the tick counters share one
 * fixed start point, so setting the system clock does not make them jump.
 */
#include "clock.h"

#include <unistd.h>

#include <chrono>

namespace eng {
namespace {

const auto g_start = std::chrono::steady_clock::now();

}  // namespace

int64_t unix_time() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double unix_time_f() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

uint64_t ticks_usec() {
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - g_start)
                      .count());
}

// Rounds down: 1999 microseconds give 1.
uint64_t ticks_msec() { return ticks_usec() / 1000; }

int64_t process_id() { return int64_t(::getpid()); }

}  // namespace eng
