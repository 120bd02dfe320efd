#pragma once
// A non-positional player: the stream sounds at its volume on both sides.
#include "engine/audio/audio_voice.h"
#include "engine/scene/node.h"

namespace eng {

class AudioStreamPlayer : public Node, public AudioVoice {
 public:
  explicit AudioStreamPlayer(std::string name = "AudioStreamPlayer") : Node(std::move(name)) {}
};

}  // namespace eng
