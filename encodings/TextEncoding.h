#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace marvessa {

// The encodings a text file reaches a Chinese user in.
enum class TextEncoding : unsigned char {
    Ascii,
    Utf8,
    Utf8Bom,  // UTF-8 starting with EF BB BF
    Utf16Le,
    Utf16Be,
    Utf16LeBom,
    Utf16BeBom,
    Gb18030,
    Gbk,       // Windows code page 936
    Big5,      // Windows code page 950, with the ETEN extension as Python's cp950 reads it
    ShiftJis,  // Windows code page 932
    EucKr,
    Windows1252,
    Big5Hkscs,  // Big5 with the Hong Kong Supplementary Character Set
    // Two more that Chinese text is garbled through, never detected: code
    // page 950 as Windows itself reads it (without the ETEN rows), and
    // ISO-8859-1.
    WindowsBig5,
    Latin1,
};

inline constexpr size_t kTextEncodingCount = static_cast<size_t>(TextEncoding::Latin1) + 1;

// The encodings a file is detected as, converted from and named by.
inline constexpr std::array kAllTextEncodings = {
    TextEncoding::Ascii,      TextEncoding::Utf8,       TextEncoding::Utf8Bom,
    TextEncoding::Utf16Le,    TextEncoding::Utf16Be,    TextEncoding::Utf16LeBom,
    TextEncoding::Utf16BeBom, TextEncoding::Gb18030,    TextEncoding::Gbk,
    TextEncoding::Big5,       TextEncoding::Big5Hkscs,  TextEncoding::ShiftJis,
    TextEncoding::EucKr,      TextEncoding::Windows1252,
};

// The name detect prints and --from takes: "GBK", "UTF-8-BOM", "Shift_JIS",
// "Big5-HKSCS".
std::string_view TextEncodingName(TextEncoding encoding);
// The name other programs know the encoding by, which iconv -f and Python's
// codecs read to the same text: TextEncodingName but for the byte-order-mark
// forms, UTF-8 for UTF-8 with a mark (read with the mark as U+FEFF, by every
// one of them) and UTF-16 for UTF-16 with one (the mark tells the order).
std::string_view PortableEncodingName(TextEncoding encoding);
// An encoding by its name or a common alias ("gbk", "cp936", "utf8", "big5",
// "cp950", "big5hkscs", "sjis", "euc-kr", "cp1252", "latin1", "utf-16le",
// "utf-8-sig"), in any case.
std::optional<TextEncoding> TextEncodingFromName(std::string_view name);

// The byte-order mark the encoding starts with; empty for those without.
std::string_view ByteOrderMark(TextEncoding encoding);
// Whether the encoding's text is already UTF-8 (ASCII included).
bool IsUtf8Family(TextEncoding encoding);
bool IsUtf16(TextEncoding encoding);
// Whether the encoding is a code page: one whose user-defined codes read as
// private-use characters (not UTF-8 or UTF-16, where private use is what the
// text says).
bool IsCodePage(TextEncoding encoding);

// ICU's converter, by canonical name so that no alias table can swap it
// ("UTF-8" for the UTF-8 family).
const char* IcuConverterName(TextEncoding encoding);

}  // namespace marvessa
