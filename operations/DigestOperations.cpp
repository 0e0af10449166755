#include "digests/DigestText.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

DigestTextForm FormOf(const OperationOptions& options) {
    return {.lowerCase = options.lowerCase, .middle16 = options.middle16};
}

}  // namespace

const Operation kMd5{
    "md5",
    "MD5 of the text, one byte per character (\"?\" above U+007F)",
    kLowerOption | kMiddle16Option,
    {},
    false,
    OutputTiming::Streamed,
    [](const OperationOptions& options) { return MakeMd5TextDigest(FormOf(options)); }};

const Operation kMd4{
    "md4",
    "MD4 of the text, one byte per character (\"?\" above U+007F)",
    kLowerOption | kMiddle16Option,
    {},
    false,
    OutputTiming::Streamed,
    [](const OperationOptions& options) { return MakeMd4TextDigest(FormOf(options)); }};

const Operation kSha1{"sha1",
                      "SHA-1 of the text's GBK bytes",
                      kLowerOption,
                      {},
                      false,
                      OutputTiming::Streamed,
                      [](const OperationOptions& options) {
                          return MakeSha1TextDigest({.lowerCase = options.lowerCase});
                      }};

}  // namespace marvessa::operations
