#pragma once
// UTF-8 decoding and encoding for text fields and glyph lookup. Malformed bytes decode as
// U+FFFD so that bad input never stops a layout.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

std::vector<uint32_t> decode(std::string_view s);
std::string encode(const std::vector<uint32_t>& cps);
void append(std::string& out, uint32_t cp);
size_t length(std::string_view s);

}  // namespace eng::utf8
