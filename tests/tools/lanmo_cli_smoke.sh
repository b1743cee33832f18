#!/bin/sh
# Runs the built lanmo binary the way a user or a script does.
# usage: lanmo_cli_smoke.sh LANMO
set -u
LANMO=$1
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$LANMO" --version | grep -q '^lanmo ' || fail "--version"
"$LANMO" --help >/dev/null || fail "--help"

"$LANMO" new "$DIR/a.kwd" || fail "new"
# Format word 1, then the banner's length byte.
[ "$(head -c 2 "$DIR/a.kwd" | od -An -tx1 | tr -d ' \n')" = "0100" ] || fail "leading bytes"

"$LANMO" dump "$DIR/a.kwd" > "$DIR/a.json" || fail "dump"
python3 - "$DIR/a.json" <<'PY' || fail "dump content"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["version"] == 2005 and d["workFormCounter"] == 1 and d["protectType"] == 0
assert d["hasOpenPassword"] is False and d["hasProtectionPassword"] is False
wf = d["workForms"][0]
assert wf["name"] == "工作表1" and wf["id"] == 0xE900 and wf["margins"] == [200, 200, 200, 200]
assert wf["watermark"] == {"text": "", "font": "宋体", "size": 5000, "color": 0xE1E1E1, "horizontal": 0}
assert len(wf["pages"]) == 1 and wf["pages"][0]["objects"] == []
PY

"$LANMO" convert "$DIR/a.kwd" "$DIR/b.tsl" || fail "convert"
cmp -s "$DIR/a.kwd" "$DIR/b.tsl" || fail "convert is not byte-identical"

"$LANMO" convert "$DIR/a.kwd" "$DIR/a.png" || fail "convert to png"
python3 - "$DIR/a.png" <<'PY' || fail "png size"
import struct, sys
b = open(sys.argv[1], "rb").read(24)
assert b[:8] == b"\x89PNG\r\n\x1a\n"
assert struct.unpack(">II", b[16:24]) == (794, 1123)
PY
"$LANMO" convert "$DIR/a.kwd" "$DIR/a.txt" || fail "convert to text"
[ -f "$DIR/a.txt" ] && [ ! -s "$DIR/a.txt" ] || fail "an empty document gives an empty text"
"$LANMO" convert "$DIR/a.kwd" "$DIR/b.png" --page 2 2>/dev/null; rc=$?
[ $rc -eq 1 ] && [ ! -e "$DIR/b.png" ] || fail "missing page exit $rc"

printf '<Document><ProtectType>1</ProtectType><WorkFormArray><WorkForm><PageSetup><PageColNum>9</PageColNum></PageSetup></WorkForm></WorkFormArray></Document>' > "$DIR/c.xml"
"$LANMO" convert "$DIR/c.xml" "$DIR/c.kwd" || fail "convert xml"
"$LANMO" dump "$DIR/c.kwd" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["protectType"]==1 and d["workForms"][0]["columnCount"]==5' || fail "xml content"

printf 'garbage' > "$DIR/broken.kwd"
"$LANMO" dump "$DIR/broken.kwd" >/dev/null 2>"$DIR/err"; rc=$?
[ $rc -eq 1 ] || fail "broken file exit $rc"
[ "$(wc -l < "$DIR/err")" -eq 1 ] || fail "broken file: not one line on stderr"

printf '<Document><a></Document>' > "$DIR/bad.xml"
"$LANMO" dump "$DIR/bad.xml" >/dev/null 2>"$DIR/err"; rc=$?
[ $rc -eq 1 ] || fail "bad xml exit $rc"
grep -q "$DIR/bad.xml: XML文件格式有误！" "$DIR/err" || fail "bad xml message names the file"

"$LANMO" convert "$DIR/a.kwd" "$DIR/a.odt" 2>/dev/null; rc=$?
[ $rc -eq 1 ] || fail "unsupported output exit $rc"

"$LANMO" >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "no command exit $rc"
"$LANMO" dump >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "dump without file exit $rc"
"$LANMO" frobnicate x >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "unknown command exit $rc"
echo ok
