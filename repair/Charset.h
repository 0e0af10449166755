#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace marvessa {

// The encodings Chinese text is garbled through: written in one, read back
// in another.
enum class Charset : unsigned char {
    Utf8,
    Gbk,  // Windows code page 936
    Gb18030,
    Big5,  // Windows code page 950
    Windows1252,
    Latin1,    // ISO-8859-1
    ShiftJis,  // Windows code page 932
    Utf16Le,
    Utf16Be,
};

inline constexpr std::array kAllCharsets = {
    Charset::Utf8,   Charset::Gbk,      Charset::Gb18030, Charset::Big5,    Charset::Windows1252,
    Charset::Latin1, Charset::ShiftJis, Charset::Utf16Le, Charset::Utf16Be,
};

// The name on the command line ("gbk") and the name in words ("GBK").
std::string_view CharsetId(Charset charset);
std::u16string_view CharsetName(Charset charset);
std::optional<Charset> CharsetFromId(std::string_view id);

}  // namespace marvessa
