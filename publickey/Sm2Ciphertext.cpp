/*
 * Encrypts and decrypts with SM2 and converts ciphertexts between ASN.1, which OpenSSL reads and
 * writes, and the raw orders of C1, C2 and C3. Encryption lets OpenSSL write ASN.1 and then
 * rearranges its parts. Decryption goes the other way: it rewrites the input as ASN.1 under one
 * candidate layout after another until OpenSSL accepts one. Raw bytes carry no mark of their
 * order, so converting tells only whether a layout is possible, and the C3 check during decryption
 * decides. Both conversions meet in one structure that holds the separate parts.
 */
#include "publickey/Sm2Ciphertext.h"

#include "common/Errors.h"
#include "publickey/Der.h"
#include "publickey/Sm2Key.h"

#include <openssl/err.h>

#include <array>
#include <span>

namespace marvessa {
namespace {

// C1 without its 04 byte: x and y, 64 bytes together.
constexpr size_t kPointBytes = 2 * kSm2FieldBytes;
constexpr size_t kCheckBytes = 32;  // SM3

// x and y are owned because ASN.1 integers may have to be brought to full width; c3 and c2 are
// views into the ciphertext that was read, which must therefore outlive this structure.
struct Parts {
    std::string x, y;  // 32 bytes each
    std::string_view c3, c2;
};

// Requires one SEQUENCE with exactly four elements and nothing after it. On failure it returns
// nullopt and leaves the reason in problem.
std::optional<Parts> ReadAsn1(std::string_view asn1, std::string& problem) {
    der::Reader outer(asn1);
    std::string_view sequence;
    if (!outer.read(der::kSequence, sequence, "the ASN.1 ciphertext") || !outer.atEnd()) {
        problem = outer.atEnd() ? outer.problem() : "the ASN.1 ciphertext has bytes after its SEQUENCE";
        return std::nullopt;
    }
    der::Reader inner(sequence);
    std::string_view x, y;
    Parts parts;
    // The chain reads in the order the elements are stored and stops at the first that does not
    // fit, so inner.problem() below describes that one.
    if (inner.readUnsigned(x, "C1's x") && inner.readUnsigned(y, "C1's y") &&
        inner.read(der::kOctetString, parts.c3, "C3") && inner.read(der::kOctetString, parts.c2, "C2")) {
        if (!inner.atEnd()) problem = "the ASN.1 ciphertext has more than x, y, C3 and C2";
        else if (!der::FixedWidth(x, kSm2FieldBytes, parts.x) || !der::FixedWidth(y, kSm2FieldBytes, parts.y))
            problem = "C1's x or y is longer than 32 bytes";
        else if (parts.c3.size() != kCheckBytes) problem = "C3 is " + std::to_string(parts.c3.size()) + " bytes, not 32";
        else return parts;
        return std::nullopt;
    }
    problem = inner.problem();
    return std::nullopt;
}

std::string WriteAsn1(const Parts& parts) {
    return der::Element(der::kSequence, der::UnsignedInteger(parts.x) + der::UnsignedInteger(parts.y) +
                                            der::Element(der::kOctetString, parts.c3) +
                                            der::Element(der::kOctetString, parts.c2));
}

[[noreturn]] void Failed(std::string_view what) { libcrypto::ThrowLibraryError(what); }

}  // namespace

std::optional<Sm2Order> Sm2OrderByName(std::string_view name) {
    if (name == "c1c3c2") return Sm2Order::C1C3C2;
    if (name == "c1c2c3") return Sm2Order::C1C2C3;
    if (name == "asn1" || name == "der") return Sm2Order::Asn1;
    return std::nullopt;
}

std::string Sm2FormatName(Sm2CiphertextFormat format) {
    switch (format.order) {
        case Sm2Order::Asn1: return "asn1";
        case Sm2Order::C1C3C2: return std::string("c1c3c2 ") + (format.prefix ? "with 04" : "without 04");
        case Sm2Order::C1C2C3: return std::string("c1c2c3 ") + (format.prefix ? "with 04" : "without 04");
    }
    return {};
}

// For ASN.1 the bytes pass unchanged and the prefix setting has no effect. Otherwise the length is
// fixed by the plaintext: 16 bytes give 1 + 64 + 32 + 16 = 113 with the 04, or 112 without it.
std::string Sm2CiphertextFromAsn1(std::string_view asn1, Sm2CiphertextFormat format) {
    if (format.order == Sm2Order::Asn1) return std::string(asn1);
    std::string problem;
    const std::optional<Parts> parts = ReadAsn1(asn1, problem);
    // A logic_error and not a user's error, since the bytes come from OpenSSL's own encryption.
    if (!parts) throw std::logic_error("OpenSSL wrote an SM2 ciphertext this reader does not take: " + problem);
    std::string out = format.prefix ? "\x04" : "";
    out += parts->x + parts->y;
    if (format.order == Sm2Order::C1C3C2) out.append(parts->c3).append(parts->c2);
    else out.append(parts->c2).append(parts->c3);
    return out;
}

// Success means that the bytes can be cut this way, not that they were written so: a raw
// ciphertext that is long enough passes as either order. The C3 check in Sm2Decrypt settles which
// one is right.
std::optional<std::string> Sm2CiphertextToAsn1(std::string_view ciphertext, Sm2CiphertextFormat format,
                                               std::string& problem) {
    if (format.order == Sm2Order::Asn1) {
        const std::optional<Parts> parts = ReadAsn1(ciphertext, problem);
        if (!parts) return std::nullopt;
        return WriteAsn1(*parts);  // in DER's own form, whatever the writer's was
    }
    if (format.prefix) {
        if (ciphertext.empty() || ciphertext[0] != 0x04) {
            problem = "C1 does not start with 04";
            return std::nullopt;
        }
        ciphertext.remove_prefix(1);
    }
    if (ciphertext.size() < kPointBytes + kCheckBytes) {
        // Adds the removed 04 back, so that the message gives the length the user supplied.
        problem = "it is " + std::to_string(ciphertext.size() + (format.prefix ? 1 : 0)) +
                  " bytes, shorter than C1 and C3 (96 bytes, 97 with 04)";
        return std::nullopt;
    }
    Parts parts;
    parts.x = std::string(ciphertext.substr(0, kSm2FieldBytes));
    parts.y = std::string(ciphertext.substr(kSm2FieldBytes, kSm2FieldBytes));
    const std::string_view rest = ciphertext.substr(kPointBytes);
    // C3 has a fixed length and C2 takes what is left. With 48 bytes after C1, C1C3C2 reads 32 of
    // C3 and then 16 of C2, while C1C2C3 reads 16 of C2 and then the last 32 as C3. At the minimum
    // length C2 is empty.
    if (format.order == Sm2Order::C1C3C2) {
        parts.c3 = rest.substr(0, kCheckBytes);
        parts.c2 = rest.substr(kCheckBytes);
    } else {
        parts.c2 = rest.substr(0, rest.size() - kCheckBytes);
        parts.c3 = rest.substr(rest.size() - kCheckBytes);
    }
    return WriteAsn1(parts);
}

std::string Sm2Encrypt(const EVP_PKEY* key, std::string_view plaintext, Sm2CiphertextFormat format) {
    if (plaintext.empty()) ThrowError("SM2 encrypts at least one byte: the plaintext is empty");
    libcrypto::KeyContextHandle context(EVP_PKEY_CTX_new_from_pkey(nullptr, const_cast<EVP_PKEY*>(key), nullptr));
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1) Failed("SM2 encryption could not start");
    size_t size = 0;
    // With no output buffer the call only reports how much room to provide. The real ciphertext
    // can be shorter, because its integers vary in length with the random point, so the string is
    // cut to the written size afterwards.
    if (EVP_PKEY_encrypt(context.get(), nullptr, &size, libcrypto::Bytes(plaintext), plaintext.size()) != 1)
        Failed("SM2 encryption failed");
    std::string asn1(size, '\0');
    if (EVP_PKEY_encrypt(context.get(), libcrypto::Bytes(asn1.data()), &size, libcrypto::Bytes(plaintext),
                         plaintext.size()) != 1)
        Failed("SM2 encryption failed");
    asn1.resize(size);
    return Sm2CiphertextFromAsn1(asn1, format);
}

Sm2Decryption Sm2Decrypt(const EVP_PKEY* key, std::string_view ciphertext, std::optional<Sm2Order> order) {
    if (ciphertext.empty()) ThrowError("the SM2 ciphertext is empty");
    // Every layout in the order tried: DER first when the bytes start as a
    // SEQUENCE would.
    const bool sequence = static_cast<unsigned char>(ciphertext[0]) == der::kSequence;
    std::array<Sm2CiphertextFormat, 5> candidates{};
    size_t count = 0;
    // Keeps a layout only if no order was given or it is the given one: five candidates without an
    // order, two for a raw order, one for ASN.1. Entries past count are unused and must not be
    // tried.
    const auto add = [&](Sm2Order each, bool prefix) {
        if (!order || *order == each) candidates[count++] = {each, prefix};
    };
    // The first byte decides only when ASN.1 is tried, not whether: a raw ciphertext without 04
    // can begin with the same byte by chance, as that is simply the start of x.
    if (sequence) add(Sm2Order::Asn1, false);
    for (const Sm2Order each : {Sm2Order::C1C3C2, Sm2Order::C1C2C3}) {
        add(each, true);
        add(each, false);
    }
    if (!sequence) add(Sm2Order::Asn1, false);

    libcrypto::KeyContextHandle context(EVP_PKEY_CTX_new_from_pkey(nullptr, const_cast<EVP_PKEY*>(key), nullptr));
    if (!context) Failed("SM2 decryption could not start");
    // What is wrong with the layout the bytes look most like, when none fits.
    std::string layoutProblem;
    bool anyLayout = false;
    for (const Sm2CiphertextFormat& format : std::span(candidates).first(count)) {
        std::string problem;
        const std::optional<std::string> asn1 = Sm2CiphertextToAsn1(ciphertext, format, problem);
        if (!asn1) {
            // Keeps the reason from the family the first byte points to, and among raw layouts
            // prefers the one without 04. For 40 bytes that do not start with 04, the missing 04
            // is noted first and then replaced by the length, which is the real obstacle since the
            // 04 is optional.
            if ((format.order == Sm2Order::Asn1) == sequence && (layoutProblem.empty() || !format.prefix))
                layoutProblem = problem;
            if (layoutProblem.empty()) layoutProblem = problem;
            continue;
        }
        anyLayout = true;
        size_t size = 0;
        if (EVP_PKEY_decrypt_init(context.get()) != 1) Failed("SM2 decryption could not start");
        // A failure here or in the decryption below is normal for a wrong guess, so OpenSSL's
        // error queue is emptied and the next layout gets its turn.
        if (EVP_PKEY_decrypt(context.get(), nullptr, &size, libcrypto::Bytes(*asn1), asn1->size()) != 1) {
            ERR_clear_error();
            continue;
        }
        std::string plaintext(size, '\0');
        if (EVP_PKEY_decrypt(context.get(), libcrypto::Bytes(plaintext.data()), &size, libcrypto::Bytes(*asn1),
                             asn1->size()) == 1) {
            // The size asked for first is an upper bound; the second call sets the true length.
            plaintext.resize(size);
            return {std::move(plaintext), format};
        }
        ERR_clear_error();
    }
    // Two different failures: here no layout could even be cut from the bytes, below at least one
    // could but none decrypted.
    if (!anyLayout) ThrowError("the SM2 ciphertext has none of the layouts: " + layoutProblem);
    ThrowError(std::string("the SM2 ciphertext does not decrypt under this private key in ") +
               (order ? Sm2FormatName({*order, true}).substr(0, 6) : "any layout (C1C3C2, C1C2C3, ASN.1)") +
               ", with or without 04: the C3 check failed (a wrong key, or a changed or cut ciphertext)");
}

}  // namespace marvessa
