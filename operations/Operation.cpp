/*
 * Takes one row of the operation table from its options to its output. RunOperation checks the
 * text, has MakeTransform build the transform from resolved options, and passes the whole text
 * through it. A caller that feeds a transform itself has to call CheckText first, since neither
 * ResolveOptions nor MakeTransform looks at the text. AllOperations holds the table that
 * FindOperation searches.
 */
#include "operations/Operation.h"

#include "common/Utf8.h"
#include "operations/Operations.h"

#include <algorithm>
#include <array>

namespace marvessa {

bool Operation::takes(std::string_view option) const {
    return std::any_of(options.begin(), options.end(),
                       [&](const CommandOption* candidate) { return candidate->name == option; });
}

EmptyTextError::EmptyTextError() : OperationError(u"内容不可为空.") {}

OperationOptions ResolveOptions(const Operation& operation, OperationOptions options) {
    // A key set by the caller survives only where the operation offers --key. For pk-encrypt,
    // whose list lacks it, the default replaces whatever was set.
    if (!options.key || !operation.takes("--key"))
        options.key = std::u16string(operation.defaultKey);
    return options;
}

void CheckText(const Operation& operation, bool textIsEmpty) {
    if (operation.rejectsEmptyText && textIsEmpty) throw EmptyTextError();
}

std::unique_ptr<TextTransform> MakeTransform(const Operation& operation,
                                             const OperationOptions& options) {
    // make is null unless the row sets it, and it is called unchecked, so a row that reaches this
    // point must have one.
    return operation.make(ResolveOptions(operation, options));
}

OutputTiming OutputTimingOf(const Operation& operation, const OperationOptions& options) {
    return operation.outputFor ? operation.outputFor(ResolveOptions(operation, options)) : operation.output;
}

std::u16string RunOperation(const Operation& operation, std::u16string_view text,
                            const OperationOptions& options) {
    CheckText(operation, text.empty());
    const std::unique_ptr<TextTransform> transform = MakeTransform(operation, options);
    return TransformWhole(*transform, text);
}

std::span<const Operation* const> AllOperations() {
    using namespace operations;
    // Static because the returned span still refers to this array after the call has ended.
    static constexpr std::array kAll = {
        &kDesEncrypt,
        &kDesDecrypt,
        &kAesEncrypt,
        &kAesDecrypt,
        &kReverse,
        &kLowerCase,
        &kUpperCase,
        &kMd5,
        &kMd4,
        &kSha1,
        &kBase64Encode,
        &kBase64Decode,
        &kUrlEncode,
        &kUrlDecode,
        &kEscape,
        &kUnescape,
        &kUnicodeEscape,
        &kUnicodeUnescape,
        &kUtf8Escape,
        &kUtf8Unescape,
        &kToTraditional,
        &kToSimplified,
        &kPinyinInitials,
        &kPinyinInitialsLower,
        &kFullPinyin,
        &kAreaPositionCodes,
        &kAreaPositionCharacter,
        &kPhraseConversion,
        &kToHalfwidth,
        &kToFullwidth,
        &kAmountInWords,
        &kAmountInFigures,
        &kFixMojibake,
        &kStandardEncrypt,
        &kStandardDecrypt,
        &kStandardHash,
        &kStandardHmac,
        &kPinyin,
        &kDetectEncoding,
        &kToUtf8,
        &kKeygen,
        &kPkEncrypt,
        &kPkDecrypt,
        &kSign,
        &kVerify,
    };
    return kAll;
}

// The match is exact and case-sensitive, and callers must handle the null returned for an unknown
// name.
const Operation* FindOperation(std::string_view name) {
    for (const Operation* operation : AllOperations())
        if (operation->name == name) return operation;
    return nullptr;
}

}  // namespace marvessa
