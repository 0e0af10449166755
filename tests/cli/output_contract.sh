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
