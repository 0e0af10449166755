#include "encodings/StrictConverter.h"

#include "encodings/Big5Readings.h"
#include "encodings/IcuConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace marvessa {
namespace {

// Converters not in use, by charset, reset and ready; closed when the thread ends.
struct ConverterPool {
    std::array<std::vector<UConverter*>, kTextEncodingCount> idle;
    ~ConverterPool() {
        for (auto& converters : idle)
            for (UConverter* converter : converters) ucnv_close(converter);
    }
};
thread_local ConverterPool pool;

detail::ConverterPointer Open(TextEncoding charset) {
    std::vector<UConverter*>& idle = pool.idle[static_cast<size_t>(charset)];
    if (!idle.empty()) {
        detail::ConverterPointer converter(idle.back(), {charset});
        idle.pop_back();
        return converter;
    }
    return detail::ConverterPointer(OpenExactConverter(IcuConverterName(charset)).release(), {charset});
}

// Windows-1252's characters at 0x80..0x9F; 0 where it assigns none.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a character in Latin-1 or Windows-1252 as their decoders read
// it, or none.
std::optional<char> SingleByteLatinByte(char16_t unit) {
    if (unit < 0x100) return static_cast<char>(unit);
    for (unsigned i = 0; i < 32; ++i)
        if (kWindows1252High[i] == unit) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

// IBM's code page 943 rotates three control codes (byte 1A is U+001C, 1C is
// U+007F, 7F is U+001A); Windows keeps them in place. These undo the rotation
// on the way in and out.
char16_t ToIbm943(char16_t unit) {
    switch (unit) {
        case 0x1A:
            return 0x1C;
        case 0x1C:
            return 0x7F;
        case 0x7F:
            return 0x1A;
        default:
            return unit;
    }
}
char16_t FromIbm943(char16_t unit) {
    switch (unit) {
        case 0x1C:
            return 0x1A;
        case 0x7F:
            return 0x1C;
        case 0x1A:
            return 0x7F;
        default:
            return unit;
    }
}
bool HasRotatedControl(std::u16string_view units) {
    return units.find_first_of(u"\x1A\x1C\x7F") != std::u16string_view::npos;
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

void detail::ConverterReturn::operator()(UConverter* converter) const {
    ucnv_reset(converter);
    pool.idle[static_cast<size_t>(charset)].push_back(converter);
}

StrictEncoder::StrictEncoder(TextEncoding charset)
    : charset_(charset),
      converter_(IsSingleByteLatin(charset) ? detail::ConverterPointer(nullptr, {charset})
                                            : Open(charset)) {}

bool StrictEncoder::encode(std::u16string_view units, std::string& out, bool last) {
    if (failed_) return false;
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
                out.resize(start + i);
                failed_ = true;
                return false;
            }
            out[start + i] = *byte;
        }
        return true;
    }
    if (charset_ == TextEncoding::ShiftJis && HasRotatedControl(units)) {
        mapped_.assign(units);
        for (char16_t& unit : mapped_) unit = ToIbm943(unit);
        units = mapped_;
    }
    if (const PrivateUseSwap* swap = SwapOf(charset_)) {
        mapped_.assign(units);
        for (char16_t& unit : mapped_) {
            // The swapped private-use code points have no code of their own.
            if (swap->fromPrivateUse.contains(unit)) {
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

StrictDecoder::StrictDecoder(TextEncoding charset) : charset_(charset), converter_(Open(charset)) {}

bool StrictDecoder::decode(std::string_view bytes, std::u16string& out, bool last) {
    if (failed_) return false;
    const size_t begin = out.size();
    if (!AppendExactUnits(converter_.get(), bytes, out, last).complete) {
        failed_ = true;
        return false;
    }
    if (charset_ == TextEncoding::ShiftJis)
        for (size_t i = begin; i < out.size(); ++i) out[i] = FromIbm943(out[i]);
    if (const PrivateUseSwap* swap = SwapOf(charset_)) {
        for (size_t i = begin; i < out.size(); ++i) {
            const auto swapped = swap->fromPrivateUse.find(out[i]);
            if (swapped != swap->fromPrivateUse.end()) out[i] = swapped->second;
        }
    }
    return true;
}

}  // namespace marvessa
