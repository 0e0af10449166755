#!/usr/bin/env bash
# SM2 and RSA with random keys against the openssl command, both ways: keys
# in each form openssl writes, signatures and ciphertexts made by one side
# and checked or decrypted by the other.
set -u
cli=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0 checks=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { checks=$((checks + 1)); }
cd "$tmp" || exit 1
command -v openssl >/dev/null || { echo "openssl is missing"; exit 1; }

head -c 3000 /dev/urandom >message
printf '国密 SM2 与 RSA' >short

# ---- SM2
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:SM2 -out sm2.pem 2>/dev/null || { echo "openssl made no SM2 key"; exit 1; }
openssl pkey -in sm2.pem -pubout -out sm2.pub.pem
openssl ec -in sm2.pem -out sm2.sec1.pem 2>/dev/null
openssl pkey -in sm2.pem -outform DER | base64 -w0 >sm2.b64
openssl pkey -in sm2.pem -pubin -pubout -outform DER 2>/dev/null | base64 -w0 >sm2.pub.b64 ||
    openssl pkey -in sm2.pub.pem -pubin -outform DER | base64 -w0 >sm2.pub.b64
openssl pkey -in sm2.pub.pem -pubin -outform DER | base64 -w0 >sm2.pub.b64
# The raw forms from openssl's text dump.
openssl pkey -in sm2.pem -noout -text >sm2.txt
raw_private=$(sed -n '/^priv:/,/^pub:/p' sm2.txt | grep -v '^[a-zA-Z]' | tr -d ' :\n' | sed 's/^00//')
raw_private=$(printf '%064s' "$raw_private" | tr ' ' 0)
raw_public=$(sed -n '/^pub:/,/^ASN1/p' sm2.txt | grep -v '^[a-zA-Z]' | tr -d ' :\n')
[ ${#raw_public} -eq 130 ] || fail "no raw public key from openssl's dump: $raw_public"
y_last=${raw_public: -1}
case $y_last in [13579bdf]) prefix=03 ;; *) prefix=02 ;; esac
compressed=$prefix${raw_public:2:64}

private_forms=("@sm2.pem" "@sm2.sec1.pem" "$(cat sm2.b64)" "$raw_private")
public_forms=("@sm2.pub.pem" "$(cat sm2.pub.b64)" "$raw_public" "${raw_public:2}" "$compressed" "@sm2.pem")

for key in "${private_forms[@]}"; do
    check
    "$cli" sign --algorithm sm2 --private-key "$key" <message | xxd -r -p >sig.der
    openssl pkeyutl -verify -rawin -digest sm3 -pubin -inkey sm2.pub.pem -pkeyopt distid:1234567812345678 \
        -in message -sigfile sig.der >/dev/null || fail "openssl rejects our SM2 signature under ${key:0:20}"
    check
    "$cli" sign --algorithm sm2 --user-id alice@example.com --private-key "$key" <message | xxd -r -p >sig.der
    openssl pkeyutl -verify -rawin -digest sm3 -pubin -inkey sm2.pub.pem -pkeyopt distid:alice@example.com \
        -in message -sigfile sig.der >/dev/null || fail "openssl rejects our SM2 signature with a user ID"
done
openssl pkeyutl -sign -rawin -digest sm3 -inkey sm2.pem -pkeyopt distid:1234567812345678 -in message -out osig.der
osig=$(xxd -p -c0 osig.der)
# The same signature as r‖s, from openssl's own parse of the DER.
osig_raw=$(openssl asn1parse -inform DER -in osig.der | sed -n 's/.*INTEGER *://p' | while read -r n; do printf '%064s' "$n" | tr ' ' 0; done | tr -d '\n')
for key in "${public_forms[@]}"; do
    for sig in "$osig" "$osig_raw" "$(base64 -w0 osig.der)"; do
        check
        [ "$("$cli" verify --algorithm sm2 --public-key "$key" --signature "$sig" <message)" = OK ] ||
            fail "openssl's SM2 signature does not verify under ${key:0:20} as ${sig:0:8}"
    done
    check
    out=$(printf 'changed' | "$cli" verify --algorithm sm2 --public-key "$key" --signature "$osig" 2>/dev/null)
    [ $? -eq 1 ] && [ -z "$out" ] || fail "a changed message verified under ${key:0:20}"
done

for key in "${public_forms[@]}"; do
    check
    "$cli" pk-encrypt --algorithm sm2 --sm2-format asn1 --public-key "$key" <message | xxd -r -p >ct.der
    openssl pkeyutl -decrypt -inkey sm2.pem -in ct.der -out back 2>/dev/null && cmp -s back message ||
        fail "openssl cannot decrypt our SM2 ASN.1 ciphertext under ${key:0:20}"
done
openssl pkeyutl -encrypt -pubin -inkey sm2.pub.pem -in short -out oct.der
for key in "${private_forms[@]}"; do
    check
    [ "$(xxd -p -c0 oct.der | "$cli" pk-decrypt --algorithm sm2 --private-key "$key" -n)" = "$(cat short)" ] ||
        fail "openssl's SM2 ciphertext does not decrypt under ${key:0:20}"
    check
    [ "$(base64 -w0 oct.der | "$cli" pk-decrypt --algorithm sm2 --private-key "$key" --list-formats)" = asn1 ] ||
        fail "openssl's SM2 ciphertext is not named asn1"
done
# The raw layouts of openssl's ciphertext, rebuilt from openssl's parse of it.
mapfile -t parts < <(openssl asn1parse -inform DER -in oct.der | sed -n 's/.*\(INTEGER\|HEX DUMP\]\) *://p')
x=$(printf '%064s' "${parts[0]}" | tr ' ' 0) y=$(printf '%064s' "${parts[1]}" | tr ' ' 0)
c3=${parts[2]} c2=${parts[3]}
for layout in "04$x$y$c3$c2:c1c3c2 with 04" "$x$y$c3$c2:c1c3c2 without 04" "04$x$y$c2$c3:c1c2c3 with 04" \
              "$x$y$c2$c3:c1c2c3 without 04"; do
    check
    [ "$("$cli" pk-decrypt --algorithm sm2 --private-key @sm2.pem --list-formats --text "${layout%%:*}")" = "${layout#*:}" ] ||
        fail "openssl's ciphertext as ${layout#*:} is not found"
    check
    [ "$("$cli" pk-decrypt --algorithm sm2 --private-key @sm2.pem -n --text "${layout%%:*}")" = "$(cat short)" ] ||
        fail "openssl's ciphertext as ${layout#*:} does not decrypt"
done
# Ours in each raw layout, rebuilt as ASN.1 for openssl.
for format in c1c3c2 c1c2c3; do
    for prefix in "" --no-prefix; do
        check
        hex=$("$cli" pk-encrypt --algorithm sm2 --sm2-format $format $prefix --public-key @sm2.pub.pem -n <short)
        [ -z "$prefix" ] && hex=${hex:2}
        x=${hex:0:64} y=${hex:64:64} rest=${hex:128}
        if [ $format = c1c3c2 ]; then c3=${rest:0:64} c2=${rest:64}; else c2=${rest:0:${#rest}-64} c3=${rest: -64}; fi
        int() { local v=$1; v=${v#"${v%%[!0]*}"}; [ $((${#v} % 2)) -eq 1 ] && v=0$v; [[ ${v:0:1} =~ [89a-f] ]] && v=00$v; printf '02%02x%s' $((${#v} / 2)) "$v"; }
        body=$(int "$x")$(int "$y")04$(printf '%02x' $((${#c3} / 2)))$c3"04"$(printf '%02x' $((${#c2} / 2)))$c2
        printf '30%02x%s' $((${#body} / 2)) "$body" | xxd -r -p >ours.der
        openssl pkeyutl -decrypt -inkey sm2.pem -in ours.der -out back 2>/dev/null && cmp -s back short ||
            fail "our $format $prefix ciphertext is not openssl's parts"
    done
done

# ---- RSA
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out rsa.pem 2>/dev/null
openssl pkey -in rsa.pem -pubout -out rsa.pub.pem
openssl rsa -in rsa.pem -traditional -out rsa.pkcs1.pem 2>/dev/null
openssl rsa -in rsa.pem -RSAPublicKey_out -out rsa.pkcs1.pub.pem 2>/dev/null
openssl pkey -in rsa.pem -outform DER | base64 -w0 >rsa.b64
openssl rsa -in rsa.pem -traditional -outform DER 2>/dev/null | base64 -w0 >rsa.pkcs1.b64
openssl pkey -in rsa.pub.pem -pubin -outform DER | base64 -w0 >rsa.pub.b64
private_forms=("@rsa.pem" "@rsa.pkcs1.pem" "$(cat rsa.b64)" "$(cat rsa.pkcs1.b64)")
public_forms=("@rsa.pub.pem" "@rsa.pkcs1.pub.pem" "$(cat rsa.pub.b64)" "$(cat rsa.b64)")

# PKCS#1 v1.5 signatures are deterministic: the same bytes as openssl's.
for hash in sha1 sha224 sha256 sha384 sha512 sha512-224 sha512-256 sha3-224 sha3-256 sha3-384 sha3-512 md5; do
    check
    expected=$(openssl dgst -"$hash" -sign rsa.pem message | base64 -w0)
    [ "$("$cli" sign --algorithm rsa --hash "$hash" --private-key @rsa.pem -n <message)" = "$expected" ] ||
        fail "our PKCS#1 $hash signature is not openssl's"
done
for key in "${private_forms[@]}"; do
    check
    [ "$("$cli" sign --algorithm rsa --private-key "$key" -n <message)" = "$(openssl dgst -sha256 -sign rsa.pem message | base64 -w0)" ] ||
        fail "our SHA256withRSA under ${key:0:20} is not openssl's"
done
for hash in sha1 sha256 sha512 sha3-256; do
    check
    "$cli" sign --algorithm rsa --rsa-padding pss --hash $hash --private-key @rsa.pem --output hex <message | xxd -r -p >pss.bin
    openssl dgst -$hash -verify rsa.pub.pem -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:digest \
        -signature pss.bin message >/dev/null || fail "openssl rejects our PSS $hash signature"
    openssl dgst -$hash -sign rsa.pem -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:digest -out opss.bin message
    for key in "${public_forms[@]}"; do
        check
        [ "$("$cli" verify --algorithm rsa --rsa-padding pss --hash $hash --public-key "$key" --signature "$(base64 -w0 opss.bin)" <message)" = OK ] ||
            fail "openssl's PSS $hash signature does not verify under ${key:0:20}"
    done
done

options_of() {
    case $1 in
        pkcs1) echo "-pkeyopt rsa_padding_mode:pkcs1" ;;
        oaep) echo "-pkeyopt rsa_padding_mode:oaep" ;;
        oaep-sha256) echo "-pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha256 -pkeyopt rsa_mgf1_md:sha256" ;;
    esac
}
head -c 100 message >block
for padding in pkcs1 oaep oaep-sha256; do
    for key in "${public_forms[@]}"; do
        check
        "$cli" pk-encrypt --algorithm rsa --rsa-padding $padding --plain raw --public-key "$key" <block | base64 -d >rct.bin
        # shellcheck disable=SC2046
        openssl pkeyutl -decrypt -inkey rsa.pem $(options_of $padding) -in rct.bin -out back 2>/dev/null && cmp -s back block ||
            fail "openssl cannot decrypt our RSA $padding ciphertext under ${key:0:20}"
    done
    # shellcheck disable=SC2046
    openssl pkeyutl -encrypt -pubin -inkey rsa.pub.pem $(options_of $padding) -in block -out orct.bin
    for key in "${private_forms[@]}"; do
        check
        base64 -w0 orct.bin | "$cli" pk-decrypt --algorithm rsa --rsa-padding $padding --plain raw --private-key "$key" -n >back
        cmp -s back block || fail "openssl's RSA $padding ciphertext does not decrypt under ${key:0:20}"
    done
    # 分段加密: each block of ours is a block openssl decrypts.
    check
    "$cli" pk-encrypt --algorithm rsa --rsa-padding $padding --segment --plain raw --public-key @rsa.pub.pem --output hex -n <message |
        xxd -r -p >segments.bin
    : >joined
    size=$(stat -c %s segments.bin)
    for ((at = 0; at < size; at += 256)); do
        dd if=segments.bin bs=256 skip=$((at / 256)) count=1 status=none >one.bin
        # shellcheck disable=SC2046
        openssl pkeyutl -decrypt -inkey rsa.pem $(options_of $padding) -in one.bin >>joined 2>/dev/null
    done
    cmp -s joined message || fail "our $padding segments are not openssl's blocks"
done

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
