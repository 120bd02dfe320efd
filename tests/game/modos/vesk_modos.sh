#!/bin/bash
# Runs the real game binary in its photo, measurement, entry and phone modes and checks what it
# prints, writes and answers. Usage: vesk_modos.sh VESK CASE WORKDIR
source "$(dirname "$0")/../../caixa_preta.sh" "$@"

# Mean brightness of a band of rows (fractions of the height) of a PNG, 0..255.
brilho() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys, zlib
def ler(caminho):
    d = open(caminho, 'rb').read()
    assert d[:8] == b'\x89PNG\r\n\x1a\n'
    i, dados, w, h, cor = 8, b'', 0, 0, 0
    while i < len(d):
        n, = struct.unpack('>I', d[i:i+4]); t = d[i+4:i+8]; c = d[i+8:i+8+n]
        if t == b'IHDR': w, h, _, cor = struct.unpack('>IIBB', c[:10])
        if t == b'IDAT': dados += c
        i += 12 + n
    bpp = 4 if cor == 6 else 3
    raw, linhas, ant = zlib.decompress(dados), [], bytearray(w * bpp)
    for y in range(h):
        f = raw[y * (w * bpp + 1)]; l = bytearray(raw[y * (w * bpp + 1) + 1:(y + 1) * (w * bpp + 1)])
        for x in range(len(l)):
            a = l[x - bpp] if x >= bpp else 0; b = ant[x]; c = ant[x - bpp] if x >= bpp else 0
            if f == 1: l[x] = (l[x] + a) & 255
            elif f == 2: l[x] = (l[x] + b) & 255
            elif f == 3: l[x] = (l[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                l[x] = (l[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        linhas.append(l); ant = l
    return w, h, bpp, linhas
w, h, bpp, linhas = ler(sys.argv[1])
y0, y1 = int(h * float(sys.argv[2])), int(h * float(sys.argv[3]))
soma = n = 0
azul = 0
cores = set()
for y in range(y0, y1, 4):
    for x in range(0, w, 8):
        r, g, b = linhas[y][x * bpp:x * bpp + 3]
        soma += (r + g + b) / 3; n += 1
        azul += b > r
        cores.add((r >> 3, g >> 3, b >> 3))
print("%d %d %d" % (soma / n, 100 * azul / n, len(cores)))
PY
}

case "$CASO" in
foto)
  out=$(SDL_VIDEODRIVER=offscreen "$VESK" --fixed-fps=30 --user-dir="$U" -- --foto="$W/OUT/t.png" --foto_seq=4)
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc"
  echo "$out" | grep -qx "FOTO_SALVA=$W/OUT/t.png" || falha "saida: $out"
  [ -s "$W/OUT/t.png" ] || falha "sem foto"
  for i in 0 1 2 3 4 5 6 7; do [ -s "$W/OUT/seq_00$i.png" ] || falha "sem seq_00$i.png"; done
  [ -e "$W/OUT/seq_008.png" ] && falha "seq_008.png a mais"
  [ -z "$(ls "$U")" ] || falha "a foto gravou em U: $(ls "$U")"
  # The rig's resting view looks down on the temple: a lit scene of many colours, not a
  # blank or black frame.
  read -r cima_b _ cima_cores <<<"$(brilho "$W/OUT/t.png" 0.1 0.4)"
  read -r baixo_b _ baixo_cores <<<"$(brilho "$W/OUT/t.png" 0.6 0.9)"
  echo "cima brilho=$cima_b cores=$cima_cores baixo brilho=$baixo_b cores=$baixo_cores"
  [ "$cima_b" -gt 60 ] && [ "$baixo_b" -gt 60 ] || falha "imagem escura: $cima_b / $baixo_b"
  [ "$cima_cores" -gt 100 ] && [ "$baixo_cores" -gt 100 ] || falha "imagem lisa: $cima_cores / $baixo_cores cores"
  cp "$W/OUT/t.png" "$(dirname "$VESK")/foto_templo.png"
  ;;
foto_falha)
  touch "$W/arquivo"
  SDL_VIDEODRIVER=offscreen "$VESK" --fixed-fps=30 --user-dir="$U" -- --foto="$W/arquivo/x/t.png" >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 1 ] || falha "pasta impossivel: status $rc"
  grep -q "FOTO_SALVA" "$W/saida.txt" && falha "anunciou a foto"
  grep -q "nao foi possivel criar ou gravar a pasta" "$W/erros.txt" || falha "sem erro: $(cat "$W/erros.txt")"
  "$VESK" --headless --fixed-fps=30 --user-dir="$U" -- --foto="$W/OUT/t.png" >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 1 ] || falha "sem tela: status $rc"
  grep -q "FOTO_SALVA" "$W/saida.txt" && falha "anunciou a foto sem tela"
  grep -q "a captura nao tem imagem" "$W/erros.txt" || falha "sem erro sem tela: $(cat "$W/erros.txt")"
  [ -e "$W/OUT/t.png" ] && falha "arquivo de foto sem imagem"
  [ -z "$(ls "$U")" ] || falha "gravou em U: $(ls "$U")"
  ;;
medir)
  "$VESK" --headless --fixed-fps=30 --user-dir="$U" -- --medir_desempenho >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc"
  for l in PERF_BOTS PERF_MS PERF; do
    [ "$(grep -c "^$l " "$W/saida.txt")" -eq 1 ] || falha "linha $l: $(cat "$W/saida.txt")"
  done
  # The null back end holds no video memory.
  grep -q "^PERF .* renderer=null mem_video_mb=0$" "$W/saida.txt" || falha "$(grep "^PERF " "$W/saida.txt")"
  grep -q "^PERF_MS .* quadros=90 " "$W/saida.txt" || falha "nao mediu 3 s a 30 quadros: $(grep PERF_MS "$W/saida.txt")"
  n=$(grep -c "^PERF_MALHA " "$W/saida.txt")
  [ "$n" -ge 1 ] && [ "$n" -le 10 ] || falha "$n linhas PERF_MALHA"
  [ -z "$(ls "$U")" ] || falha "a medicao gravou em U: $(ls "$U")"
  ;;
medir_gl)
  # On the GL back end the video memory is the renderer's count of what it holds: the island's
  # meshes and textures and the frame's targets (small and without shadows: Mesa is slow).
  "$VESK" --fixed-fps=30 --resolution=160x90 --user-dir="$U" -- --medir_desempenho --sombra=off \
    >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc"
  linha=$(grep "^PERF " "$W/saida.txt")
  [[ "$linha" =~ renderer=opengl3\ mem_video_mb=([0-9]+)$ ]] || falha "linha PERF: $linha"
  [ "${BASH_REMATCH[1]}" -ge 1 ] || falha "sem memoria de video: $linha"
  echo "$linha"
  ;;
entrar)
  rodar() {
    "$VESK" --headless --fixed-fps=30 --user-dir="$U" -- "$@" >"$W/saida.txt" 2>"$W/erros.txt" &
    local pid=$!
    sleep 4
    kill -TERM $pid
    wait $pid
  }
  nick() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["nick"])' "$U/save_vesk.json" 2>/dev/null; }
  rodar "--entrar=ab,knight"
  grep -q "^ENTROU" "$W/saida.txt" && falha "ab criou: $(cat "$W/saida.txt")"
  [ -z "$(nick)" ] || falha "ab salvou o heroi $(nick)"
  # A name the game cannot keep and an unknown class are refused with a line, never changed.
  rodar "--entrar=Caçador,knight"
  grep -q "^ENTROU" "$W/saida.txt" && falha "Caçador criou: $(cat "$W/saida.txt")"
  grep -qx "ENTRAR recusado: o nick 'Caçador' nao serve. Escolha um nome com 3 a 16 letras ou numeros." \
    "$W/erros.txt" || falha "sem recusa do nick: $(cat "$W/erros.txt")"
  rodar "--entrar=Ana,guardiao"
  grep -q "^ENTROU" "$W/saida.txt" && falha "guardiao criou"
  grep -qx "ENTRAR recusado: a classe 'guardiao' nao existe (use knight, paladin, sorcerer, druid)" \
    "$W/erros.txt" || falha "sem recusa da classe: $(cat "$W/erros.txt")"
  [ -z "$(nick)" ] || falha "uma recusa salvou o heroi $(nick)"
  rm -rf "$U" && mkdir -p "$U"
  rodar "--entrar=Ana Luz,knight"
  grep -qx "ENTROU nick=Ana Luz classe=knight hp=[0-9]* mana=[0-9]* atalhos=.*" "$W/saida.txt" ||
    falha "sem ENTROU: $(cat "$W/saida.txt")"
  [ "$(nick)" = "Ana Luz" ] || falha "save: $(nick)"
  rodar "--entrar=Outro,druid"
  grep -q "^ENTROU" "$W/saida.txt" && falha "criou por cima"
  [ "$(nick)" = "Ana Luz" ] || falha "perdeu Ana Luz: $(nick)"
  ;;
celular)
  "$VESK" --headless --fixed-fps=30 --user-dir="$U" -- --perfil_celular --foto="$W/t.png" >"$W/saida.txt" 2>"$W/erros.txt"
  grep -qx "HUD_CELULAR escala_dp=0.760 (dpi simulado no PC) toque_min=64 px fonte_min=16 px" "$W/saida.txt" ||
    falha "sem HUD_CELULAR: $(cat "$W/saida.txt")"
  "$VESK" --headless --fixed-fps=30 --user-dir="$U" -- --foto="$W/t.png" >"$W/saida.txt" 2>"$W/erros.txt"
  grep -q "HUD_CELULAR\|SAFE_AREA" "$W/saida.txt" && falha "linha de celular no PC"
  ;;
*)
  falha "caso desconhecido $CASO"
  ;;
esac
echo OK
