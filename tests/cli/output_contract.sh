#!/usr/bin/env bash
# The command line's promises about standard output, on the real program:
# a failed write is an error, a reader that goes away ends the run quietly,
# a failing command leaves standard output empty even on a large input, and a
# large held-back result comes out whole.
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A full disk: streamed and held-back output alike.
for args in "upper --text abc" "base64-decode --text YWJj"; do
    # shellcheck disable=SC2086
    "$cli" $args >/dev/full 2>"$tmp/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$args > /dev/full: exit status $status, expected 1"
    [ "$(cat "$tmp/err")" = "marvessa-cli: write error: No space left on device" ] ||
        fail "$args > /dev/full: stderr was '$(cat "$tmp/err")'"
done

# Every kind of output checks its writes: streamed, held back, whole text,
# digests, the reports of commands on files, the list, help and version. Each
# one on a full disk and on a standard output closed from the start.
printf 'abc' >"$tmp/file"
printf '%s  %s\n' "$(printf abc | sha256sum | cut -d' ' -f1)" "$tmp/file" >"$tmp/sums"
families=(
    "upper --text abc"
    "base64-decode --text YWJj"
    "reverse --text abc"
    "md5 --text abc"
    "encrypt --cipher aes-128-cbc --key-hex 000102030405060708090a0b0c0d0e0f --iv-hex 000102030405060708090a0b0c0d0e0f --text abc"
    "hash --algorithm sha256 $tmp/file"
    "hash --algorithm sha256 --check $tmp/sums"
    "detect $tmp/file"
    "to-utf8 --dry-run $tmp/file"
    "list"
    "--help"
    "--version"
)
for args in "${families[@]}"; do
    # shellcheck disable=SC2086
    "$cli" $args >/dev/full 2>"$tmp/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$args > /dev/full: exit status $status, expected 1"
    [ "$(cat "$tmp/err")" = "marvessa-cli: write error: No space left on device" ] ||
        fail "$args > /dev/full: stderr was '$(cat "$tmp/err")'"
    # shellcheck disable=SC2086
    "$cli" $args >&- 2>"$tmp/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$args >&-: exit status $status, expected 1"
    [ "$(cat "$tmp/err")" = "marvessa-cli: standard output is closed" ] ||
        fail "$args >&-: stderr was '$(cat "$tmp/err")'"
done

# A closed standard input is not an empty one, and no file opened later takes
# its place.
"$cli" upper <&- >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 2 ] || fail "upper <&-: exit status $status, expected 2"
[ "$(cat "$tmp/err")" = "marvessa-cli: standard input could not be read" ] ||
    fail "upper <&-: stderr was '$(cat "$tmp/err")'"

# Through a pipe nothing can be checked ahead, yet a streamed command writes
# nothing past an ill-formed byte: here the one byte is in the first block.
printf 'a\377b' | "$cli" base64-encode >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 2 ] || fail "base64-encode of ill-formed UTF-8: exit status $status, expected 2"
[ ! -s "$tmp/out" ] || fail "base64-encode of ill-formed UTF-8 wrote '$(cat "$tmp/out")'"

# A reader that stops early: killed by SIGPIPE as any filter, or, with SIGPIPE
# ignored, a quiet end with status 1. Either way nothing on standard error.
head -c 20000000 /dev/zero | tr '\0' 'a' >"$tmp/big"
"$cli" upper <"$tmp/big" 2>"$tmp/err" | head -c 10 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] || fail "closed pipe: exit status $status, expected 141 (SIGPIPE)"
[ ! -s "$tmp/err" ] || fail "closed pipe: stderr was '$(cat "$tmp/err")'"
(trap '' PIPE; "$cli" upper <"$tmp/big" 2>"$tmp/err" | head -c 10 >/dev/null; exit "${PIPESTATUS[0]}")
status=$?
[ "$status" -eq 1 ] || fail "closed pipe, SIGPIPE ignored: exit status $status, expected 1"
[ ! -s "$tmp/err" ] || fail "closed pipe, SIGPIPE ignored: stderr was '$(cat "$tmp/err")'"

# 100 MiB that fail only at their very end, through a pipe (no look-ahead):
# the held-back result spills to a temporary file and never reaches stdout.
{ head -c 104857600 /dev/zero | tr '\0' 'a'; printf '%%zz'; } |
    "$cli" url-decode >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" -eq 1 ] || fail "failing url-decode: exit status $status, expected 1"
[ ! -s "$tmp/out" ] || fail "failing url-decode wrote $(stat -c %s "$tmp/out") bytes"
[ -s "$tmp/err" ] || fail "failing url-decode said nothing"

# A held-back result larger than what is kept in memory comes out whole and
# in order: its first part from memory, the rest from the temporary file.
seq 1 5000000 >"$tmp/numbers"
base64 <"$tmp/numbers" >"$tmp/numbers.b64"
"$cli" base64-decode -n <"$tmp/numbers.b64" >"$tmp/out" 2>"$tmp/err" ||
    fail "base64-decode of $(stat -c %s "$tmp/numbers") bytes: exit status $?"
cmp -s "$tmp/out" "$tmp/numbers" || fail "base64-decode of a large input gave other bytes"

[ "$failures" -eq 0 ] && echo ok
exit "$failures"
