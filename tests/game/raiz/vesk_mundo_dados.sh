#!/bin/bash
# Runs the real game binary headless on a copy of the data tree with a missing or damaged file
# and checks the error line naming it, that the game runs on and exits cleanly.
# Usage: vesk_mundo_dados.sh VESK SOURCE_DIR CASE WORKDIR
set -u
VESK=$1
SRC=$2
CASO=$3
W=$4
rm -rf "$W"
mkdir -p "$W/U" "$W/R"
falha() { echo "FALHOU: $*"; exit 1; }

# The tree links to the shipped files; only the folders on the way to the damaged file are
# folders of their own, so the shipped file itself is never touched.
for f in "$SRC"/*; do ln -s "$f" "$W/R/"; done
propria() {
  local rel=$1 at="" parte
  IFS=/ read -ra partes <<<"$(dirname "$rel")"
  for parte in "${partes[@]}"; do
    at="$at/$parte"
    if [ -L "$W/R$at" ]; then
      rm "$W/R$at"
      mkdir "$W/R$at"
      for f in "$SRC$at"/*; do ln -s "$f" "$W/R$at/"; done
    fi
  done
  rm -f "$W/R/$rel"
}

# Edits the JSON chunk of a glTF binary in place with the Python expression EDIT on `j`.
editar_glb() {
  python3 - "$1" "$2" "$3" <<'PY'
import json, struct, sys
orig, dest, edit = sys.argv[1], sys.argv[2], sys.argv[3]
d = open(orig, 'rb').read()
n = struct.unpack('<I', d[12:16])[0]
j = json.loads(d[20:20 + n])
exec(edit)
t = json.dumps(j).encode()
t += b' ' * (-len(t) % 4)
body = struct.pack('<II', len(t), 0x4E4F534A) + t + d[20 + n:]
open(dest, 'wb').write(d[:8] + struct.pack('<I', 12 + len(body)) + body)
PY
}

# Writes byte VALUE at OFFSET of the first Ogg page's body and seals the page with a new checksum.
editar_ogg() {
  python3 - "$1" "$2" "$3" "$4" <<'PY'
import sys
orig, dest, off, val = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
d = bytearray(open(orig, 'rb').read())
segs = d[26]
head = 27 + segs
size = head + sum(d[27:27 + segs])
d[head + off] = val
d[22:26] = b'\0\0\0\0'
crc = 0
for b in d[:size]:
    crc ^= b << 24
    for _ in range(8):
        crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
d[22:26] = crc.to_bytes(4, 'little')
open(dest, 'wb').write(d)
PY
}

# Each case: the damaged file, the exact line expected (none when the file must be read without
# a word) and the tag whose lines are counted.
case "$CASO" in
sem_itens)
  propria data/items.xml
  esperado="[MundoInterativo] sem data/items.xml"
  marca='^\[MundoInterativo\]'
  ;;
leitura_quebrada)
  propria data/leitura.json
  printf '{"textos": {' >"$W/R/data/leitura.json"
  esperado="[MundoInterativo] data/leitura.json invalido"
  marca='^\[MundoInterativo\]'
  ;;
itens_negativos)
  # A range from far below zero: read as the ids that exist, without running out of memory.
  propria data/items.xml
  sed 's|<items>|<items><item fromid="-2147483647" toid="5" name="x"><attribute key="type" value="magicfield"/><attribute key="field" value="fire"/></item>|' \
    "$SRC/data/items.xml" >"$W/R/data/items.xml"
  grep -q 'fromid="-2147483647"' "$W/R/data/items.xml" || falha "items.xml sem o item negativo"
  esperado=""
  marca='^\[MundoInterativo\]'
  ;;
magias_quebrado)
  propria data/magias.json
  head -c 300 "$SRC/data/magias.json" >"$W/R/data/magias.json"
  esperado="[Magias] Falha ao ler res://data/magias.json"
  marca='^\[Magias\]'
  ;;
modelo_quebrado)
  # A rat model whose position count wraps the bounds check on a 16-byte stride.
  propria assets/models/monstros/309.glb
  editar_glb "$SRC/assets/models/monstros/309.glb" "$W/R/assets/models/monstros/309.glb" \
    "j['bufferViews'][0]['byteStride'] = 16; j['accessors'][0]['count'] = 2**60 + 1"
  esperado="[gltf] res://assets/models/monstros/309.glb refused: accessor reads past its buffer"
  marca='^\[gltf\]'
  ;;
ogg_quebrado)
  # The village music claiming 200 channels.
  propria assets/sons/musica_vila.ogg
  editar_ogg "$SRC/assets/sons/musica_vila.ogg" "$W/R/assets/sons/musica_vila.ogg" 11 200
  esperado="[audio] res://assets/sons/musica_vila.ogg refused: channel count out of range"
  marca='^\[audio\]'
  ;;
*)
  falha "caso desconhecido $CASO"
  ;;
esac

"$VESK" --headless --fixed-fps=30 --path="$W/R" --user-dir="$W/U" >"$W/saida.txt" 2>"$W/erros.txt" &
pid=$!
sleep 4
kill -0 $pid 2>/dev/null || falha "o jogo parou antes do sinal: $(cat "$W/erros.txt")"
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 0 ] || falha "status $rc"
if [ -n "$esperado" ]; then
  grep -qxF "$esperado" "$W/erros.txt" || falha "sem a linha '$esperado': $(cat "$W/erros.txt")"
  # Only the damaged file is reported, and once.
  [ "$(grep -c "$marca" "$W/erros.txt")" -eq 1 ] || falha "linhas demais: $(cat "$W/erros.txt")"
else
  [ "$(grep -c "$marca" "$W/erros.txt")" -eq 0 ] || falha "linhas: $(cat "$W/erros.txt")"
fi
echo OK
