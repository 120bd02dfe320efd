#pragma once
// Line output: result and log lines to standard output, failures to standard error. Each line
// is flushed at once so a test reading the stream sees it in order.
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

void print_line(std::string_view line);
void print_error(std::string_view line);

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
