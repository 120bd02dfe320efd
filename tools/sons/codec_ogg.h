#pragma once
// Mono OGG Vorbis in and out. Encoding uses fixed settings, so that the same samples always give
// the same bytes (no time, no random serial number, no comment beyond the library's own);
// decoding goes through the engine's own stream, the way the game hears the file.
#include <cstdint>
#include <string>
#include <vector>

class CodecOgg {
 public:
  CodecOgg() = delete;

  // Samples in -1..1 at `taxa` Hz; `qualidade` is libvorbis's VBR quality (-0.1..1);
  // `serie` is the Ogg stream serial number. Empty on an encoder failure.
  static std::string codificar(const std::vector<float>& amostras, int taxa, float qualidade, int serie);
  // The first channel of every frame; empty when the bytes are not OGG Vorbis.
  static std::vector<float> decodificar(const std::string& bytes);
};
