#!/usr/bin/env bash
# Times `lanmo convert` from outside, whole process, on one core: a text file
# of 1,000,000 mixed Chinese and Latin characters to PDF and to .kwd.
# Prints wall time, peak memory and pages per second, and checks that the
# PDF has as many pages as `lanmo dump --layout` lays out. On a busy machine
# the cpu time (user + system) is the steadier figure.
#   bench/convert_bench.sh [path/to/lanmo]
set -euo pipefail

lanmo=${1:-"$(dirname "$0")/../build/tools/lanmo"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Lines of 40 to 200 characters: runs of common ideographs with punctuation,
# and Latin words, about 30 % of the pieces Latin; written in GBK, CR LF.
python3 - "$work/big.txt" <<'PY'
import random, sys
random.seed(7)
han = [chr(c) for c in range(0x4E00, 0x4E00 + 3000)]
words = ["lanmo", "office", "document", "layout", "text", "page", "print", "PDF", "Linux", "Qt"]
lines, count = [], 0
while count < 1_000_000:
    line, n = [], 0
    size = random.randint(40, 200)
    while n < size:
        if random.random() < 0.3:
            w = random.choice(words) + " "
        else:
            w = "".join(random.choice(han) for _ in range(random.randint(3, 12))) + random.choice(["，", "。", ""])
        line.append(w)
        n += len(w)
    text = "".join(line)
    lines.append(text)
    count += len(text)
with open(sys.argv[1], "wb") as f:
    f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))
print(f"input: {count} characters in {len(lines)} lines")
PY

measure() {   # measure OUT: runs the conversion, prints seconds and peak MB
    /usr/bin/time -v taskset -c 0 "$lanmo" convert "$work/big.txt" "$work/$1" 2> "$work/time.txt" >/dev/null
    wall=$(awk -F': ' '/Elapsed/ {print $2}' "$work/time.txt" | awk -F: '{print ($1 * 60) + $2}')
    peak=$(awk -F': ' '/Maximum resident/ {printf "%.0f", $2 / 1024}' "$work/time.txt")
    cpu=$(awk -F': ' '/User time|System time/ {s += $2} END {printf "%.2f", s}' "$work/time.txt")
    echo "$wall $peak $cpu"
}

read -r kwd_s kwd_mb kwd_cpu < <(measure big.kwd)
read -r pdf_s pdf_mb pdf_cpu < <(measure big.pdf)
pages=$(pdfinfo "$work/big.pdf" | awk '/^Pages:/ {print $2}')
laid=$("$lanmo" dump "$work/big.txt" --layout | python3 -c \
    'import json, sys; print(len(json.load(sys.stdin)["workForms"][0]["pages"]))')
echo "txt -> kwd: ${kwd_s} s (cpu ${kwd_cpu} s), peak ${kwd_mb} MB (target 0.5 s)"
echo "txt -> pdf: ${pdf_s} s (cpu ${pdf_cpu} s), peak ${pdf_mb} MB (targets 2 s, 300 MB), ${pages} pages," \
     "$(awk -v p="$pages" -v s="$pdf_s" 'BEGIN {printf "%.0f", p / s}') pages/s"
echo "layout pages: ${laid} ($( [ "$laid" = "$pages" ] && echo "matches" || echo "DIFFERS from") the PDF)"
[ "$laid" = "$pages" ]
