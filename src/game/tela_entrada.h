#pragma once
// The entry screen over the game for a player without a saved hero: a name and one of the four
// class cards. It sends `escolheu` once with the accepted name and the class, then frees itself.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/signal.h"
#include "engine/ui/control.h"

namespace eng {
class Button;
class Label;
class LineEdit;
class PanelContainer;
}  // namespace eng

class TelaEntrada : public eng::Control {
 public:
  static constexpr size_t NICK_MIN = 3;
  static constexpr size_t NICK_MAX = 16;

  TelaEntrada();

  // The nick without surrounding blanks when it is NICK_MIN to NICK_MAX of the letters a-z A-Z,
  // digits, spaces, "_" and "-"; nothing otherwise. A name is refused, never changed.
  static std::optional<std::string> nick_aceito(const std::string& nick);
  static std::string aviso_nick();
  // The warning for this nick and class, empty when both are good.
  static std::string aviso_para(const std::string& nick, const std::string& voc);

  eng::Signal<const std::string&, const std::string&> escolheu;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  eng::LineEdit* _nick = nullptr;
  eng::Label* _aviso = nullptr;
  eng::Button* _btn = nullptr;
  std::map<std::string, eng::PanelContainer*> _cards;
  std::string _escolhida;

  void _enter_tree() override;
  void _selecionar(const std::string& voc);
  void _validar();
  void _confirmar();
  void _construir();
  std::unique_ptr<eng::PanelContainer> _card(const std::string& voc);
  void _estilizar_cards();
  bool _feito = false;
  bool _construida = false;
};
