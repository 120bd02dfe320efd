#pragma once
// RIFF WAVE files of 16-bit mono PCM: written from in-memory streams (the sound export) and
// read back into them.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_stream_pcm.h"

namespace eng::wav {

// The whole file as bytes; empty for a stream that is not 16-bit mono.
std::string encode(const AudioStreamPCM& stream);
// nullptr unless the bytes are a well-formed 16-bit mono PCM RIFF WAVE.
std::shared_ptr<AudioStreamPCM> decode(std::string_view bytes);

// Creates missing folders. False when the stream is not 16-bit mono or the write failed.
bool save(const AudioStreamPCM& stream, std::string_view path);
std::shared_ptr<AudioStreamPCM> load(std::string_view path);

}  // namespace eng::wav
