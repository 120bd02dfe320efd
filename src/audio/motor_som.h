#pragma once
// The game's thin view of the audio back end: streams, players on named buses and the few
// queries the catalogue, the music and the ambience need. The back end supplies one object
// that makes players and loads files; tests use an in-memory fake.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"

// Something a player can play.
class FluxoSom {
 public:
  virtual ~FluxoSom() = default;
  virtual double duracao() const = 0;  // seconds
  bool loop = false;
};

// In-memory PCM: 16-bit signed mono samples with an optional forward loop.
class FluxoPcm final : public FluxoSom {
 public:
  std::vector<int16_t> amostras;
  int taxa = 22050;
  int loop_inicio = 0;
  int loop_fim = 0;
  double duracao() const override { return double(amostras.size()) / taxa; }
};

// A non-positional player.
class TocadorSom {
 public:
  virtual ~TocadorSom() = default;
  virtual void set_fluxo(std::shared_ptr<FluxoSom> f) = 0;
  virtual std::shared_ptr<FluxoSom> fluxo() const = 0;
  // Starts the stream from a point in seconds.
  virtual void tocar(double desde = 0.0) = 0;
  virtual void parar() = 0;
  virtual bool tocando() const = 0;
  virtual double posicao_reproducao() const = 0;
  virtual void set_volume_db(float db) = 0;
  virtual float volume_db() const = 0;
  virtual void set_pitch(float p) = 0;
  virtual void set_bus(const std::string& bus) = 0;
  virtual std::string bus() const = 0;
};

// A positional player with inverse-distance attenuation.
class Tocador3D : public TocadorSom {
 public:
  virtual void set_posicao(const eng::Vec3& p) = 0;
  virtual eng::Vec3 posicao() const = 0;
  virtual void set_distancia_max(float m) = 0;
  virtual float distancia_max() const = 0;
  virtual void set_tamanho_unidade(float u) = 0;
  // The sound group of the current sound.
  std::string grupo;
};

class MotorSom {
 public:
  virtual ~MotorSom() = default;
  virtual std::unique_ptr<TocadorSom> novo_tocador(const std::string& bus) = 0;
  virtual std::unique_ptr<Tocador3D> novo_tocador_3d(const std::string& bus) = 0;
  // An OGG file of the data tree; nullptr when it is missing or does not decode.
  virtual std::shared_ptr<FluxoSom> carregar_ogg(const std::string& caminho) = 0;
  // Where the active 3D camera is, when there is one.
  virtual std::optional<eng::Vec3> posicao_camera() const = 0;
};
