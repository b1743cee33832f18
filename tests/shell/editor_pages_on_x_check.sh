#!/bin/sh
# Starts the editor under a real X server (Xvfb) on a document of body text
# and checks the screenshot: a white page with text on the grey desk, the
# horizontal ruler above it (the printable part white between shaded margins,
# with ticks and labels), the vertical ruler beside it, and the tab of the
# shown work form (white, outlined, labelled) at the bottom left.
# Usage: editor_pages_on_x_check.sh PATH_TO_LANMO_EDITOR PATH_TO_LANMO
# LANMO_SCREENSHOT=FILE.png keeps the screenshot.
set -u
editor=$1
lanmo=$2
x_tools=python3
. "$(dirname "$0")/x_session.sh"

# A document of forty paragraphs of Chinese body text.
python3 - "$work/body.txt" <<'PY' || { echo "FAIL: no body text"; exit 1; }
import sys
line = "岚墨编辑器的正文，在屏幕上的页面里看得见。" * 3
open(sys.argv[1], "w", encoding="gbk").write("\r\n".join([line] * 40))
PY
"$lanmo" convert "$work/body.txt" "$work/doc.kwd" || { echo "FAIL: lanmo could not make the document"; exit 1; }

cp "$editor" "$work/lanmo_editor"
(cd "$work" && exec ./lanmo_editor "$work/doc.kwd") >"$work/editor.log" 2>&1 &
editor_pid=$!

# With a document open the caption is its path.
line=""
for _ in $(seq 1 100); do
  line=$(xwininfo -root -tree 2>/dev/null | grep "\"$work/doc.kwd\"" | head -n1)
  [ -n "$line" ] && break
  sleep 0.1
done
[ -n "$line" ] || { echo "FAIL: no editor window showing $work/doc.kwd"; cat "$work/editor.log"; exit 1; }
geometry=$(echo "$line" | grep -o '[0-9]*x[0-9]*+[0-9-]*+[0-9-]*' | head -n1)

sleep 1
xwd -root -silent >"$work/screen.xwd" || { echo "FAIL: no screenshot"; exit 1; }
"$convert" "xwd:$work/screen.xwd" -crop "$geometry" +repage "$work/window.ppm"
[ -n "${LANMO_SCREENSHOT:-}" ] && "$convert" "$work/window.ppm" "$LANMO_SCREENSHOT"

python3 - "$work/window.ppm" <<'PY'
import sys

data = open(sys.argv[1], "rb").read()
# P6 header: magic, width, height, maxval (comments from "#" to the end of
# the line), then RGB bytes.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    if data[pos:pos + 1] == b"#":
        pos = data.index(b"\n", pos) + 1
        continue
    start = pos
    while not data[pos:pos + 1].isspace():
        pos += 1
    fields.append(data[start:pos])
pos += 1
w, h = int(fields[1]), int(fields[2])
px = data[pos:]

def rgb(x, y):
    i = (y * w + x) * 3
    return px[i], px[i + 1], px[i + 2]

def white(p): return p == (255, 255, 255)
def dark(p): return max(p) < 110

def fail(why):
    print("FAIL: " + why)
    sys.exit(1)

# The page: rows whose longest white run is long; the most common run is
# the page's width on the desk.
runs = {}
for y in range(h):
    best, start = (0, 0, 0), None
    for x in range(w + 1):
        if x < w and white(rgb(x, y)):
            if start is None:
                start = x
        elif start is not None:
            if x - start > best[0]:
                best = (x - start, start, x)
            start = None
    if best[0] >= 300:
        runs.setdefault((best[1], best[2]), []).append(y)
if not runs:
    fail("no white page on the screen")
(left, right), rows = max(runs.items(), key=lambda kv: len(kv[1]))
top, bottom = min(rows), max(rows)
if len(rows) < 60:
    fail("the page is only %d rows high" % len(rows))
desk = rgb(left - 2, (top + bottom) // 2)
if white(desk) or desk != rgb(left - 6, (top + bottom) // 2):
    fail("no desk colour beside the page")
text = sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2) if dark(rgb(x, y)))
if text < 300:
    fail("the page shows no text (%d dark pixels)" % text)
margin = (right - left) * 200 // 2100   # 20 mm of a 210 mm page

# The horizontal ruler: rows above the page, white over the printable part,
# shaded over the left margin, with dark ticks and labels.
ruler_rows = [y for y in range(max(0, top - 60), top)
              if white(rgb((left + right) // 2, y)) and not white(rgb(left + margin // 2, y))
              and not dark(rgb(left + margin // 2, y))]
if len(ruler_rows) < 8:
    fail("no horizontal ruler above the page")
marks = sum(1 for y in ruler_rows for x in range(left + margin, right - margin) if dark(rgb(x, y)))
if marks < 40:
    fail("the horizontal ruler has no ticks or labels")

# The vertical ruler: columns left of the page, white beside the printable
# part, shaded beside the top margin, with ticks and labels.
mid = min(bottom, top + margin + 150)
ruler_cols = [x for x in range(0, left)
              if white(rgb(x, mid)) and not white(rgb(x, top + margin // 2)) and not dark(rgb(x, top + margin // 2))]
if len(ruler_cols) < 8:
    fail("no vertical ruler beside the page")
# The labels stand across the ruler's middle, where no column is all white.
vmarks = sum(1 for x in range(min(ruler_cols), max(ruler_cols) + 1) for y in range(top + margin, bottom)
             if dark(rgb(x, y)))
if vmarks < 20:
    fail("the vertical ruler has no ticks or labels")

# The tab of the shown work form: below the page area at the left, a white
# run framed by dark pixels with its label inside.
# The view ends where the desk beside the page ends; the tab bar starts
# right of the vertical ruler.
view_bottom = bottom
while view_bottom + 1 < h and rgb(left - 2, view_bottom + 1) == desk:
    view_bottom += 1
# The shown tab is the only white in the tab bar: its fill, with its outline
# and its label inside the box the white spans.
x0 = max(ruler_cols) + 2
tab_rows = [y for y in range(view_bottom + 1, h)
            if sum(1 for x in range(x0, w // 2) if white(rgb(x, y))) >= 15]
if len(tab_rows) < 3:
    fail("no tab of the shown work form below the page")
xs = [x for y in tab_rows for x in range(x0, w // 2) if white(rgb(x, y))]
label = sum(1 for y in range(min(tab_rows), max(tab_rows) + 1) for x in range(min(xs), max(xs) + 1)
            if dark(rgb(x, y)))
if label < 30:
    fail("the work-form tab has no outline or label")
print("page %dx%d at %d,%d; ruler rows %d, ruler columns %d, tab rows %d" %
      (right - left, bottom - top + 1, left, top, len(ruler_rows), len(ruler_cols), len(tab_rows)))
PY
