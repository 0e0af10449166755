/*
 * Builds OpenSSL keys of type SM2 from raw private numbers and curve points, and reads those raw
 * values back out of a key. The builders check the private number or the shape of the point first
 * and then meet in one function that hands the parts to OpenSSL, which needs a public point even
 * for a private key. Keys that arrive as generic EC keys on the SM2 curve are taken apart and
 * rebuilt the same way, so that they get the SM2 type. Private numbers are held in handles that
 * wipe them when freed.
 */
#include "publickey/Sm2Key.h"

#include "common/Errors.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>

#include <memory>

namespace marvessa {
namespace {

using libcrypto::Deleter;
using BigNumber = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_clear_free>>;
using Group = std::unique_ptr<EC_GROUP, Deleter<EC_GROUP, EC_GROUP_free>>;
using Point = std::unique_ptr<EC_POINT, Deleter<EC_POINT, EC_POINT_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;

// For input that is at fault rather than the library: OpenSSL's queued errors are dropped so they
// do not turn up in a later report.
[[noreturn]] void NotAKey(std::string_view what, std::string_view why) {
    ERR_clear_error();
    ThrowError(std::string(what) + " is not an SM2 key: " + std::string(why));
}

Group Sm2Group() {
    Group group(EC_GROUP_new_by_curve_name(NID_sm2));
    if (!group) libcrypto::ThrowLibraryError("OpenSSL has no SM2 curve");
    return group;
}

// A null privateKey makes a public key, otherwise a pair. The builder only refers to the number
// and the point until OSSL_PARAM_BLD_to_param copies them, so both must stay alive up to that
// call.
libcrypto::KeyHandle FromData(const BIGNUM* privateKey, std::string_view point, std::string_view what) {
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!builder || !OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, "SM2", 0) ||
        !OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) ||
        (privateKey && !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PRIV_KEY, privateKey)))
        libcrypto::ThrowLibraryError("the SM2 key could not be set up");
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    libcrypto::KeyContextHandle context(EVP_PKEY_CTX_new_from_name(nullptr, "SM2", nullptr));
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1)
        libcrypto::ThrowLibraryError("OpenSSL has no SM2 keys");
    EVP_PKEY* key = nullptr;
    // The parameters are well formed by now, so a refusal is put down to the point and reported as
    // the caller's input being wrong.
    if (EVP_PKEY_fromdata(context.get(), &key, privateKey ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        NotAKey(what, "the point is not on the curve");
    return libcrypto::KeyHandle(key);
}

// Pads with zeros on the left to a fixed width, as a number with a small leading part would
// otherwise come out short: 1 becomes 31 zero bytes and then 01. A number too large for the width
// is an error, never cut.
std::string BigNumberBytes(const BIGNUM* number, size_t size) {
    std::string bytes(size, '\0');
    if (BN_bn2binpad(number, libcrypto::Bytes(bytes.data()), static_cast<int>(size)) != static_cast<int>(size))
        libcrypto::ThrowLibraryError("an SM2 key number does not fit 32 bytes");
    return bytes;
}

// The private number, checked: GB/T 32918.1 takes d in [1, n-2], as d = n-1
// has no inverse of 1+d.
BigNumber PrivateNumber(const EC_GROUP* group, std::string_view privateBytes, std::string_view what) {
    if (privateBytes.size() != kSm2FieldBytes) NotAKey(what, "a private key is 32 bytes");
    BigNumber d(BN_bin2bn(libcrypto::Bytes(privateBytes), static_cast<int>(privateBytes.size()), nullptr));
    // Copied because the group still owns its order and the subtraction changes the number in
    // place. The limit becomes n-1, and refusing anything equal to it or above leaves n-2 as the
    // largest private number.
    BigNumber limit(BN_dup(EC_GROUP_get0_order(group)));
    if (!d || !limit || !BN_sub_word(limit.get(), 1)) libcrypto::ThrowLibraryError("out of memory");
    if (BN_is_zero(d.get()) || BN_cmp(d.get(), limit.get()) >= 0) NotAKey(what, "the private number is out of range");
    return d;
}

}  // namespace

// Takes the public point as given, where Sm2PrivateKey computes it.
libcrypto::KeyHandle Sm2KeyPair(std::string_view privateBytes, std::string_view point, std::string_view what) {
    const Group group = Sm2Group();
    const BigNumber d = PrivateNumber(group.get(), privateBytes, what);
    return FromData(d.get(), point, what);
}

libcrypto::KeyHandle Sm2PrivateKey(std::string_view privateBytes, std::string_view what) {
    const Group group = Sm2Group();
    const BigNumber d = PrivateNumber(group.get(), privateBytes, what);
    Point point(EC_POINT_new(group.get()));
    // The private number goes in the place that multiplies the curve's generator, and with no
    // second point the result is d times G, the public key.
    if (!point || EC_POINT_mul(group.get(), point.get(), d.get(), nullptr, nullptr, nullptr) != 1)
        libcrypto::ThrowLibraryError("the SM2 public key could not be derived");
    // 65 bytes: the 04 mark, then x and y of 32 bytes each.
    std::string octets(65, '\0');
    if (EC_POINT_point2oct(group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED, libcrypto::Bytes(octets.data()),
                           octets.size(), nullptr) != octets.size())
        libcrypto::ThrowLibraryError("the SM2 public key could not be derived");
    return FromData(d.get(), octets, what);
}

// Checks only the length and the first byte, 65 bytes with 04 or 33 with 02 or 03; whether the
// point lies on the curve is found out in FromData.
libcrypto::KeyHandle Sm2PublicKey(std::string_view point, std::string_view what) {
    const bool uncompressed = point.size() == 1 + 2 * kSm2FieldBytes && point[0] == 0x04;
    const bool compressed = point.size() == 1 + kSm2FieldBytes && (point[0] == 0x02 || point[0] == 0x03);
    if (!uncompressed && !compressed) NotAKey(what, "a public key is 04‖x‖y or 02/03‖x");
    return FromData(nullptr, point, what);
}

// OpenSSL can present such a key under the type SM2 or as an EC key whose group is named SM2, so
// both are looked for. A key of another type, or a group name that cannot be read, answers false.
bool IsSm2Curve(const EVP_PKEY* key) {
    if (EVP_PKEY_is_a(key, "SM2")) return true;
    if (!EVP_PKEY_is_a(key, "EC")) return false;
    char name[32] = {};
    size_t length = 0;
    return EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, name, sizeof name, &length) == 1 &&
           std::string_view(name, length) == "SM2";
}

// Takes over the handle and returns it untouched unless it is an EC key on the SM2 curve; a key
// already typed SM2 also passes through.
libcrypto::KeyHandle AsSm2Key(libcrypto::KeyHandle key) {
    if (!EVP_PKEY_is_a(key.get(), "EC") || !IsSm2Curve(key.get())) return key;
    const std::string point = Sm2PublicPoint(key.get());
    BIGNUM* d = nullptr;
    // A missing private part is no error here: it means a public key, which is rebuilt from the
    // point alone.
    if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_PRIV_KEY, &d) != 1) {
        ERR_clear_error();
        return FromData(nullptr, point, "the key");
    }
    const BigNumber owned(d);
    return FromData(d, point, "the key");
}

std::string Sm2PrivateBytes(const EVP_PKEY* key) {
    BIGNUM* d = nullptr;
    if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_PRIV_KEY, &d) != 1)
        libcrypto::ThrowLibraryError("the key has no private part");
    // OpenSSL allocated the number because d was null, so it has to be freed here; the handle does
    // that even if the conversion throws.
    const BigNumber owned(d);
    return BigNumberBytes(d, kSm2FieldBytes);
}

std::string Sm2PublicPoint(const EVP_PKEY* key) {
    BIGNUM* x = nullptr;
    BIGNUM* y = nullptr;
    const bool got = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_EC_PUB_X, &x) == 1 &&
                     EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_EC_PUB_Y, &y) == 1;
    // Owned before the result is tested, so that x is freed when only y could not be read.
    const BigNumber ownedX(x), ownedY(y);
    if (!got) libcrypto::ThrowLibraryError("the SM2 public point could not be read");
    // The result has the uncompressed form of 65 bytes, even if the key was built from a
    // compressed point.
    return "\x04" + BigNumberBytes(x, kSm2FieldBytes) + BigNumberBytes(y, kSm2FieldBytes);
}

}  // namespace marvessa
