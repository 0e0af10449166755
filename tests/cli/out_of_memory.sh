#!/usr/bin/env bash
# Runs marvessa-cli with its address space capped and an endless standard
# input, so that holding the whole text must fail: the program has to say
# "out of memory", exit with status 1 and write nothing to standard output.
set -u
cli=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
(ulimit -v 262144; exec "$cli" reverse </dev/zero >"$out" 2>"$err")
status=$?
fail() { echo "FAIL: $*"; echo "stderr: $(head -c 300 "$err")"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(cat "$err")" = "marvessa-cli: out of memory" ] || fail "unexpected message"
[ ! -s "$out" ] || fail "standard output is not empty"
echo "ok"
