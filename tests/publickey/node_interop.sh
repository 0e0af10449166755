#!/usr/bin/env bash
# SM2 against sm-crypto and RSA against Node's crypto, both ways: keys each
# side makes, signatures one side makes and the other checks, ciphertexts one
# side makes and the other decrypts. The npm packages come from the
# node_peers fixture; without them the test fails rather than pass unseen.
set -u
cli=$1 modules=$2
peer="$(dirname "$0")/node_peer.js"
[ -d "$modules/sm-crypto" ] || { echo "FAIL: sm-crypto is not installed in $modules (node_peers_install)"; exit 1; }
export NODE_PATH=$modules
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0 checks=0
expect() {  # WHAT EXPECTED ACTUAL
    checks=$((checks + 1))
    [ "$2" = "$3" ] || { echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); }
}
node_peer() { node "$peer" "$@"; }
# Node refuses PKCS#1 v1.5 decryption since the Marvin attack unless told;
# the interop is what is tested here.
node_decrypt_pkcs1() {
    # It says so on standard output, before the answer.
    { node --security-revert=CVE-2023-46809 "$peer" "$@" 2>/dev/null || node "$peer" "$@"; } | tail -n 1
}
hex() { xxd -p -c0; }

message="国密 SM2 签名与加密, RSA2 $(head -c 24 /dev/urandom | base64)"
message_hex=$(printf '%s' "$message" | hex)

# ---- SM2, with sm-crypto's keys and with ours
read -r theirs_private theirs_public < <(node_peer sm2-keypair)
ours=$("$cli" keygen --algorithm sm2)
ours_private=$(sed -n 's/^private key: //p' <<<"$ours") ours_public=$(sed -n 's/^public key: //p' <<<"$ours")
for pair in "$theirs_private $theirs_public" "$ours_private $ours_public"; do
    read -r private public <<<"$pair"
    for user in 1234567812345678 alice@example.com; do
        for form in der raw; do
            signature=$(printf '%s' "$message" | "$cli" sign --algorithm sm2 --private-key "$private" \
                --user-id "$user" --signature-format $form -n)
            expect "sm-crypto verifies our $form signature ($user)" true \
                "$(node_peer sm2-verify "$public" "$message_hex" "$signature" $form "$user")"
            signature=$(node_peer sm2-sign "$private" "$message_hex" $form "$user")
            expect "we verify sm-crypto's $form signature ($user)" OK \
                "$(printf '%s' "$message" | "$cli" verify --algorithm sm2 --public-key "$public" --user-id "$user" --signature "$signature")"
        done
    done
    for mode in 1:c1c3c2 0:c1c2c3; do
        ciphertext=$(printf '%s' "$message" | "$cli" pk-encrypt --algorithm sm2 --sm2-format "${mode#*:}" --no-prefix \
            --public-key "$public" -n)
        expect "sm-crypto decrypts our ${mode#*:}" "$message_hex" "$(node_peer sm2-decrypt "$private" "$ciphertext" "${mode%%:*}")"
        ciphertext=$(printf '%s' "$message" | "$cli" pk-encrypt --algorithm sm2 --sm2-format "${mode#*:}" --public-key "$public" -n)
        expect "sm-crypto decrypts our ${mode#*:} once the 04 is off" "$message_hex" \
            "$(node_peer sm2-decrypt "$private" "${ciphertext:2}" "${mode%%:*}")"
        ciphertext=$(node_peer sm2-encrypt "$public" "$message_hex" "${mode%%:*}")
        expect "we decrypt sm-crypto's ${mode#*:}" "$message" \
            "$("$cli" pk-decrypt --algorithm sm2 --private-key "$private" -n --text "$ciphertext")"
        expect "we name sm-crypto's layout" "${mode#*:} without 04" \
            "$("$cli" pk-decrypt --algorithm sm2 --private-key "$private" --list-formats --text "$ciphertext")"
    done
done

# ---- RSA, with Node's keys in each of its PEM forms
node_peer rsa-keypair "$tmp/rsa" >/dev/null
for hash in sha1 sha256 sha384 sha512 sha3-256; do
    for padding in pkcs1 pss; do
        for private in pkcs8 pkcs1; do
            signature=$(printf '%s' "$message" | "$cli" sign --algorithm rsa --hash $hash --rsa-padding $padding \
                --private-key @"$tmp/rsa.$private.pem" --output hex -n)
            expect "Node verifies our $padding $hash signature ($private key)" true \
                "$(node_peer rsa-verify "$tmp/rsa.spki.pem" $hash $padding "$message_hex" "$signature")"
        done
        signature=$(node_peer rsa-sign "$tmp/rsa.pkcs8.pem" $hash $padding "$message_hex")
        [ $padding = pkcs1 ] && expect "our PKCS#1 $hash signature is Node's" "$signature" \
            "$(printf '%s' "$message" | "$cli" sign --algorithm rsa --hash $hash --private-key @"$tmp/rsa.pkcs8.pem" --output hex -n)"
        for public in spki pkcs1.pub; do
            expect "we verify Node's $padding $hash signature ($public key)" OK \
                "$(printf '%s' "$message" | "$cli" verify --algorithm rsa --hash $hash --rsa-padding $padding \
                    --public-key @"$tmp/rsa.$public.pem" --signature "$signature")"
        done
    done
done
for padding in pkcs1 oaep oaep-sha256; do
    for public in spki pkcs1.pub; do
        ciphertext=$(printf '%s' "$message" | "$cli" pk-encrypt --algorithm rsa --rsa-padding $padding \
            --public-key @"$tmp/rsa.$public.pem" --output hex -n)
        decrypt=node_peer
        [ $padding = pkcs1 ] && decrypt=node_decrypt_pkcs1
        expect "Node decrypts our $padding ($public key)" "$message_hex" \
            "$($decrypt rsa-decrypt "$tmp/rsa.pkcs8.pem" $padding "$ciphertext")"
    done
    ciphertext=$(node_peer rsa-encrypt "$tmp/rsa.spki.pem" $padding "$message_hex")
    for private in pkcs8 pkcs1; do
        expect "we decrypt Node's $padding ($private key)" "$message" \
            "$("$cli" pk-decrypt --algorithm rsa --rsa-padding $padding --private-key @"$tmp/rsa.$private.pem" -n --text "$ciphertext")"
    done
done

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
