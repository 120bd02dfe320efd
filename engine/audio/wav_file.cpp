/*
 * Converts between in-memory 16-bit mono PCM and RIFF WAVE bytes, with thin file wrappers for both
 * directions. Encoding writes a fixed 44-byte header and the samples; decoding walks the chunks
 * and needs the format before the data. Numbers are handled byte by byte, so the host's byte order
 * does not matter.
 */
#include "engine/audio/wav_file.h"

#include <cstdint>

#include "engine/core/files.h"

namespace eng::wav {

namespace {

void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put_u16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
uint32_t get_u32(std::string_view b, size_t at) {
  uint32_t v = 0;
  // The unsigned cast keeps bytes above 127 from sign-extending over the others. The caller must
  // ensure four bytes exist at this offset.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t get_u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

constexpr uint16_t PCM = 1;

}  // namespace

std::string encode(const AudioStreamPCM& s) {
  if (s.format != AudioStreamPCM::Format::Bits16 || s.is_stereo || s.rate <= 0) return {};
  auto data_len = static_cast<uint32_t>(s.frame_count() * 2);
  std::string out;
  out.reserve(44 + data_len);
  out += "RIFF";
  // Counts everything after this field: 4 for WAVE, 24 for the format chunk and 8 for the data
  // header. 100 frames give 36 + 200 = 236.
  put_u32(out, 36 + data_len);
  out += "WAVEfmt ";
  put_u32(out, 16);
  put_u16(out, PCM);
  put_u16(out, 1);
  put_u32(out, static_cast<uint32_t>(s.rate));
  put_u32(out, static_cast<uint32_t>(s.rate) * 2);
  put_u16(out, 2);
  put_u16(out, 16);
  out += "data";
  put_u32(out, data_len);
  out.append(reinterpret_cast<const char*>(s.data.data()), data_len);
  return out;
}

std::shared_ptr<AudioStreamPCM> decode(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return nullptr;
  bool have_fmt = false;
  uint32_t rate = 0;
  size_t at = 12;
  // Chunks are walked by their sizes; anything but "fmt " and "data" is skipped.
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint32_t len = get_u32(b, at + 4);
    size_t body = at + 8;
    // Comparing with the bytes left avoids an overflow in body + len; the loop condition already
    // keeps body within the buffer.
    if (len > b.size() - body) return nullptr;
    if (id == "fmt ") {
      if (len < 16 || get_u16(b, body) != PCM || get_u16(b, body + 2) != 1 || get_u16(b, body + 14) != 16) return nullptr;
      rate = get_u32(b, body + 4);
      have_fmt = rate > 0;
    } else if (id == "data") {
      if (!have_fmt) return nullptr;
      auto s = std::make_shared<AudioStreamPCM>();
      s->rate = static_cast<int>(rate);
      s->data.assign(b.begin() + static_cast<std::ptrdiff_t>(body),
                     b.begin() + static_cast<std::ptrdiff_t>(body + (len & ~1u)));
      return s;
    }
    // Chunks start at even offsets, so a 5-byte body is followed by a pad byte and takes 6.
    at = body + len + (len & 1u);
  }
  return nullptr;
}

bool save(const AudioStreamPCM& stream, std::string_view path) {
  std::string bytes = encode(stream);
  return !bytes.empty() && files::write_text(path, bytes);
}

std::shared_ptr<AudioStreamPCM> load(std::string_view path) {
  auto bytes = files::read_text(path);
  return bytes ? decode(*bytes) : nullptr;
}

}  // namespace eng::wav
