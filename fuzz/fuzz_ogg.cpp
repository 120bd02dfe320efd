// An OGG file: opened, played to its end, then played again from its middle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_stream_ogg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto s = eng::AudioStreamOggVorbis::load_from_buffer(std::string(reinterpret_cast<const char*>(data), size));
  if (!s) return 0;
  auto p = s->instantiate();
  std::vector<float> out(2 * 4096);
  // A file may claim an hour; what it holds ends long before, so the end is what stops this.
  while (p->mix(out.data(), 4096, 1.0) == 4096) {
  }
  p->seek(s->length() / 2);
  p->mix(out.data(), 4096, 1.0);
  return 0;
}
