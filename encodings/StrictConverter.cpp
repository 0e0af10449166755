/*
 * Writes UTF-16 text as the bytes of a charset, and gives up for good at the first character it
 * cannot write exactly. Latin-1 and Windows-1252 are answered from a small table; the other
 * charsets go to an ICU converter from the thread's pool. Shift_JIS and Big5 units are first
 * mapped, in a copy, to the code points ICU's tables use for the same bytes.
 */
#include "encodings/StrictConverter.h"

#include "encodings/Big5Readings.h"
#include "encodings/Ibm943Controls.h"
#include "encodings/IcuConverter.h"

#include <optional>
#include <string>

namespace marvessa {
namespace {

// Windows-1252's characters at 0x80..0x9F; 0 where it assigns none.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a character in Latin-1 or Windows-1252 as their decoders read
// it, or none.
std::optional<char> SingleByteLatinByte(char16_t unit) {
    // Units below 0x100 leave here, U+0000 included, so the table's zeros match nothing. U+2122 is
    // entry 25 and gives 0x80 + 25 = 0x99.
    if (unit < 0x100) return static_cast<char>(unit);
    for (unsigned i = 0; i < 32; ++i)
        if (kWindows1252High[i] == unit) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

// The swap of a reading of Big5, or none.
const PrivateUseSwap* SwapOf(TextEncoding charset) {
    if (charset == TextEncoding::Big5) return &EtenSwap();
    if (charset == TextEncoding::Big5Hkscs) return &HkscsSwap();
    return nullptr;
}

}  // namespace

bool IsSingleByteLatin(TextEncoding charset) {
    return charset == TextEncoding::Windows1252 || charset == TextEncoding::Latin1;
}

bool IsWindows1252High(char16_t unit) {
    return unit >= 0x100 && SingleByteLatinByte(unit).has_value();
}

// The single-byte charsets hold a null converter, so encode must return for them before it reaches
// the ICU call.
StrictEncoder::StrictEncoder(TextEncoding charset)
    : charset_(charset),
      converter_(IsSingleByteLatin(charset)
                     ? PoolableConverterPointer(nullptr, {charset, ConverterSource::ThreadPool})
                     : TakeExactConverter(charset, ConverterSource::ThreadPool)) {}

bool StrictEncoder::encode(std::u16string_view units, std::string& out, bool last) {
    if (failed_) return false;
    // Unicode encodings have a code for U+FFFD and would write it without complaint, so it is
    // looked for first. Nothing of such a piece is appended.
    if (units.find(u'\uFFFD') != std::u16string_view::npos) {
        failed_ = true;
        return false;
    }
    if (IsSingleByteLatin(charset_)) {
        const size_t start = out.size();
        out.resize(start + units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            const std::optional<char> byte = SingleByteLatinByte(units[i]);
            if (!byte) {
                // Only the bytes before the bad unit stay: the units of "ab" and U+4E2D leave
                // "ab".
                out.resize(start + i);
                failed_ = true;
                return false;
            }
            out[start + i] = *byte;
        }
        return true;
    }
    if (charset_ == TextEncoding::ShiftJis && HasRotatedControl(units)) {
        // `units` views mapped_ from here on, so mapped_ must not change before the converter has
        // read it. The Big5 branch below cannot overwrite it, as one charset never takes both
        // branches.
        mapped_.assign(units);
        for (char16_t& unit : mapped_) unit = ToIbm943(unit);
        units = mapped_;
    }
    if (const PrivateUseSwap* swap = SwapOf(charset_)) {
        mapped_.assign(units);
        for (char16_t& unit : mapped_) {
            // The swapped private-use code points have no code of their own.
            if (swap->fromPrivateUse.contains(unit)) {
                // The test sees the unit before its own swap, because a swap itself yields a
                // private-use code point. A failure here appends nothing of the piece, unlike one
                // in the converter, which keeps what came before.
                failed_ = true;
                return false;
            }
            const auto swapped = swap->toPrivateUse.find(unit);
            if (swapped != swap->toPrivateUse.end()) unit = swapped->second;
        }
        units = mapped_;
    }
    if (!AppendExactBytes(converter_.get(), units, out, last)) {
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace marvessa
