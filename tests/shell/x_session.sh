# Sourced by the checks that run the editor under a real X server: checks
# the tools (exit 77, skipped, when one is missing), makes the scratch folder
# $work (removed on exit, with the editor and Xvfb stopped), starts Xvfb on
# a free display and points DISPLAY, HOME and the XDG folders there.
# The caller sets editor_pid when it starts the editor, and x_tools to the
# further tools it needs.
for tool in Xvfb xwininfo xwd ${x_tools:-}; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
# ImageMagick's own convert, not another program of that name earlier on PATH.
convert=/usr/bin/convert
[ -x "$convert" ] || { echo "SKIP: ImageMagick is not installed"; exit 77; }

work=$(mktemp -d)
cleanup() {
  [ -n "${editor_pid:-}" ] && kill "$editor_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset QT_QPA_PLATFORM
