#!/usr/bin/env bash
# A fresh folder holding only the built program and the sql scripts starts on
# its own to the main window: the program writes Velquora.ini, creates the
# embedded databases and applies the scripts. Runs the program under Xvfb and
# looks for its main window with xdotool.
# Usage: pasta-nova.sh <velquora executable> <folder of sc*.sql>
set -euo pipefail
programa="$1"
scripts="$2"

pasta="$(mktemp -d)"
xvfb=""
velquora=""
encerrar() {
  [ -n "$velquora" ] && kill -KILL "$velquora" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$pasta" "$pasta.tela"
}
trap encerrar EXIT

cp "$programa" "$pasta/velquora"
mkdir "$pasta/sql"
cp "$scripts"/sc*.sql "$pasta/sql/"

tela="$pasta.tela"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tela" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do [ -s "$tela" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tela")"

QT_QPA_PLATFORM=xcb "$pasta/velquora" &
velquora=$!
# The main window's caption ends with the agency's name, "Nome" in a new database.
# Searched again and again rather than with --sync: a window the program closes
# while xdotool walks the tree (the progress window of the start) makes that
# search fail with BadWindow.
janela=""
for _ in $(seq 3000); do
  janela="$(xdotool search --onlyvisible --name ' - Nome$' 2>/dev/null | head -n 1)" || true
  [ -n "$janela" ] && break
  kill -0 "$velquora" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$janela" ]; then
  echo "a janela principal não apareceu"
  exit 1
fi
echo "janela principal: $(xdotool getwindowname "$janela")"

kill -TERM "$velquora"
for _ in $(seq 600); do kill -0 "$velquora" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$velquora" 2>/dev/null; then
  echo "o programa não terminou em 60 s"
  gdb -batch -p "$velquora" -ex "thread apply all bt" 2>/dev/null | grep -E "^(Thread|#)" || true
  exit 1
fi
status=0
wait "$velquora" || status=$?
velquora=""
[ "$status" -eq 0 ] || { echo "o programa terminou com $status"; exit 1; }

falhas=0
for arquivo in Velquora.ini Banco/VELQUORA.FDB Banco/VELQUORA_FOTOS.FDB Banco/VELQUORA_ARQUIVOS.FDB \
               Banco/VELQUORA_DOCUMENTOS.FDB Banco/VELQUORA_SGQ.FDB; do
  [ -f "$pasta/$arquivo" ] || { echo "falta $arquivo"; falhas=1; }
done
restantes="$(ls "$pasta/sql")"
[ -z "$restantes" ] || { echo "scripts não aplicados: $restantes"; falhas=1; }
exit "$falhas"
