/*
 * Base-class defaults that throw std::logic_error when a caller uses a feeding or byte-writing
 * form the transform does not override, plus the whole-text driver.
 */
#include "common/TextTransform.h"

#include "common/Utf8.h"

#include <stdexcept>

namespace marvessa {

void TextTransform::feed(std::u16string_view, std::u16string&) {
    throw std::logic_error("this transform reads UTF-8 bytes");
}

void TextTransform::feedUtf8(std::string_view, std::u16string&) {
    throw std::logic_error("this transform reads UTF-16 units");
}

size_t TextTransform::mostUtf8BytesFor(size_t) const {
    throw std::logic_error("this transform writes UTF-16 units");
}

char* TextTransform::feedUtf8Bytes(std::string_view, char*) {
    throw std::logic_error("this transform writes UTF-16 units");
}

char* TextTransform::finishUtf8Bytes(char*) {
    throw std::logic_error("this transform writes UTF-16 units");
}

std::u16string TransformWhole(TextTransform& transform, std::u16string_view text) {
    std::u16string out;
    // TextInput::Bytes goes this way too: the text becomes UTF-8, a lone surrogate giving EF BF
    // BD.
    if (transform.input() != TextInput::Utf16Units)
        transform.feedUtf8(EncodeUtf8(text), out);
    else
        transform.feed(text, out);
    transform.finish(out);
    // Clearing loses nothing of the caller's, since out began empty here.
    if (transform.discardsOutput()) out.clear();
    return out;
}

}  // namespace marvessa
