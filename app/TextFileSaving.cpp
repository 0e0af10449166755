#include "app/TextFileSaving.h"

#include <QDir>
#include <QSaveFile>
#include <cstdio>

#include "common/Errors.h"
#include "common/Surrogates.h"
#include "common/Utf8.h"
#include "encodings/EncodingWriter.h"

namespace marvessa {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

[[noreturn]] void ThrowUnwritable(char32_t character, size_t position, std::string_view encoding) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    std::string message;
    if (character >= 0xD800 && character <= 0xDFFF) {
        message += "the lone surrogate ";
        message += code;
    } else {
        message += '\'';
        AppendUtf8(message, character);
        message += "' (";
        message += code;
        message += ')';
    }
    message += ", character " + std::to_string(position + 1) + ", cannot be written in ";
    message += encoding;
    message += "; nothing was saved";
    ThrowError(message);
}

// Goes through the text a character at a time (a surrogate pair is one) and
// throws for the first one `holds` says the encoding cannot take.
template <class Holds>
void CheckEveryCharacter(std::u16string_view text, std::string_view encoding, Holds holds) {
    size_t position = 0;
    for (size_t i = 0; i < text.size(); ++position) {
        const char32_t character = NextCodePoint(text, i);
        if (!holds(character)) ThrowUnwritable(character, position, encoding);
    }
}

bool IsNotSurrogate(char32_t character) { return character < 0xD800 || character > 0xDFFF; }

// Where the strict writer refused a text: the first character it refuses on
// its own, written again a character at a time.
[[noreturn]] void ThrowFirstUnwritable(std::u16string_view text, TextEncoding encoding, std::string_view name) {
    EncodingWriter writer(encoding);
    std::string scratch;
    size_t position = 0;
    for (size_t i = 0; i < text.size(); ++position) {
        const size_t start = i;
        const char32_t character = NextCodePoint(text, i);
        try {
            scratch.clear();
            writer.convert(EncodeUtf8(text.substr(start, i - start)), scratch);
        } catch (const OperationError&) {
            ThrowUnwritable(character, position, name);
        }
    }
    throw;  // the whole text's refusal, when no character alone is refused
}

// GBK's bytes by the strict writer: code page 936 has nothing beyond U+FFFF,
// and a unit without a code (a lone surrogate is one) is refused rather than
// written as "?".
std::string ToGbkStrictly(std::u16string_view text) {
    try {
        return EncodingWriter::whole(TextEncoding::Gbk, EncodeUtf8(text));
    } catch (const OperationError&) {
        ThrowFirstUnwritable(text, TextEncoding::Gbk, "GBK");
    }
}

}  // namespace

std::string EncodeForSaving(std::u16string_view text, SavedEncoding encoding) {
    switch (encoding) {
        case SavedEncoding::Utf8:
            CheckEveryCharacter(text, "UTF-8", IsNotSurrogate);
            return EncodeUtf8(text);
        case SavedEncoding::Utf8WithBom:
            CheckEveryCharacter(text, "UTF-8", IsNotSurrogate);
            return std::string(kUtf8Mark) + EncodeUtf8(text);
        case SavedEncoding::Gbk:
            return ToGbkStrictly(text);
    }
    return {};
}

void SaveTextFile(const QString& path, std::u16string_view text, SavedEncoding encoding) {
    const std::string bytes = EncodeForSaving(text, encoding);
    QSaveFile file(path);
    const auto fail = [&] {
        ThrowError("cannot write \"" + QDir::toNativeSeparators(path).toStdString() +
                   "\": " + file.errorString().toStdString() + "; nothing was saved");
    };
    if (!file.open(QIODevice::WriteOnly)) fail();
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        fail();
    if (!file.commit()) fail();
}

}  // namespace marvessa
