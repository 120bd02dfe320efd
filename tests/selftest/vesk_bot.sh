#!/bin/bash
# Runs the real game binary headless in self-verification mode and checks its lines and status.
# Usage: vesk_bot.sh VESK CASE WORKDIR
source "$(dirname "$0")/../caixa_preta.sh" "$@"

# The whole chain from phase 0 to the final phase, with the game options given. The editor phases
# save the run's own copy of the map, so the data tree must end as it was, and the run leaves no
# test file behind.
cadeia_inteira() {
  FONTE="$(cd "$(dirname "$0")/../.." && pwd)"
  soma() { (cd "$FONTE" && find data -type f -print0 | sort -z | xargs -0 md5sum); }
  soma >"$W/antes.txt"
  "$VESK" --path="$FONTE" --headless --fixed-fps=30 --user-dir="$U" -- --bot "$@" >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc: $(grep -m3 'BOT_' "$W/erros.txt")"
  grep -qx 'BOT_OK mapa, editor_admin, sets_brannholm, combate_auto_hunt e diretor_reels validados' "$W/saida.txt" ||
    falha "sem linha final: $(tail -3 "$W/saida.txt")"
  ! grep -q 'BOT_FALHA\|BOT_TIMEOUT' "$W/erros.txt" || falha "falha inesperada: $(grep -m3 'BOT_' "$W/erros.txt")"
  soma | diff "$W/antes.txt" - >"$W/dados.diff" || falha "a arvore de dados mudou: $(head -3 "$W/dados.diff")"
  [ -z "$(find "$U" -name '*_p[0-9]*')" ] || falha "sobras de teste: $(find "$U" -name '*_p[0-9]*' | head -3)"
}

case "$CASO" in
timeout)
  # A phase number without a case runs out the phase clock.
  "$VESK" --headless --fixed-fps=30 --user-dir="$W/U" -- --bot --bot_fase=7 >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 1 ] || falha "status $rc"
  grep -qE '^VESK_BOT_INIT templo=\(32097, 32219, 7\) bots=[0-9]+ mobs=[1-9][0-9]*$' "$W/saida.txt" ||
    falha "sem linha de inicio: $(cat "$W/saida.txt")"
  grep -qx 'BOT_TIMEOUT na fase 7' "$W/erros.txt" || falha "sem time-out: $(cat "$W/erros.txt")"
  ! grep -q 'BOT_FALHA\|BOT_OK' "$W/saida.txt" "$W/erros.txt" || falha "linha de resultado inesperada"
  ;;
final)
  # The final phase alone: auto-hunt blow, the sewer grate both ways, the director.
  "$VESK" --headless --fixed-fps=30 --user-dir="$W/U" -- --bot --bot_fase=3 >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc: $(cat "$W/erros.txt")"
  grep -qx 'BOT_OK mapa, editor_admin, sets_brannholm, combate_auto_hunt e diretor_reels validados' "$W/saida.txt" ||
    falha "sem linha final: $(cat "$W/saida.txt")"
  ! grep -q 'BOT_FALHA\|BOT_TIMEOUT' "$W/erros.txt" || falha "falha inesperada: $(cat "$W/erros.txt")"
  [ -z "$(ls -A "$W/U" | grep '_p[0-9]*')" ] || falha "arquivos de teste ficaram: $(ls "$W/U")"
  ;;
cenario)
  # From the labels the chain runs through the scenery, merge, queue and quest phases and ends.
  "$VESK" --headless --fixed-fps=30 --user-dir="$W/U" -- --bot --bot_fase=130 >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc: $(cat "$W/erros.txt")"
  for l in M10_3 M10_5 M10_7 M10_6 M10_14 M10_13 M10_15 M10_13b M10_17 M10_19 M11_2 M11_3; do
    grep -q "^BOT_STEP_$l " "$W/saida.txt" || falha "sem BOT_STEP_$l: $(cat "$W/saida.txt")"
  done
  for l in '^M10_13_MONTAGEM_MS mediana=' '^M10_16 offsets ' '^M10_17_TOPO chunks=' '^BOT_OK fase 210 \(M11.2/M11.3\)$'; do
    grep -qE "$l" "$W/saida.txt" || falha "sem $l: $(cat "$W/saida.txt")"
  done
  ! grep -q 'BOT_FALHA\|BOT_TIMEOUT' "$W/erros.txt" || falha "falha inesperada: $(cat "$W/erros.txt")"
  ;;
ritmo)
  # The pace run: one progress line per whole minute, one summary, status 0; a length that is
  # no number ends it at once.
  "$VESK" --headless --fixed-fps=30 --user-dir="$W/U" -- --bot --bot_fase=125 --ritmo_s=120 >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc: $(cat "$W/erros.txt")"
  [ "$(grep -c '^RITMO min=' "$W/saida.txt")" -eq 2 ] || falha "linhas por minuto: $(grep RITMO "$W/saida.txt")"
  grep -q '^RITMO min=1 xp=' "$W/saida.txt" && grep -q '^RITMO min=2 xp=' "$W/saida.txt" || falha "minutos errados"
  [ "$(grep -c '^RITMO_FIM 120s xp/min=' "$W/saida.txt")" -eq 1 ] || falha "sem resumo: $(grep RITMO "$W/saida.txt")"
  ! grep -q 'BOT_FALHA\|BOT_TIMEOUT' "$W/erros.txt" || falha "falha inesperada: $(cat "$W/erros.txt")"
  "$VESK" --headless --fixed-fps=30 --user-dir="$W/U" -- --bot --bot_fase=125 --ritmo_s=x >"$W/saida_x.txt" 2>"$W/erros_x.txt"
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc com ritmo x"
  grep -q '^RITMO_FIM 0s ' "$W/saida_x.txt" || falha "ritmo x nao terminou logo: $(grep RITMO "$W/saida_x.txt")"
  ! grep -q '^RITMO min=' "$W/saida_x.txt" || falha "ritmo x contou minutos"
  ;;
fila)
  # From the counter queue the chain runs on to the quests, bank and bridge and ends there.
  "$VESK" --headless --fixed-fps=30 --user-dir="$W/U" -- --bot --bot_fase=200 >"$W/saida.txt" 2>"$W/erros.txt"
  rc=$?
  [ $rc -eq 0 ] || falha "status $rc: $(cat "$W/erros.txt")"
  for l in '^BOT_STEP_M10_19 npc=Ozu voluntarios=10 aceitos=4 ' '^BOT_STEP_M11_2 quests=6 ' \
    '^BOT_STEP_M11_3 npcs=[0-9]+ banco=130 ponte=barrou_l1_passou_l2 grenvald=\(32062, 32172, 7\)$' \
    '^BOT_OK fase 210 \(M11.2/M11.3\)$'; do
    grep -qE "$l" "$W/saida.txt" || falha "sem $l: $(cat "$W/saida.txt")"
  done
  ! grep -q 'BOT_FALHA\|BOT_TIMEOUT' "$W/erros.txt" || falha "falha inesperada: $(cat "$W/erros.txt")"
  ;;
m13)
  # Audio, save robustness, cave and movement: each phase alone passes, exits 0 and leaves no
  # test file behind.
  for f in 270 280 290 300; do
    rm -rf "$W/U"
    "$VESK" --headless --fixed-fps=30 --user-dir="$W/U" -- --bot --bot_fase=$f >"$W/saida.txt" 2>"$W/erros.txt"
    rc=$?
    [ $rc -eq 0 ] || falha "fase $f status $rc: $(cat "$W/erros.txt")"
    grep -qE "^BOT_OK fase $f \\(" "$W/saida.txt" || falha "fase $f sem BOT_OK: $(cat "$W/saida.txt")"
    ! grep -q 'BOT_FALHA\|BOT_TIMEOUT' "$W/erros.txt" || falha "fase $f falhou: $(cat "$W/erros.txt")"
    [ -z "$(find "$W/U" -type f 2>/dev/null)" ] || falha "fase $f deixou arquivos: $(find "$W/U" -type f)"
  done
  ;;
cadeia)
  cadeia_inteira
  ;;
cadeia_rigada)
  # The same with rigged characters on: every phase must hold for rigged bodies too.
  cadeia_inteira --personagens_glb
  grep -qx 'PERSONAGENS glb=on (origem: arg)' "$W/saida.txt" || falha "sem personagens rigados: $(head -3 "$W/saida.txt")"
  ;;
variantes)
  # The whole chain off its usual path, every variant at once in its own user folder: other seeds
  # for the run's generators ("semente=N", given through VESK_SEMENTE) and other frame rates
  # ("fps=N"). The variants are the arguments after the work folder.
  shift 3
  for v in "$@"; do
    case "$v" in semente=* | fps=*) ;; *) falha "variante desconhecida $v" ;; esac
    mkdir -p "$W/$v"
    (
      fps=30
      case "$v" in
      semente=*) export VESK_SEMENTE="${v#semente=}" ;;
      fps=*) fps="${v#fps=}" ;;
      esac
      "$VESK" --headless --fixed-fps="$fps" --user-dir="$W/$v/U" -- --bot >"$W/$v/saida.txt" 2>"$W/$v/erros.txt"
      echo $? >"$W/$v/rc"
    ) &
  done
  wait
  for v in "$@"; do
    [ "$(cat "$W/$v/rc")" = 0 ] || falha "$v: status $(cat "$W/$v/rc"): $(grep -m3 'BOT_' "$W/$v/erros.txt")"
    grep -qx 'BOT_OK mapa, editor_admin, sets_brannholm, combate_auto_hunt e diretor_reels validados' "$W/$v/saida.txt" ||
      falha "$v: sem linha final: $(tail -3 "$W/$v/saida.txt")"
    ! grep -q 'BOT_FALHA\|BOT_TIMEOUT' "$W/$v/erros.txt" || falha "$v: falha inesperada: $(grep -m3 'BOT_' "$W/$v/erros.txt")"
  done
  # Each seed reached the run, and the seeds played different fights.
  lutas=""
  for v in "$@"; do
    [ "${v#semente=}" != "$v" ] || continue
    grep -qx "VESK_SEMENTE=${v#semente=}" "$W/$v/saida.txt" || falha "$v: a semente nao chegou ao jogo"
    lutas+="$(grep '^BOT_STEP_5 ' "$W/$v/saida.txt")"$'\n'
  done
  [ "$(printf '%s' "$lutas" | sort -u | grep -c .)" -ge 2 ] || falha "as sementes deram a mesma luta: $lutas"
  ;;
*)
  falha "caso desconhecido $CASO"
  ;;
esac
echo OK
