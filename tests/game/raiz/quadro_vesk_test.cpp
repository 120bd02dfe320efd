// The frame drawer pumps the mixer by the frame's game time, also headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_pcm.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "src/game/quadro_vesk.h"

namespace {

TEST(QuadroVeskTest, PlayingSoundAdvancesFrameByFrame) {
  eng::SceneTree tree;
  auto* p = tree.root()->make_child<eng::AudioStreamPlayer>();
  // Four seconds of constant samples outlast the 30 frames of 1/30 s played below, so the end of
  // the stream can't stop the position early.
  p->set_stream(eng::AudioStreamPCM::from_mono16(std::vector<int16_t>(44100 * 4, 500), 44100));
  p->play();
  QuadroVesk quadro(true);
  float escala_pedida = 0.0f;
  quadro.escala = [&] { return escala_pedida = 0.7f; };
  const double dt = 1.0 / 30.0;
  double antes = p->playback_position();
  for (int i = 1; i <= 30; ++i) {
    tree.process_frame(dt);
    quadro.desenhar(tree, {1280, 720});
    const double agora = p->playback_position();
    // At 44100 Hz a frame of 1/30 s is 1470 samples; the tolerance allows two samples of rounding
    // per frame.
    EXPECT_NEAR(agora - antes, dt, 2.0 / 44100.0) << "frame " << i;
    antes = agora;
  }
  EXPECT_NEAR(p->playback_position(), 1.0, 1e-3);
  // The renderer's scale comes from the `escala` callback, so 0.7 here shows that drawing asked
  // it.
  EXPECT_FLOAT_EQ(quadro.renderer().render_scale(), 0.7f);
  EXPECT_EQ(quadro.renderer().name(), "null");
  // Without a processed frame the drawer mixes nothing more.
  quadro.desenhar(tree, {1280, 720});
  EXPECT_DOUBLE_EQ(p->playback_position(), antes);
}

TEST(QuadroVeskTest, PictureNowNeedsADrawnFrameAndADisplay) {
  eng::SceneTree tree;
  QuadroVesk quadro(true);
  const std::string caminho = (std::filesystem::temp_directory_path() / "vesk_quadro_sem_tela.png").string();
  // Refused because nothing has been drawn yet.
  EXPECT_FALSE(quadro.gravar_agora(caminho));
  quadro.desenhar(tree, {1280, 720});
  // A frame has now been drawn, so the headless drawer's lack of a display is what still refuses
  // the picture.
  EXPECT_FALSE(quadro.gravar_agora(caminho));
  EXPECT_FALSE(std::filesystem::exists(caminho));
}

}  // namespace
