#include "app/TextFileSaving.h"

#include <QDir>
#include <QSaveFile>
#include <cstdio>

#include "common/Errors.h"
#include "encodings/Gbk.h"
#include "common/Surrogates.h"
#include "common/Utf8.h"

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

// GBK's bytes of every unit, once each has been checked: code page 936 has
// nothing beyond U+FFFF, and "?" stands for every unit without a code as
// well as for "?" itself.
std::string ToGbkStrictly(std::u16string_view text) {
    CheckEveryCharacter(text, "GBK", [](char32_t character) {
        return character < 0x10000 &&
               (character == u'?' || GbkBytesOfUnit(static_cast<char16_t>(character)) != "?");
    });
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) bytes += GbkBytesOfUnit(unit);
    return bytes;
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
