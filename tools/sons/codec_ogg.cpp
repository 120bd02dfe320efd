/*
 * Encodes mono samples to an OGG Vorbis string in memory and decodes such bytes through the
 * engine's stream. An encoder object lives for one call: set up, write the headers, feed the
 * samples in blocks, then flush. Packets pass from the Vorbis analysis into the Ogg stream, and
 * finished pages are appended to the output string.
 */
#include "tools/sons/codec_ogg.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "engine/audio/audio_stream_ogg.h"

namespace {

constexpr int BLOCO = 1024;

// Owns the libvorbis and libogg state for one stream. It can't be copied, because vd keeps a
// pointer to vi and two copies would free the same memory.
struct Codificador {
  vorbis_info vi{};
  vorbis_comment vc{};
  vorbis_dsp_state vd{};
  vorbis_block vb{};
  ogg_stream_state os{};
  // Set only after the whole setup succeeds; it tells the destructor which states exist to be
  // cleared.
  bool pronto = false;
  std::string saida;

  Codificador(int taxa, float qualidade, int serie) {
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
    if (vorbis_encode_init_vbr(&vi, 1, taxa, qualidade) != 0) return;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_init(&os, serie);
    pronto = true;
  }
  ~Codificador() {
    if (pronto) {
      ogg_stream_clear(&os);
      vorbis_block_clear(&vb);
      vorbis_dsp_clear(&vd);
    }
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
  }
  Codificador(const Codificador&) = delete;
  Codificador& operator=(const Codificador&) = delete;

  // The page points into memory of the Ogg stream that later calls reuse, so its bytes are copied
  // out at once.
  void anexar(const ogg_page& og) {
    saida.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
    saida.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
  }

  void cabecalhos() {
    ogg_packet h, hc, hcod;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcod);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcod);
    ogg_page og;
    // The audio starts on a page of its own, as the format asks.
    while (ogg_stream_flush(&os, &og)) anexar(og);
  }

  void drenar() {
    ogg_packet op;
    ogg_page og;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is taken here: the block goes through the bitrate stage, which hands out the
      // packets below.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) anexar(og);
      }
    }
  }

  void escrever(const std::vector<float>& a) {
    for (size_t feito = 0; feito < a.size();) {
      const int n = int(std::min<size_t>(BLOCO, a.size() - feito));
      float** buf = vorbis_analysis_buffer(&vd, n);
      std::copy_n(a.begin() + std::ptrdiff_t(feito), n, buf[0]);
      vorbis_analysis_wrote(&vd, n);
      feito += size_t(n);
      drenar();
    }
    // A count of 0 marks the end of the stream, so the encoder releases its last blocks and the
    // final drain and flush can write them.
    vorbis_analysis_wrote(&vd, 0);
    drenar();
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) anexar(og);
  }
};

}  // namespace

std::string CodecOgg::codificar(const std::vector<float>& amostras, int taxa, float qualidade, int serie) {
  Codificador c(taxa, qualidade, serie);
  if (!c.pronto) return {};
  c.cabecalhos();
  c.escrever(amostras);
  // saida is a member, not a local, so without the move it would be copied.
  return std::move(c.saida);
}

std::vector<float> CodecOgg::decodificar(const std::string& bytes) {
  auto fluxo = eng::AudioStreamOggVorbis::load_from_buffer(bytes);
  if (!fluxo) return {};
  const int n = int(fluxo->frame_count());
  std::vector<float> estereo(size_t(n) * 2, 0.0f);
  const int lidos = fluxo->instantiate()->mix(estereo.data(), n, 1.0);
  std::vector<float> a(static_cast<size_t>(lidos));
  // The mix is interleaved stereo: frame i has its left sample at 2 * i.
  for (int i = 0; i < lidos; ++i) a[size_t(i)] = estereo[size_t(2 * i)];
  return a;
}
