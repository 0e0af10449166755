#include "digests/DigestText.h"
#include "operations/CommandOptions.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

DigestTextForm FormOf(const OperationOptions& options) {
    return {.lowerCase = options.lowerCase, .middle16 = options.middle16};
}

}  // namespace

const CommandOption* const kMd4FamilyOptions[] = {&kLowerOption, &kMiddle16Option};
const CommandOption* const kSha1Options[] = {&kLowerOption};

// A digest exists only once the whole text has gone through, so its output
// is held like that of an operation that can fail: the command line then
// needs no look-ahead to keep input that is not UTF-8 from half a result.

const Operation kMd5{
    .name = "md5",
    .summary = "MD5 of the text, one byte per character (\"?\" above U+007F)",
    .options = kMd4FamilyOptions,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) { return MakeMd5TextDigest(FormOf(options)); }};

const Operation kMd4{
    .name = "md4",
    .summary = "MD4 of the text, one byte per character (\"?\" above U+007F)",
    .options = kMd4FamilyOptions,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) { return MakeMd4TextDigest(FormOf(options)); }};

const Operation kSha1{
    .name = "sha1",
    .summary = "SHA-1 of the text's GBK bytes",
    .options = kSha1Options,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) {
        return MakeSha1TextDigest({.lowerCase = options.lowerCase});
    }};

}  // namespace marvessa::operations
