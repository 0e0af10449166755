#!/usr/bin/env bash
# Every name detect prints is one iconv and Python's codecs know, and each of
# them reads the file to the text marvessa-cli's own conversion gives: a
# sample file in every encoding detect names, made with Python's codecs.
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

python3 - "$tmp" <<'PY'
import sys
folder = sys.argv[1]
simplified = "我们今天去公园散步，天气很好。这是一个测试文件，包含中文的句子和标点符号。" * 4
traditional = "我們今天去公園散步，天氣很好。這是一個測試檔案，包含中文的句子和標點符號。" * 4
cantonese = "我哋今日去咗公園，啲天氣好好。你食咗飯未呀？佢話嚟緊喺度等我哋。" * 4
samples = {
    "ascii": ("Plain ASCII text, nothing more.\n" * 4).encode("ascii"),
    "utf-8": simplified.encode("utf-8"),
    "utf-8-bom": b"\xef\xbb\xbf" + simplified.encode("utf-8"),
    "utf-16le": simplified.encode("utf-16-le"),
    "utf-16be": simplified.encode("utf-16-be"),
    "utf-16le-bom": b"\xff\xfe" + simplified.encode("utf-16-le"),
    "utf-16be-bom": b"\xfe\xff" + simplified.encode("utf-16-be"),
    "gb18030": (simplified + "𠀀𠀁").encode("gb18030"),
    "gbk": simplified.encode("gbk"),
    "big5": traditional.encode("big5"),
    "big5-hkscs": cantonese.encode("big5hkscs"),
    "shift_jis": ("日本語のテキストです。今日はいい天気ですね。東京へ行きます。" * 4).encode("shift_jis"),
    "euc-kr": ("한국어 텍스트입니다. 오늘은 날씨가 좋습니다. 서울에 갑니다. " * 4).encode("euc-kr"),
    "windows-1252": ("Café au lait, crème brûlée, naïve résumé — déjà vu. " * 4).encode("cp1252"),
}
for name, data in samples.items():
    open(f"{folder}/{name}.txt", "wb").write(data)
PY

for file in "$tmp"/*.txt; do
    sample=$(basename "$file" .txt)
    name=$("$cli" detect "$file") || { fail "$sample: detect failed"; continue; }
    "$cli" to-utf8 -n <"$file" >"$tmp/ours" 2>/dev/null || { fail "$sample: to-utf8 failed"; continue; }
    if ! iconv -f "$name" -t UTF-8 "$file" >"$tmp/iconv" 2>"$tmp/err"; then
        fail "$sample: iconv -f $name: $(cat "$tmp/err")"
    elif ! cmp -s "$tmp/iconv" "$tmp/ours"; then
        fail "$sample: iconv -f $name reads another text"
    fi
    if ! python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], "rb").read().decode(sys.argv[2]).encode("utf-8"))' \
        "$file" "$name" >"$tmp/python" 2>"$tmp/err"; then
        fail "$sample: Python's $name: $(tail -n 1 "$tmp/err")"
    elif ! cmp -s "$tmp/python" "$tmp/ours"; then
        fail "$sample: Python's $name reads another text"
    fi
    # The name goes back in as --from.
    "$cli" to-utf8 -n --from "$name" <"$file" >"$tmp/from" 2>"$tmp/err" || fail "$sample: --from $name: $(cat "$tmp/err")"
    cmp -s "$tmp/from" "$tmp/ours" || fail "$sample: --from $name reads another text"
done

[ "$failures" -eq 0 ] && echo ok
exit "$failures"
