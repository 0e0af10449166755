#pragma once

#include <memory>
#include <string>
#include <string_view>

struct UConverter;

namespace marvessa {

struct IcuConverterCloser {
    void operator()(UConverter* converter) const;
};
using IcuConverterPointer = std::unique_ptr<UConverter, IcuConverterCloser>;

// An ICU converter by its name that converts exactly or stops: no fallback
// mappings, and the stop callbacks both ways. Throws std::runtime_error when
// ICU has no such converter.
IcuConverterPointer OpenExactConverter(const char* name);

// Appends the text of the bytes, growing `out` as it needs. `last`: the bytes
// end the input; otherwise a sequence cut by the end of a piece waits in the
// converter for the next.
struct ExactConversion {
    // False when the converter stopped at bytes that form no character; what
    // came before them is appended.
    bool complete;
    // Where it stopped reading: just after the bad bytes when it failed.
    size_t bytesRead;
};
ExactConversion AppendExactUnits(UConverter* converter, std::string_view bytes, std::u16string& out,
                                 bool last);

// Appends the bytes of the units, growing `out` as it needs; false when the
// converter stopped at a character it has no code for (what came before it
// is appended). `last`: the units end the text; otherwise a high surrogate at
// the end waits in the converter for the next piece.
bool AppendExactBytes(UConverter* converter, std::u16string_view units, std::string& out, bool last);

}  // namespace marvessa
