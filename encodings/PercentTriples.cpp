/*
 * Builds the table of percent escapes on the first call and hands out the same one afterwards. The
 * triples come from the shared writer, so both spell a byte alike.
 */
#include "encodings/PercentTriples.h"

#include "common/Hex.h"

#include <string>

namespace marvessa::encodings_detail {

const std::array<Units4, 256>& PercentTriples() {
    static const std::array<Units4, 256> triples = [] {
        std::array<Units4, 256> table{};
        std::u16string escape;
        for (int byte = 0; byte < 256; ++byte) {
            escape.clear();
            AppendPercentHex(static_cast<unsigned char>(byte), escape);
            table[byte] = {escape[0], escape[1], escape[2], u'\0'};
        }
        return table;
    }();
    return triples;
}

}  // namespace marvessa::encodings_detail
