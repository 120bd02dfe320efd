/*
 * Converts between UTF-8 bytes and code points. Decoding reads a lead byte, takes the sequence
 * length from it and folds in the continuation bytes; encoding picks the length from the size of
 * the code point.
 */
#include "engine/render/utf8.h"

namespace eng::utf8 {

namespace {
constexpr uint32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte opens, 0 for a byte that cannot lead.
int sequence_length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}
}  // namespace

std::vector<uint32_t> decode(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = sequence_length(c);
    // A stray continuation byte or a sequence cut off by the end costs one byte and yields one
    // replacement, so E2 82 alone gives two.
    if (n == 0 || i + n > s.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask strips the length bits, leaving 5, 4 or 3 payload bits. For E2 82 AC, 2 grows to
    // 0x82 and then 0x20AC.
    uint32_t cp = n == 1 ? c : (c & (0x7F >> n));
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : kReplacement);
    // After a bad continuation byte only the lead is skipped, so a valid character right behind it
    // is still decoded.
    i += ok ? n : 1;
  }
  return out;
}

void append(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string encode(const std::vector<uint32_t>& cps) {
  std::string out;
  for (uint32_t cp : cps) append(out, cp);
  return out;
}

size_t length(std::string_view s) { return decode(s).size(); }

}  // namespace eng::utf8
