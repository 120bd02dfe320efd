/*
 * Routes listener selection to the audio server, which holds one current listener; clearing leaves
 * another node's claim alone.
 */
#include "engine/audio/audio_listener_3d.h"

#include "engine/audio/audio_server.h"

namespace eng {

void AudioListener3D::make_current() { AudioServer::get().set_listener(this); }

void AudioListener3D::clear_current() {
  if (is_current()) AudioServer::get().set_listener(nullptr);
}

bool AudioListener3D::is_current() const { return AudioServer::get().listener() == this; }

}  // namespace eng
