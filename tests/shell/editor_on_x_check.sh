#!/bin/sh
# Starts the editor under a real X server (Xvfb) and checks that its main
# window appears with its caption and a size, and that menus and toolbars
# were drawn into it (a screenshot with more than a handful of colours), and
# that it wrote the file association into the user's data folder.
# Usage: editor_on_x_check.sh PATH_TO_LANMO_EDITOR
set -u
editor=$1
. "$(dirname "$0")/x_session.sh"

cp "$editor" "$work/lanmo_editor"
(cd "$work" && exec ./lanmo_editor) >"$work/editor.log" 2>&1 &
editor_pid=$!

line=""
for _ in $(seq 1 100); do
  line=$(xwininfo -root -tree 2>/dev/null | grep '"岚墨编辑器"' | head -n1)
  [ -n "$line" ] && break
  sleep 0.1
done
[ -n "$line" ] || { echo "FAIL: no window captioned 岚墨编辑器"; cat "$work/editor.log"; exit 1; }
size=$(echo "$line" | grep -o '[0-9]*x[0-9]*+' | head -n1 | tr -d '+')
width=${size%x*}
height=${size#*x}
[ "$width" -ge 600 ] && [ "$height" -ge 300 ] || { echo "FAIL: window is only ${size}"; exit 1; }

# The file association written at start-up, with the icons it names.
for f in mime/packages/lanmo-kwd.xml applications/lanmo-editor.desktop \
         icons/hicolor/scalable/apps/lanmo-editor.svg \
         icons/hicolor/scalable/mimetypes/application-x-lanmo-kwd.svg; do
  [ -s "$work/data/$f" ] || { echo "FAIL: the editor did not write $f"; exit 1; }
done

sleep 1
xwd -root -silent >"$work/screen.xwd" || { echo "FAIL: no screenshot"; exit 1; }
"$convert" "xwd:$work/screen.xwd" -crop "${width}x120+0+0" "$work/top.png"
colours=$("$convert" "$work/top.png" -format %k info:)
[ "$colours" -ge 8 ] || { echo "FAIL: the menu and toolbar area has only $colours colours"; exit 1; }
[ -n "${LANMO_SCREENSHOT:-}" ] && "$convert" "xwd:$work/screen.xwd" "$LANMO_SCREENSHOT"
echo "editor window ${width}x${height}, ${colours} colours in its menu and toolbar area"
