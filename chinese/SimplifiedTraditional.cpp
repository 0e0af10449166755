#include "chinese/SimplifiedTraditional.h"

#include <array>
#include <cstdint>

namespace marvessa {

constinit const std::u16string_view SimplifiedTable =
#include "chinese/data/SimplifiedTable.inc"
    ;
constinit const std::u16string_view TraditionalTable =
#include "chinese/data/TraditionalTable.inc"
    ;

namespace {

// The output unit of every UTF-16 unit, so that converting is one load per
// unit with no test of ranges.
struct UnitMap {
    UnitMap(std::u16string_view source, std::u16string_view target) {
        for (size_t unit = 0; unit < targetOf.size(); ++unit)
            targetOf[unit] = static_cast<char16_t>(unit);
        // Filled from the last row up, so the lowest row of a unit is the one kept.
        for (size_t row = source.size(); row-- > 0;) targetOf[source[row]] = target[row];
    }

    std::array<char16_t, 0x10000> targetOf;
};

const char16_t* UnitMapOf(ScriptDirection direction) {
    if (direction == ScriptDirection::ToTraditional) {
        static const UnitMap map(SimplifiedTable, TraditionalTable);
        return map.targetOf.data();
    }
    static const UnitMap map(TraditionalTable, SimplifiedTable);
    return map.targetOf.data();
}

}  // namespace

SimplifiedTraditionalTransform::SimplifiedTraditionalTransform(ScriptDirection direction)
    : targetOf_(UnitMapOf(direction)) {}

void SimplifiedTraditionalTransform::feed(std::u16string_view units, std::u16string& out) {
    const size_t start = out.size();
    out.resize(start + units.size());
    char16_t* to = out.data() + start;
    const char16_t* from = units.data();
    const char16_t* const targetOf = targetOf_;
    for (size_t i = 0; i < units.size(); ++i) to[i] = targetOf[from[i]];
}

std::u16string ToTraditional(std::u16string_view text) {
    SimplifiedTraditionalTransform transform(ScriptDirection::ToTraditional);
    return TransformWhole(transform, text);
}

std::u16string ToSimplified(std::u16string_view text) {
    SimplifiedTraditionalTransform transform(ScriptDirection::ToSimplified);
    return TransformWhole(transform, text);
}

}  // namespace marvessa
