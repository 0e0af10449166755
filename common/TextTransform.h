#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvessa {

// What a transform reads: the text's UTF-16 code units; the UTF-8 bytes of
// the text (a lone surrogate as the bytes of U+FFFD), which transforms defined
// on them take directly, so the command line need not decode them; or bytes
// in any encoding, which the command line passes on unchecked (a text given
// as such, in the window or by --text, as its UTF-8 bytes).
enum class TextInput { Utf16Units, Utf8Bytes, Bytes };

// An incremental transform of a text: feed it the text in pieces of any size,
// then finish. State carries across pieces (a sequence or an escape cut by the
// end of a piece, a partial cipher block, a character position for messages),
// so any split of the text gives the same output as feeding it whole. Errors
// are OperationError, thrown as soon as the input shows them.
class TextTransform {
  public:
    virtual ~TextTransform() = default;

    virtual TextInput input() const { return TextInput::Utf16Units; }

    // The next piece of the text, as units or as bytes according to input();
    // appends whatever output the text so far decides.
    virtual void feed(std::u16string_view units, std::u16string& out);
    virtual void feedUtf8(std::string_view bytes, std::u16string& out);

    // The end of the text: appends the rest of the output.
    virtual void finish(std::u16string& out) = 0;

    // A transform that reads UTF-8 bytes and whose output is UTF-8 by
    // construction (an encoding into ASCII, decoded bytes checked on the way)
    // can also write its output as UTF-8 bytes, which spares the command line
    // a round trip through UTF-16. feedUtf8Bytes writes through `out`, which
    // has room for mostUtf8BytesFor(bytes.size()) bytes, and answers where it
    // stopped; finishUtf8Bytes likewise, with room for mostUtf8BytesFor(0).
    // One transform writes either units or bytes from start to finish.
    virtual bool writesUtf8Bytes() const { return false; }
    virtual size_t mostUtf8BytesFor(size_t inputBytes) const;
    virtual char* feedUtf8Bytes(std::string_view bytes, char* out);
    virtual char* finishUtf8Bytes(char* out);

    // After finish: whether all the output is void and the result is empty.
    // For a transform whose every failure gives an empty result rather than
    // an error, found out only after output has gone (DES decryption).
    virtual bool discardsOutput() const { return false; }
};

// The whole text in one piece, then the end.
std::u16string TransformWhole(TextTransform& transform, std::u16string_view text);

}  // namespace marvessa
