/*
 * Adapts text reversal, ASCII case changes and digests to the command table. Each adapter has the
 * signature of Command::run, reads the text from the Request and passes it to one core operation.
 * The MD5 and MD4 adapters receive four ready-made forms and SHA-1 two, from which the options
 * pick one. The adapters keep no state of their own between runs.
 */
#include "chinese/Unit_WenBenFanZhuan.h"
#include "cli/Commands.h"
#include "common/AsciiCase.h"
#include "digests/DigestOperations.h"

#include <array>

namespace marvessa::cli {

namespace {

// The one of the four forms the tab shows that the options pick.
std::u16string PickForm(const DigestForms& forms, const Request& request) {
    // middle16 is tested first, then the case: both flags set give lower16, neither gives upper32.
    if (request.middle16) return request.lower ? forms.lower16 : forms.upper16;
    return request.lower ? forms.lower32 : forms.upper32;
}

std::u16string RunReverse(const Request& request) {
    return ReverseText(request.text);
}
std::u16string RunLower(const Request& request) {
    return AsciiLowerCase(request.text);
}
std::u16string RunUpper(const Request& request) {
    return AsciiUpperCase(request.text);
}

std::u16string RunMd5(const Request& request) {
    return PickForm(Md5FormsOfText(request.text), request);
}

std::u16string RunMd4(const Request& request) {
    return PickForm(Md4FormsOfText(request.text), request);
}

std::u16string RunSha1(const Request& request) {
    // There is no middle form to choose here, which is why the table row offers kLower alone.
    const Sha1Forms forms = Sha1FormsOfText(request.text);
    return request.lower ? forms.lower : forms.upper;
}

constexpr std::array kCommands = {
    Command{"reverse", "reverse the text unit by unit", 0, {}, RunReverse},
    Command{"lower", "ASCII letters to lower case", 0, {}, RunLower},
    Command{"upper", "ASCII letters to upper case", 0, {}, RunUpper},
    Command{"md5",
            "MD5 of the text, one byte per character (\"?\" above U+007F)",
            kLower | kMiddle16,
            {},
            RunMd5},
    Command{"md4",
            "MD4 of the text, one byte per character (\"?\" above U+007F)",
            kLower | kMiddle16,
            {},
            RunMd4},
    Command{"sha1", "SHA-1 of the text's GBK bytes", kLower, {}, RunSha1},
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const Command> DigestCommands() {
    return kCommands;
}

}  // namespace marvessa::cli
