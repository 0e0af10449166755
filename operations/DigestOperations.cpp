#include "digests/DigestText.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

// The one of the four forms the digest tab shows that the options pick.
std::u16string PickForm(const DigestForms& forms, const OperationOptions& options) {
    if (options.middle16) return options.lowerCase ? forms.lower16 : forms.upper16;
    return options.lowerCase ? forms.lower32 : forms.upper32;
}

template <DigestForms (*FormsOfText)(std::u16string_view)>
std::unique_ptr<TextTransform> MakeMessageDigest(const OperationOptions& options) {
    return std::make_unique<WholeTextTransform>(
        [options](std::u16string_view text) { return PickForm(FormsOfText(text), options); });
}

}  // namespace

const Operation kMd5{"md5",
                     "MD5 of the text, one byte per character (\"?\" above U+007F)",
                     kLowerOption | kMiddle16Option,
                     {},
                     false,
                     OutputTiming::Streamed,
                     MakeMessageDigest<Md5FormsOfText>};

const Operation kMd4{"md4",
                     "MD4 of the text, one byte per character (\"?\" above U+007F)",
                     kLowerOption | kMiddle16Option,
                     {},
                     false,
                     OutputTiming::Streamed,
                     MakeMessageDigest<Md4FormsOfText>};

const Operation kSha1{"sha1",
                      "SHA-1 of the text's GBK bytes",
                      kLowerOption,
                      {},
                      false,
                      OutputTiming::Streamed,
                      [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
                          return std::make_unique<WholeTextTransform>(
                              [lower = options.lowerCase](std::u16string_view text) {
                                  const Sha1Forms forms = Sha1FormsOfText(text);
                                  return lower ? forms.lower : forms.upper;
                              });
                      }};

}  // namespace marvessa::operations
