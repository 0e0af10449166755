#!/usr/bin/env bash
# Kills `marvessa-cli to-utf8 FILE` (with and without --backup) with SIGKILL
# at moments spread over a whole conversion, again and again. After each
# kill the directory must hold the file, as the original or as the whole
# result (iconv's conversion), and with --backup a backup that is the
# original, and nothing else: no temporary file, no half-written one.
#
#   kill_loop.sh MARVESSA_CLI [KILLS]
set -u
export LC_ALL=C  # lengths in bytes
cli=$1
kills=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    ls -la "$work/files"
    exit 1
}

# 32 MiB of GBK text and its UTF-8, as iconv converts it.
line=$(printf '今天天气很好，我们去公园散步吧。' | iconv -f UTF-8 -t GBK) || fail "iconv has no GBK"
yes "$line" | head -n $(((32 << 20) / (${#line} + 1))) >"$work/original"
iconv -f GBK -t UTF-8 "$work/original" >"$work/result" || fail "iconv cannot convert the sample"
mkdir "$work/files"
file=$work/files/big.txt
ls -la "$work/original"

# How long one whole conversion takes here (the slower of two): the kills are
# spread over it.
duration_ns=0
for _ in 1 2; do
    cp "$work/original" "$file"
    start=$(date +%s%N)
    "$cli" to-utf8 "$file" >/dev/null || fail "the conversion fails without a kill"
    took=$(($(date +%s%N) - start))
    ((took < duration_ns)) || duration_ns=$took
    cmp -s "$file" "$work/result" || fail "the conversion differs from iconv's"
done

originals=0 results=0
for i in $(seq 0 $((kills - 1))); do
    rm -rf "$work/files" && mkdir "$work/files"
    cp "$work/original" "$file"
    backup=()
    ((i % 2 == 0)) || backup=(--backup .orig)
    # From the start to a little past the end, with some jitter. The last
    # run is let finish, so that a machine busier than when it was measured
    # still sees a whole result.
    delay_ns=$((duration_ns * i * 12 / (kills * 10) + RANDOM % 1000 * 1000))
    "$cli" to-utf8 "${backup[@]}" "$file" >/dev/null 2>&1 &
    pid=$!
    if ((i < kills - 1)); then
        sleep "$(printf '%d.%09d' $((delay_ns / 1000000000)) $((delay_ns % 1000000000)))"
        kill -9 "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    what="kill $i after $((delay_ns / 1000000)) ms ${backup[*]}"

    if cmp -s "$file" "$work/original"; then
        originals=$((originals + 1))
    elif cmp -s "$file" "$work/result"; then
        results=$((results + 1))
    else
        fail "$what: the file is neither the original nor the result"
    fi
    for name in $(ls -A "$work/files"); do
        case $name in
            big.txt) ;;
            big.txt.orig)
                [ ${#backup[@]} -gt 0 ] || fail "$what: a backup nobody asked for"
                cmp -s "$work/files/$name" "$work/original" || fail "$what: the backup is not the original"
                ;;
            *) fail "$what: $name left behind" ;;
        esac
    done
done
echo "$kills kills over a $((duration_ns / 1000000)) ms conversion: $originals originals, $results results"
[ $originals -gt 0 ] && [ $results -gt 0 ] || fail "the kills did not fall both before and after the rename"
echo ok
