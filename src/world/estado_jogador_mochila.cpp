// Backpack entries, stacking, nested containers and the equipment slots.
#include <algorithm>

#include "src/world/estado_jogador.h"

namespace {

int id_de(const eng::Dict& e) { return int(e.get_int("id")); }
int n_de(const eng::Dict& e) { return int(e.get_int("n")); }
bool eh_container(const eng::Dict& e) { return e.has("itens"); }
eng::Array itens_de(const eng::Dict& e) { return e.get_array("itens"); }

// Whether lista is the contents of some container at any depth below `dentro`.
bool contem_lista(const eng::Array& dentro, const eng::Array& lista) {
  for (const eng::Variant& v : dentro) {
    eng::Dict e = v.to_dict();
    if (!eh_container(e)) continue;
    eng::Array filhos = itens_de(e);
    if (filhos.is_same(lista) || contem_lista(filhos, lista)) return true;
  }
  return false;
}

int64_t contar_em(const eng::Array& lista, int id) {
  int64_t total = 0;
  for (const eng::Variant& v : lista) {
    eng::Dict e = v.to_dict();
    if (id_de(e) == id) total += n_de(e);
    if (eh_container(e)) total += contar_em(itens_de(e), id);
  }
  return total;
}

// Levels an entry takes: its own and those of its deepest contents.
int altura(const eng::Dict& e) {
  int dentro = 0;
  if (eh_container(e))
    for (const eng::Variant& v : itens_de(e)) dentro = std::max(dentro, altura(v.to_dict()));
  return 1 + dentro;
}

// Level of alvo's entries when alvo is lista (whose entries are at nivel) or lies inside it; 0
// when it is not there.
int nivel_de(const eng::Array& lista, const eng::Array& alvo, int nivel) {
  if (lista.is_same(alvo)) return nivel;
  for (const eng::Variant& v : lista) {
    eng::Dict e = v.to_dict();
    if (!eh_container(e)) continue;
    if (int n = nivel_de(itens_de(e), alvo, nivel + 1)) return n;
  }
  return 0;
}

void listar(const eng::Array& lista, std::vector<eng::Dict>& saida) {
  for (const eng::Variant& v : lista) {
    eng::Dict e = v.to_dict();
    saida.push_back(e);
    if (eh_container(e)) listar(itens_de(e), saida);
  }
}

}  // namespace

int EstadoJogador::max_pilha(int id) const {
  eng::Dict def = def_item(id);
  if (!def.get_bool("stackable")) return 1;
  // A missing max_stack gives 100, 250 is cut to 100 and 0 is raised to 1. The lower bound matters
  // to _colocar, which would fill free slots with empty entries if a stack could hold zero.
  return int(std::clamp<int64_t>(def.get_int("max_stack", PILHA_MAX), 1, PILHA_MAX));
}

int EstadoJogador::capacidade_container(int id) const {
  return int(std::max<int64_t>(0, def_item(id).get_int("container")));
}

eng::Dict EstadoJogador::entrada_nova(int id, int n) const {
  eng::Dict e{{"id", id}, {"n", n}};
  if (capacidade_container(id) > 0) e.set("itens", eng::Array());
  return e;
}

// Returns the pieces that found no room and keeps what it did place, so a caller that needs all or
// nothing takes a Foto first. Example: 150 pieces with a stack limit of 100, one stack of 80 and
// one free slot: 20 top up the stack, 100 fill the slot, and 30 go on to the containers.
int EstadoJogador::_colocar(eng::Array lista, int cap, int id, int n, int nivel) {
  if (nivel > NIVEIS_MAX) return n;
  int limite = max_pilha(id);
  if (limite > 1) {
    for (eng::Variant& v : lista) {
      eng::Dict e = v.to_dict();
      if (id_de(e) != id || n_de(e) >= limite) continue;
      int poe = std::min(n, limite - n_de(e));
      e.set("n", n_de(e) + poe);
      n -= poe;
      if (n == 0) return 0;
    }
  }
  // Only the containers there were take the rest: one placed just now is no room of the backpack.
  const size_t havia = lista.size();
  while (n > 0 && int(lista.size()) < cap) {
    int poe = std::min(n, limite);
    lista.push_back(entrada_nova(id, poe));
    n -= poe;
  }
  // A nested stack is topped up only after this list has no free slot left, since the recursion
  // starts with what is left over.
  for (size_t i = 0; n > 0 && i < havia; ++i) {
    eng::Dict e = lista[i].to_dict();
    if (eh_container(e)) n = _colocar(itens_de(e), capacidade_container(id_de(e)), id, n, nivel + 1);
  }
  return n;
}

int EstadoJogador::adicionar(int id, int n) {
  if (n < 1) return 0;
  int resto = _colocar(mochila, MOCHILA_SLOTS, id, n);
  mudou.emit();
  return resto;
}

int64_t EstadoJogador::contar(int id) const { return contar_em(mochila, id); }

void EstadoJogador::_tirar(eng::Array lista, int id, int& falta) {
  const int antes = falta;
  // Walking from the back keeps the indices still to come valid after erase_at. With stacks of 30
  // and 50 and 60 to take, the last stack goes and the first keeps 20.
  for (size_t i = lista.size(); falta > 0 && i-- > 0;) {
    eng::Dict e = lista[i].to_dict();
    if (id_de(e) != id) continue;
    int tira = std::min(falta, n_de(e));
    e.set("n", n_de(e) - tira);
    falta -= tira;
    if (n_de(e) > 0) continue;
    lista.erase_at(i);
    // A used-up container empties its contents onto the top level.
    if (eh_container(e)) {
      eng::Array dentro = itens_de(e);
      for (const eng::Variant& v : dentro) mochila.push_back(v);
      // The entries now belong to the top level; whoever still holds this list must not reach them
      // a second time.
      dentro.clear();
    }
  }
  // Containers are opened only once this level has nothing more to give, so loose pieces go before
  // packed ones. The size is read anew each round because a nested call can spill entries onto
  // mochila, which may be this list.
  for (size_t i = 0; falta > 0 && i < lista.size(); ++i) {
    eng::Dict e = lista[i].to_dict();
    if (eh_container(e)) _tirar(itens_de(e), id, falta);
  }
  // Contents spilled onto the top level during this pass were not visited: a container used up
  // inside another of its kind leaves the inner one there.
  if (falta > 0 && falta < antes && lista.is_same(mochila)) _tirar(mochila, id, falta);
}

bool EstadoJogador::remover(int id, int n) {
  if (contar(id) < n) return false;
  int falta = n;
  _tirar(mochila, id, falta);
  mudou.emit();
  return true;
}

int EstadoJogador::_vagas_em(const eng::Array& lista, int cap, int nivel) const {
  if (nivel > NIVEIS_MAX) return 0;  // too deep for anything to be placed there
  // A spill in _tirar does not look at MOCHILA_SLOTS, so the top level can hold more than cap;
  // without the clamp the excess would be subtracted from the room in the containers.
  int livres = std::max(0, cap - int(lista.size()));
  for (const eng::Variant& v : lista) {
    eng::Dict e = v.to_dict();
    if (eh_container(e)) livres += _vagas_em(itens_de(e), capacidade_container(id_de(e)), nivel + 1);
  }
  return livres;
}

int EstadoJogador::vagas() const { return _vagas_em(mochila, MOCHILA_SLOTS, 1); }

bool EstadoJogador::mover(eng::Array origem, int idx, eng::Array destino, int cap) {
  if (idx < 0 || idx >= int(origem.size()) || origem.is_same(destino)) return false;
  eng::Dict movida = origem[size_t(idx)].to_dict();
  if (eh_container(movida)) {
    eng::Array dentro = itens_de(movida);
    // A container put inside itself would form a cycle, and the recursive walks over the backpack
    // would not end.
    if (dentro.is_same(destino) || contem_lista(dentro, destino)) return false;
  }
  if (!cabe_aninhado(destino, movida)) return false;
  int id = id_de(movida);
  int limite = max_pilha(id);
  int resto = n_de(movida);
  if (destino.size() >= size_t(std::max(cap, 0))) {
    // A full list still takes what tops up its stacks; with nothing to top up it is a refusal
    // and nothing changes.
    int cabe = 0;
    if (limite > 1)
      for (const eng::Variant& v : destino) {
        eng::Dict e = v.to_dict();
        if (id_de(e) == id) cabe += std::max(0, limite - n_de(e));
      }
    if (cabe == 0) return false;
  }
  if (limite > 1) {
    for (eng::Variant& v : destino) {
      eng::Dict e = v.to_dict();
      if (resto == 0) break;
      if (id_de(e) != id || n_de(e) >= limite) continue;
      int poe = std::min(resto, limite - n_de(e));
      e.set("n", n_de(e) + poe);
      resto -= poe;
    }
  }
  if (resto > 0 && destino.size() >= size_t(std::max(cap, 0))) {
    // Only part of the stack fitted, and the rest stays in its old place; this still counts as a
    // move. With a limit of 100, a full list with a stack of 70 and 50 pieces to move, 30 go over
    // and 20 stay.
    movida.set("n", resto);
    mudou.emit();
    return true;
  }
  // movida keeps hold of the entry after it leaves origem, and that same entry goes into destino,
  // so a moved container keeps its contents list.
  origem.erase_at(size_t(idx));
  if (resto > 0) {
    movida.set("n", resto);
    destino.push_back(movida);
  }
  mudou.emit();
  return true;
}

bool EstadoJogador::cabe_aninhado(const eng::Array& destino, const eng::Dict& entrada) const {
  // A list outside the backpack counts as a top level of its own.
  const int nivel = std::max(1, nivel_de(mochila, destino, 1));
  // The entry's own level is in both terms, hence the -1: a container with one sword (height 2)
  // put among entries of level 2 reaches level 3.
  return nivel + altura(entrada) - 1 <= NIVEIS_MAX;
}

std::vector<eng::Dict> EstadoJogador::todas_entradas() const {
  std::vector<eng::Dict> saida;
  listar(mochila, saida);
  return saida;
}

EstadoJogador::Foto EstadoJogador::fotografar() const {
  Foto foto;
  std::vector<eng::Array> pendentes{mochila};
  while (!pendentes.empty()) {
    eng::Array lista = pendentes.back();
    pendentes.pop_back();
    // Stores the list handle together with a copy of its elements: the handle lets restaurar
    // refill the same list, the copy still has entries erased since.
    foto.listas.emplace_back(lista, std::vector<eng::Variant>(lista.begin(), lista.end()));
    for (const eng::Variant& v : lista) {
      eng::Dict e = v.to_dict();
      foto.contagens.emplace_back(e, e.get("n"));
      if (eh_container(e)) pendentes.push_back(itens_de(e));
    }
  }
  return foto;
}

void EstadoJogador::restaurar(const Foto& foto) {
  for (const auto& [lista, conteudo] : foto.listas) {
    eng::Array alvo = lista;
    alvo.clear();
    for (const eng::Variant& v : conteudo) alvo.push_back(v);
  }
  for (const auto& [entrada, n] : foto.contagens) {
    eng::Dict alvo = entrada;
    alvo.set("n", n);
  }
}

bool EstadoJogador::equipar(int id) {
  std::string sl = def_item(id).get_string("equip_slot");
  if (!_eh_slot(sl) || contar(id) < 1) return false;
  Foto foto = fotografar();
  int antes = equip[sl];
  int n = sl == "ammo" ? int(std::min<int64_t>(contar(id), PILHA_MAX)) : 1;
  int devolve = sl == "ammo" ? (municao_n > 0 ? municao_n : 0) : 1;
  int falta = n;
  // The new item leaves before the old one is put back, so the slot it frees can take the old one.
  // If there is still no room, the photo undoes both steps and equip has not been touched.
  _tirar(mochila, id, falta);
  if (antes != 0 && devolve > 0 && _colocar(mochila, MOCHILA_SLOTS, antes, devolve) > 0) {
    restaurar(foto);
    return false;
  }
  equip[sl] = id;
  if (sl == "ammo") municao_n = n;
  mudou.emit();
  return true;
}

bool EstadoJogador::desequipar(std::string_view sl) {
  // vagas counts free slots, not room in stacks, so ammunition that could top up a stack is also
  // refused when no slot is free.
  if (!_eh_slot(sl) || _slot(sl) == 0 || vagas() == 0) return false;
  int id = _slot(sl);
  bool municao = sl == "ammo";
  Foto foto = fotografar();
  if (_colocar(mochila, MOCHILA_SLOTS, id, municao ? std::max(1, municao_n) : 1) > 0) {
    restaurar(foto);
    return false;
  }
  equip[std::string(sl)] = 0;
  if (municao) municao_n = 0;
  mudou.emit();
  return true;
}
