#!/usr/bin/env bash
# Peak memory (maximum resident set, /usr/bin/time %M) of every command of
# marvessa-cli on an input of SIZE MiB made for it, with the input's size and
# the time taken. Inputs a decoder needs are made by the matching encoder.
#   tools/measure/measure_memory.sh build/release/cli/marvessa-cli 1024 [REGEX]
set -euo pipefail
cli=$(realpath "$1")
mib=${2:-1024}
only=${3:-.}
work=$(mktemp -d "${TMPDIR:-/tmp}/marvessa-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
bytes=$((mib << 20))

# Mixed Chinese and ASCII lines, repeated to the size.
python3 - "$work/seed" <<'PY'
import random, sys
random.seed(11)
words = ["中华人民共和国", "今天天气很好", "市场经济", "法律制度", "我们", "公园", "散步",
         "数据", "测试", "Hello", "world", "2024年", "，", "。", "、", "重庆", "银行", "长大"]
lines = ["".join(random.choice(words) for _ in range(random.randint(4, 20))) for _ in range(5000)]
open(sys.argv[1], "w", encoding="utf-8").write("\n".join(lines) + "\n")
PY
fill() {  # fill SEED OUT: SEED repeated to $bytes, cut at a line end
    python3 - "$1" "$2" "$bytes" <<'PY'
import sys
seed = open(sys.argv[1], "rb").read()
size = int(sys.argv[3])
with open(sys.argv[2], "wb") as out:
    while size >= len(seed):
        out.write(seed)
        size -= len(seed)
    out.write(seed[:seed.rfind(b"\n", 0, size) + 1])
PY
}
repeat() {  # repeat LINE OUT: the line to $bytes
    printf '%s\n' "$1" >"$work/line"
    fill "$work/line" "$2"
}
fill "$work/seed" "$work/text"
ascii() { LC_ALL=C tr -c 'a-zA-Z0-9 \n' 'x' <"$work/text"; }

input_for() {  # the input of one command, made once
    local name=$1 file="$work/in.$1"
    [ -e "$file" ] || case $name in
        des-decrypt) "$cli" des-encrypt -n <"$work/text" >"$file" ;;
        aes-decrypt) "$cli" aes-encrypt -n <"$work/text" >"$file" ;;
        base64-decode) "$cli" base64-encode -n <"$work/text" >"$file" ;;
        url-decode) "$cli" url-encode -n <"$work/text" >"$file" ;;
        unescape) "$cli" escape -n <"$work/text" >"$file" ;;
        unicode-unescape) "$cli" unicode-escape -n <"$work/text" >"$file" ;;
        utf8-unescape) "$cli" utf8-escape -n <"$work/text" >"$file" ;;
        quwei-char) repeat 1601 "$file" ;;
        cny-words) repeat '1,409.50' "$file" ;;
        cny-number) repeat '壹仟肆佰零玖元伍角' "$file" ;;
        decrypt) "$cli" encrypt -n $crypto <"$work/text" >"$file" ;;
        detect | to-utf8) iconv -f UTF-8 -t GBK <"$work/text" >"$file" ;;
        lower | upper) ascii >"$file" ;;
        *) ln -s "$work/text" "$file" ;;
    esac
    echo "$file"
}

crypto="--cipher aes-128-cbc --key-hex 000102030405060708090a0b0c0d0e0f --iv-hex 000102030405060708090a0b0c0d0e0f"
# An SM2 key pair for the public-key commands.
"$cli" keygen --algorithm sm2 --format pem --private-out "$work/sm2.key" --public-out "$work/sm2.pub" >/dev/null
printf '%-22s %10s %10s %8s\n' command input_MiB peak_MiB seconds
for name in $("$cli" list | awk '{print $1}'); do
    [[ $name =~ $only ]] || continue
    [ "$name" = reverse ] && continue  # holds the whole text by its nature
    args=()
    case $name in
        encrypt | decrypt) read -ra args <<<"$crypto" ;;
        hash) args=(--algorithm sha256) ;;
        hmac) args=(--algorithm sha256 --key k) ;;
        to-utf8) args=(--dry-run) ;;
        pk-encrypt) args=(--algorithm sm2 --public-key "@$work/sm2.pub" --plain raw) ;;
        pk-decrypt) args=(--algorithm sm2 --private-key "@$work/sm2.key" --input hex) ;;
        sign) args=(--algorithm sm2 --private-key "@$work/sm2.key") ;;
        # A signature of another message: the whole input is read, then refused.
        verify) args=(--algorithm sm2 --public-key "@$work/sm2.pub" --signature 3006020101020101) ;;
        keygen) continue ;;  # reads no input
    esac
    in=$(input_for "$name")
    start=$SECONDS
    if [ "$name" = detect ] || [ "$name" = to-utf8 ]; then
        /usr/bin/time -f %M -o "$work/peak" "$cli" "$name" "${args[@]}" "$in" >/dev/null 2>"$work/err" || true
    else
        /usr/bin/time -f %M -o "$work/peak" "$cli" "$name" "${args[@]}" <"$in" >/dev/null 2>"$work/err" || true
    fi
    peak=$(tail -n 1 "$work/peak")
    printf '%-22s %10d %10d %8d' "$name" $(( $(stat -L -c %s "$in") >> 20 )) $((peak >> 10)) $((SECONDS - start))
    grep -v '^Command exited' "$work/err" | head -n 1 | sed 's/^/  /' || true
    echo
    [ "$(readlink -f "$in")" = "$work/text" ] || [ "$name" = decrypt ] || rm -f "$in"
done
