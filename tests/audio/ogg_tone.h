/*
 * Builds a complete Ogg Vorbis file in memory: generated samples go through the libvorbis encoder,
 * its packets into a libogg stream, and the finished pages into the returned string.
 */
#pragma once
// OGG Vorbis files for tests, encoded with libvorbis.
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace audio_test {

// Encodes a 440 Hz tone at half scale with libvorbis.
inline std::string encode_ogg(int rate, int channels, int frames) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.4f), 0);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  std::string out;
  ogg_page og;
  // Copies the page at once, because og points into memory that libogg reuses.
  auto append = [&] { out.append(reinterpret_cast<char*>(og.header), static_cast<size_t>(og.header_len)).append(reinterpret_cast<char*>(og.body), static_cast<size_t>(og.body_len)); };
  ogg_packet h, hc, hcode, op;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  // The three headers must go in this order, ahead of any audio. The flush after them closes their
  // page, so audio starts on a fresh one.
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  while (ogg_stream_flush(&os, &og)) append();
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) append();
      }
    }
  };
  for (int done = 0; done < frames;) {
    int n = std::min(1024, frames - done);
    float** buf = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buf[c][i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * (done + i) / rate));
    vorbis_analysis_wrote(&vd, n);
    done += n;
    drain();
  }
  // Zero frames marks the end of the input, which lets the last page state the exact length.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) append();
  // Torn down in reverse, since the later states refer to the earlier ones.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace audio_test
