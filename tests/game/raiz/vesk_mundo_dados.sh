#!/bin/bash
# Runs the real game binary headless on a copy of the data tree with a missing or damaged
# interactive-world file and checks the error line, that the game runs on and exits cleanly.
# Usage: vesk_mundo_dados.sh VESK SOURCE_DIR CASE WORKDIR
set -u
VESK=$1
SRC=$2
CASO=$3
W=$4
rm -rf "$W"
mkdir -p "$W/U" "$W/R/data"
falha() { echo "FALHOU: $*"; exit 1; }

# The tree links to the shipped files; only data/ is a folder of its own.
for f in "$SRC"/*; do [ "$(basename "$f")" = data ] || ln -s "$f" "$W/R/"; done
for f in "$SRC"/data/*; do ln -s "$f" "$W/R/data/"; done

case "$CASO" in
sem_itens)
  rm "$W/R/data/items.xml"
  esperado="[MundoInterativo] sem data/items.xml"
  ;;
leitura_quebrada)
  rm "$W/R/data/leitura.json"
  printf '{"textos": {' >"$W/R/data/leitura.json"
  esperado="[MundoInterativo] data/leitura.json invalido"
  ;;
*)
  falha "caso desconhecido $CASO"
  ;;
esac

"$VESK" --headless --fixed-fps=30 --path="$W/R" --user-dir="$W/U" >"$W/saida.txt" 2>"$W/erros.txt" &
pid=$!
sleep 3
kill -0 $pid 2>/dev/null || falha "o jogo parou antes do sinal: $(cat "$W/erros.txt")"
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 0 ] || falha "status $rc"
grep -qxF "$esperado" "$W/erros.txt" || falha "sem a linha '$esperado': $(cat "$W/erros.txt")"
# Only the damaged file is reported.
[ "$(grep -c '^\[MundoInterativo\]' "$W/erros.txt")" -eq 1 ] || falha "linhas demais: $(cat "$W/erros.txt")"
echo OK
