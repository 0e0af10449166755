// zh-convert with a user dictionary: the dictionary's text either parses or
// fails with an OperationError, and a dictionary that parses converts any
// split of a text to the one-shot result.
#include "chinese/PhraseConfiguration.h"
#include "chinese/PhraseConversion.h"
#include "chinese/UserDictionary.h"
#include "common/Errors.h"
#include "encodings/Utf8Validator.h"

#include <memory>
#include <string>

namespace {

using namespace marvessa;

void Require(bool holds) {
    if (!holds) __builtin_trap();
}

bool IsWellFormedUtf8(std::string_view bytes) {
    Utf8Validator validator;
    try {
        validator.check(bytes);
        validator.finish();
        return true;
    } catch (const EncodingError&) {
        return false;
    }
}

std::string Convert(const std::shared_ptr<const UserDictionary>& user, std::string_view text, size_t cut) {
    PhraseConversionTransform transform(PhraseConfiguration::Get("s2t"), user);
    std::string out;
    transform.feedBytes(text.substr(0, cut), out);
    transform.feedBytes(text.substr(cut), out);
    transform.finishBytes(out);
    return out;
}

}  // namespace

// Input: one byte for the cut, the dictionary, a NUL, then the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t nul = input.find('\0');
    const std::string_view dictionary = input.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    if (!IsWellFormedUtf8(text)) return 0;
    std::shared_ptr<const UserDictionary> user;
    try {
        user = std::make_shared<UserDictionary>(UserDictionary::Parse(dictionary, "fuzz"));
    } catch (const OperationError&) {
        return 0;
    }
    const size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);
    Require(Convert(user, text, text.size()) == Convert(user, text, cut));
    return 0;
}
