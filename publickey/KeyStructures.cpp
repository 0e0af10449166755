/*
 * Picks the numbers out of RSA and SM2 keys in DER by walking the nested elements, without
 * OpenSSL's decoders. The two public functions first try to peel off a PKCS#8 or
 * SubjectPublicKeyInfo wrapper, then hand what was inside, or the bare input, to the reader for
 * that algorithm. The inner steps pass views into the caller's DER, and only the final numbers are
 * copied into strings. A reader that meets an unexpected tag, value or trailing element gives up
 * with nullopt, which is what lets the next shape be tried.
 */
#include "publickey/KeyStructures.h"

#include "publickey/Der.h"
#include "publickey/Sm2Key.h"

namespace marvessa {
namespace {

constexpr unsigned char kBitString = 0x03;
constexpr unsigned char kObjectIdentifier = 0x06;
constexpr unsigned char kNull = 0x05;
constexpr unsigned char kExplicit0 = 0xa0;
constexpr unsigned char kExplicit1 = 0xa1;

// The contents of the OIDs: rsaEncryption (1.2.840.113549.1.1.1),
// id-ecPublicKey (1.2.840.10045.2.1) and the SM2 curve (1.2.156.10197.1.301).
constexpr std::string_view kRsaEncryption = "\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01";
constexpr std::string_view kEcPublicKey = "\x2a\x86\x48\xce\x3d\x02\x01";
constexpr std::string_view kSm2Curve = "\x2a\x81\x1c\xcf\x55\x01\x82\x2d";

enum class KeyKind { Rsa, Sm2 };

// An AlgorithmIdentifier of one of the two kinds.
bool ReadAlgorithm(der::Reader& reader, KeyKind kind) {
    std::string_view sequence, oid, parameters;
    if (!reader.read(der::kSequence, sequence, "algorithm")) return false;
    der::Reader inner(sequence);
    if (!inner.read(kObjectIdentifier, oid, "algorithm")) return false;
    if (kind == KeyKind::Rsa) {
        if (oid != kRsaEncryption) return false;
        // RSA parameters may be left out or be a NULL with no contents; anything else is refused.
        return inner.atEnd() || (inner.read(kNull, parameters, "parameters") && parameters.empty() && inner.atEnd());
    }
    // The curve must be given by name and be SM2's, so an EC key on another curve does not match.
    return oid == kEcPublicKey && inner.read(kObjectIdentifier, parameters, "curve") && parameters == kSm2Curve &&
           inner.atEnd();
}

// A BIT STRING with no unused bits, as its bytes.
bool ReadBits(der::Reader& reader, std::string_view& bytes) {
    std::string_view contents;
    // The first content byte counts the unused bits at the end. It has to be there and be zero,
    // and is then cut off: 00 04 ... gives 04 ....
    if (!reader.read(kBitString, contents, "bits") || contents.empty() || contents[0] != 0) return false;
    bytes = contents.substr(1);
    return true;
}

// Reads { INTEGER... } into the numbers, all of them and nothing after.
template <size_t Count>
bool ReadIntegers(std::string_view der, std::string* (&numbers)[Count]) {
    der::Reader outer(der);
    std::string_view sequence;
    if (!outer.read(der::kSequence, sequence, "key") || !outer.atEnd()) return false;
    der::Reader inner(sequence);
    // The array's order is the order of the integers in the DER, so each caller has to list its
    // targets in that sequence. A null entry would read its integer and drop it.
    for (std::string* number : numbers) {
        std::string_view magnitude;
        if (!inner.readUnsigned(magnitude, "number")) return false;
        if (number) number->assign(magnitude);
    }
    return inner.atEnd();
}

std::optional<RsaNumbers> RsaPrivate(std::string_view der) {
    RsaNumbers key;
    std::string version;
    std::string* numbers[] = {&version, &key.n, &key.e, &key.d, &key.p, &key.q, &key.dp, &key.dq, &key.qinv};
    // An empty version stands for zero here, so a multi-prime key, which has version 1, is turned
    // away. An empty d is refused too, because isPrivate() would report such a key as public.
    if (!ReadIntegers(der, numbers) || !version.empty() || key.d.empty()) return std::nullopt;  // two primes only
    return key;
}

std::optional<RsaNumbers> RsaPublic(std::string_view der) {
    RsaNumbers key;
    std::string* numbers[] = {&key.n, &key.e};
    if (!ReadIntegers(der, numbers)) return std::nullopt;
    return key;
}

// SEC1's ECPrivateKey { 1, OCTET STRING d, [0] curve OPTIONAL, [1] BIT STRING point OPTIONAL }.
std::optional<Sm2Numbers> Sm2Private(std::string_view der) {
    der::Reader outer(der);
    std::string_view sequence, version, secret, tagged;
    if (!outer.read(der::kSequence, sequence, "key") || !outer.atEnd()) return std::nullopt;
    der::Reader inner(sequence);
    // Unlike the other versions here this one must be 1. The secret must have the full field
    // length; a shortened or padded one is not adjusted but left to the library.
    if (!inner.readUnsigned(version, "version") || version != "\x01" ||
        !inner.read(der::kOctetString, secret, "private key") || secret.size() != kSm2FieldBytes)
        return std::nullopt;
    Sm2Numbers key{std::string(secret), {}};
    // A missing curve is accepted, since inside PKCS#8 the algorithm has already named it. One
    // that is present has to be the SM2 curve.
    if (inner.nextIs(kExplicit0)) {
        std::string_view curve;
        if (!inner.read(kExplicit0, tagged, "curve")) return std::nullopt;
        der::Reader parameters(tagged);
        if (!parameters.read(kObjectIdentifier, curve, "curve") || curve != kSm2Curve || !parameters.atEnd())
            return std::nullopt;
    }
    // Whatever remains now has to be the [1] element with the point. Without it key.point stays
    // empty, and the caller has to work from the private number alone.
    if (!inner.atEnd()) {
        std::string_view bits;
        if (!inner.read(kExplicit1, tagged, "public key")) return std::nullopt;
        der::Reader point(tagged);
        if (!ReadBits(point, bits) || !point.atEnd()) return std::nullopt;
        key.point = std::string(bits);
    }
    if (!inner.atEnd()) return std::nullopt;
    return key;
}

// PKCS#8 { 0, AlgorithmIdentifier, OCTET STRING key } (attributes: left to the library).
std::optional<std::string_view> Pkcs8Contents(std::string_view der, KeyKind kind) {
    der::Reader outer(der);
    std::string_view sequence, version, contents;
    if (!outer.read(der::kSequence, sequence, "key") || !outer.atEnd()) return std::nullopt;
    der::Reader inner(sequence);
    // The version has to be zero, again seen as an empty magnitude. The steps run in the order of
    // the elements, because each read moves the reader on.
    if (!inner.readUnsigned(version, "version") || !version.empty() || !ReadAlgorithm(inner, kind) ||
        !inner.read(der::kOctetString, contents, "key") || !inner.atEnd())
        return std::nullopt;
    return contents;
}

// SubjectPublicKeyInfo { AlgorithmIdentifier, BIT STRING key }.
std::optional<std::string_view> PublicKeyInfoContents(std::string_view der, KeyKind kind) {
    der::Reader outer(der);
    std::string_view sequence, bits;
    if (!outer.read(der::kSequence, sequence, "key") || !outer.atEnd()) return std::nullopt;
    der::Reader inner(sequence);
    if (!ReadAlgorithm(inner, kind) || !ReadBits(inner, bits) || !inner.atEnd()) return std::nullopt;
    return bits;
}

}  // namespace

std::optional<RsaNumbers> ReadRsaStructure(std::string_view der) {
    // Once a wrapper has matched, its contents decide the answer: if they do not parse, the result
    // is nullopt and the bare forms are not tried.
    if (const std::optional<std::string_view> inner = Pkcs8Contents(der, KeyKind::Rsa)) return RsaPrivate(*inner);
    if (const std::optional<std::string_view> inner = PublicKeyInfoContents(der, KeyKind::Rsa)) return RsaPublic(*inner);
    if (std::optional<RsaNumbers> key = RsaPrivate(der)) return key;
    // Comes last and cannot mistake a private key for a public one, as it wants exactly two
    // integers where that has nine.
    return RsaPublic(der);
}

std::optional<Sm2Numbers> ReadSm2Structure(std::string_view der) {
    if (const std::optional<std::string_view> inner = Pkcs8Contents(der, KeyKind::Sm2)) return Sm2Private(*inner);
    // The point is copied as written, compressed or not, and is not checked against the curve
    // here.
    if (const std::optional<std::string_view> point = PublicKeyInfoContents(der, KeyKind::Sm2))
        return Sm2Numbers{{}, std::string(*point)};
    return Sm2Private(der);
}

}  // namespace marvessa
