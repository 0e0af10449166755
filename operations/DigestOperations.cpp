#include "digests/DigestText.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

DigestTextForm FormOf(const OperationOptions& options) {
    return {.lowerCase = options.lowerCase, .middle16 = options.middle16};
}

}  // namespace

// A digest exists only once the whole text has gone through, so its output
// is held like that of an operation that can fail: the command line then
// needs no look-ahead to keep input that is not UTF-8 from half a result.

const Operation kMd5{
    .name = "md5",
    .summary = "MD5 of the text, one byte per character (\"?\" above U+007F)",
    .accepts = {OptionKind::LowerCase, OptionKind::Middle16},
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) { return MakeMd5TextDigest(FormOf(options)); }};

const Operation kMd4{
    .name = "md4",
    .summary = "MD4 of the text, one byte per character (\"?\" above U+007F)",
    .accepts = {OptionKind::LowerCase, OptionKind::Middle16},
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) { return MakeMd4TextDigest(FormOf(options)); }};

const Operation kSha1{
    .name = "sha1",
    .summary = "SHA-1 of the text's GBK bytes",
    .accepts = {OptionKind::LowerCase},
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) {
        return MakeSha1TextDigest({.lowerCase = options.lowerCase});
    }};

}  // namespace marvessa::operations
