/*
 * Embeds the reading data at compile time and hands it out as a view without the closing zero.
 */
#include "chinese/ReadingDictionary.h"

#include <iterator>

namespace marvessa {
namespace {

constexpr char16_t kReadingData[] =
#include "chinese/data/ReadingData.inc"
    ;

}  // namespace

std::u16string_view BuiltInReadingData() {
    return {kReadingData, std::size(kReadingData) - 1};
}

}  // namespace marvessa
