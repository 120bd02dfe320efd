#!/bin/bash
# Runs the real game binary headless and checks what it prints, writes and answers.
# Usage: vesk_caixa_preta.sh VESK CASE WORKDIR
source "$(dirname "$0")/../../caixa_preta.sh" "$@"

# Waits until the game's output in saida.txt has a line matching the pattern or the game is gone.
# The file is removed first: the started game truncates it only once it runs, so a loaded machine
# would otherwise show the previous run's lines and have the signal land before its handler.
# Usage: esperar_linha PID PATTERN
esperar_linha() {
  for _ in $(seq 900); do
    grep -q "$2" "$W/saida.txt" 2>/dev/null && return
    kill -0 "$1" 2>/dev/null || return
    sleep 0.1
  done
}

# Starts a headless run, lets it play, sends SIGTERM and waits; sets RC.
rodar_e_parar() {
  rm -f "$W/saida.txt" "$W/erros.txt"
  "$VESK" --headless --fixed-fps=30 --user-dir="$U" "$@" >"$W/saida.txt" 2>"$W/erros.txt" &
  local pid=$!
  esperar_linha $pid "^ESCALA_3D "
  sleep 3
  kill -TERM $pid
  wait $pid
  RC=$?
}

# The hero save's "pos" as x,y,z, or nothing when the file does not parse.
pos_do_save() {
  python3 -c 'import json,sys; p=json.load(open(sys.argv[1]))["pos"]; print("%d,%d,%d" % tuple(p))' "$1" 2>/dev/null
}

# Runs the crowd benchmark of N figures (EXTRA: more user arguments) until its timer prints, then
# stops it; checks both lines, the GPU field against the pattern GPU, and the counters. Leaves
# the timer line in $tempo and its fields in BASH_REMATCH.
# Usage: multidao N EXTRA GPU ENGINE_ARGS... [-- USER_ARGS...]
multidao() {
  local n=$1 extra=$2 gpu=$3
  shift 3
  local motor=() usuario=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do motor+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  usuario=("$@")
  rm -f "$W/saida.txt" "$W/erros.txt"
  "$VESK" --fixed-fps=30 --user-dir="$U" "${motor[@]}" -- --rig_multidao=$n $extra "${usuario[@]}" \
    >"$W/saida.txt" 2>"$W/erros.txt" &
  local pid=$!
  esperar_linha $pid "^RIG_TEMPO "
  kill -TERM $pid
  wait $pid
  local rc=$?
  [ $rc -eq 0 ] || falha "n=$n: status $rc"
  local linha
  linha=$(grep "^RIG_MULTIDAO " "$W/saida.txt")
  [[ "$linha" =~ ^RIG_MULTIDAO\ n=$n\ rigados=([0-9]+)\ \(chave\ personagens=(true|false)\)$ ]] ||
    falha "n=$n: linha RIG_MULTIDAO: $(cat "$W/saida.txt")"
  local rigados=${BASH_REMATCH[1]}
  if [ -n "$extra" ]; then
    [ "${BASH_REMATCH[2]}" = true ] && [ "$rigados" -eq "$n" ] || falha "n=$n: $linha"
  fi
  [ "$(grep -c "^RIG_TEMPO " "$W/saida.txt")" -eq 1 ] || falha "n=$n: RIG_TEMPO: $(cat "$W/saida.txt")"
  tempo=$(grep "^RIG_TEMPO " "$W/saida.txt")
  local r='^RIG_TEMPO quadros=(11[3-5]) processo_ms=([0-9]+\.[0-9]{2}) render_cpu_ms=([0-9]+\.[0-9]{2}) '
  r+="render_gpu_ms=($gpu)"' quadro_ms=33\.33 conta=\{"animando":([0-9]+),"fora":([0-9]+),"longe":([0-9]+)\}$'
  [[ "$tempo" =~ $r ]] || falha "n=$n: $tempo"
  [ "${BASH_REMATCH[2]}" != 0.00 ] || falha "n=$n: sem tempo de processo: $tempo"
  [ "${BASH_REMATCH[3]}" != 0.00 ] || falha "n=$n: sem tempo de desenho: $tempo"
  local contados=$((BASH_REMATCH[5] + BASH_REMATCH[6] + BASH_REMATCH[7]))
  [ "$contados" -ge "$rigados" ] || falha "n=$n: conta $contados abaixo de $rigados rigados"
  echo "$linha"
  echo "$tempo"
}

case "$CASO" in
exportar)
  D="$W/sons"
  out=$("$VESK" --headless --fixed-fps=30 --user-dir="$U" -- --exportar_sons="$D")
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc"
  [ "$out" = "SONS_EXPORTADOS=18 em $D" ] || falha "saida: $out"
  [ "$(ls "$D" | grep -c '\.wav$')" -eq 18 ] || falha "arquivos: $(ls "$D")"
  [ -z "$(ls "$U")" ] || falha "a exportacao deixou arquivos em U: $(ls "$U")"
  touch "$W/arquivo"
  "$VESK" --headless --user-dir="$U" -- --exportar_sons="$W/arquivo/sons" >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 1 ] || falha "pasta impossivel: status $rc"
  grep -q "SONS_EXPORTADOS falhou" "$W/erros.txt" || falha "sem a linha de falha: $(cat "$W/erros.txt")"
  grep -q "SONS_EXPORTADOS=" "$W/saida.txt" && falha "anunciou sucesso"
  ;;
sigterm)
  rodar_e_parar
  [ $RC -eq 0 ] || falha "status $RC"
  grep -q "ESCALA_3D 1.00 (origem: padrao)" "$W/saida.txt" || falha "sem ESCALA_3D: $(cat "$W/saida.txt")"
  grep -q "^RIG_" "$W/saida.txt" && falha "multidao sem ter sido pedida"
  pos=$(pos_do_save "$U/save_vesk.json")
  [ -n "$pos" ] || falha "save ilegivel"
  IFS=, read -r x y z <<<"$pos"
  [ "$z" -eq 7 ] && [ $((x > 32000)) -eq 1 ] && [ $((y > 32000)) -eq 1 ] || falha "pos $pos"
  # The next start loads it: the hero stands on the saved tile and the exit saves it again.
  rodar_e_parar
  [ $RC -eq 0 ] || falha "segunda rodada: status $RC"
  [ "$(pos_do_save "$U/save_vesk.json")" = "$pos" ] || falha "pos mudou: $(pos_do_save "$U/save_vesk.json")"
  ;;
truncado)
  rodar_e_parar
  rodar_e_parar
  [ -f "$U/save_vesk.json.bak" ] || falha "sem copia .bak"
  pos=$(pos_do_save "$U/save_vesk.json")
  head -c 40 "$U/save_vesk.json" >"$W/meio" && mv "$W/meio" "$U/save_vesk.json"
  rodar_e_parar
  [ $RC -eq 0 ] || falha "status $RC"
  [ "$(pos_do_save "$U/save_vesk.json")" = "$pos" ] || falha "nao voltou a copia anterior"
  ls "$U" | grep -q corrompido && falha "separou o save apesar da copia"
  # Without a copy the damaged file is set aside under its own name plus the mark.
  head -c 40 "$U/save_vesk.json" >"$W/meio" && mv "$W/meio" "$U/save_vesk.json"
  rm -f "$U/save_vesk.json.bak"
  rodar_e_parar
  [ $RC -eq 0 ] || falha "status $RC"
  ls "$U" | grep -Eq '^save_vesk\.json\.corrompido_[0-9]+(_[0-9]+)?\.json$' || falha "nao separou: $(ls "$U")"
  [ -n "$(pos_do_save "$U/save_vesk.json")" ] || falha "save novo ilegivel"
  ;;
diag)
  # From the flags file an export goes to the user folder; a place outside it is refused with a
  # line and the game plays on.
  printf -- '--exportar_sons=sons\n' >"$U/diag.txt"
  out=$("$VESK" --headless --fixed-fps=30 --user-dir="$U")
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc"
  [ "$out" = "$(printf 'DIAG [--exportar_sons=sons]\nSONS_EXPORTADOS=18 em %s' "$U/sons")" ] || falha "saida: $out"
  [ "$(ls "$U/sons" | grep -c '\.wav$')" -eq 18 ] || falha "arquivos"
  D="$W/sons"
  printf -- '--exportar_sons=%s\n' "$D" >"$U/diag.txt"
  rodar_e_parar
  [ $RC -eq 0 ] || falha "fora da pasta: status $RC"
  grep -qxF "[Opcoes] user://diag.txt: --exportar_sons=$D recusada: grava fora da pasta do usuario" "$W/erros.txt" ||
    falha "sem a recusa: $(cat "$W/erros.txt")"
  [ -e "$D" ] && falha "exportou fora da pasta do usuario"
  rm -rf "${U:?}"/*
  "$VESK" --headless --user-dir="$U" -- --save= >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 2 ] || falha "--save= vazio: status $rc"
  grep -q -- "--save=: nome de save recusado (vazio)" "$W/erros.txt" || falha "sem erro para --save="
  [ -z "$(ls "$U")" ] || falha "um save recusado escreveu: $(ls "$U")"
  # Folder separators in the name become "_": the save stays in the user folder.
  rodar_e_parar -- --save=a/b
  [ $RC -eq 0 ] || falha "--save=a/b: status $RC"
  [ -f "$U/a_b.json" ] && [ -f "$U/a_b_mundo.json" ] || falha "--save=a/b gravou: $(ls "$U")"
  [ -e "$U/a" ] && falha "--save=a/b fez a pasta a"
  ;;
pastas)
  # Empty folders are refused before anything starts, as a save name that can never be written.
  for opcao in --user-dir= --path=; do
    "$VESK" --headless "$opcao" >"$W/saida.txt" 2>"$W/erros.txt"
    rc=$?
    [ $rc -eq 2 ] || falha "$opcao: status $rc"
    grep -qxF -- "$opcao: caminho vazio; de uma pasta (${opcao}PASTA)" "$W/erros.txt" ||
      falha "$opcao: $(cat "$W/erros.txt")"
  done
  touch "$W/arquivo"
  "$VESK" --headless --user-dir="$W/arquivo/U" -- --save=heroi >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 2 ] || falha "save impossivel: status $rc"
  grep -q -- "^--save=heroi: nao e possivel gravar user://heroi.json" "$W/erros.txt" || falha "$(cat "$W/erros.txt")"
  ;;
multidao)
  # With no figures, then with twelve rigged ones (the rigged-character switch on).
  multidao 0 "" '0\.00' --headless
  multidao 12 --personagens_glb '0\.00' --headless
  ;;
multidao_gl)
  # The real window's GL back end measures the GPU time (small and without shadows: Mesa is slow).
  multidao 0 "" '[0-9]+\.[0-9]{2}' --resolution=160x90 -- --sombra=off
  [ "${BASH_REMATCH[4]}" != 0.00 ] || falha "sem tempo de GPU: $tempo"
  ;;
*)
  falha "caso desconhecido $CASO"
  ;;
esac
echo OK
