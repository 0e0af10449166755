#include "text/LineBreaks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marvessa {
namespace {

// Where the first CR is, or the size when there is none.
size_t FindCr(std::u16string_view units) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    for (; i + 8 <= units.size(); i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units.data() + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, cr)))
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    for (; i < units.size(); ++i)
        if (units[i] == u'\r') return i;
    return units.size();
}

}  // namespace

std::u16string_view LineBreakNormalizer::apply(std::u16string_view units,
                                               std::u16string& scratch) {
    if (units.empty()) return units;
    // The three passes only ever change a CR and what touches it, so a piece
    // without one passes as it is.
    if (!pendingCr_ && FindCr(units) == units.size()) {
        afterLf_ = units.back() == u'\n';
        return units;
    }
    scratch.resize(units.size() + 1);
    char16_t* const begin = scratch.data();
    char16_t* to = begin;
    for (const char16_t unit : units) {
        if (pendingCr_) {
            pendingCr_ = false;
            if (unit == u'\n') {  // CR LF
                *to++ = u'\n';
                afterLf_ = true;
                continue;
            }
            // A CR after an LF belongs to it (LF CR); any other turns into LF.
            if (!afterLf_) *to++ = u'\n';
            afterLf_ = false;
        }
        if (unit == u'\r') {
            pendingCr_ = true;
        } else {
            *to++ = unit;
            afterLf_ = unit == u'\n';
        }
    }
    scratch.resize(static_cast<size_t>(to - begin));
    return scratch;
}

void LineBreakNormalizer::finish(std::u16string& out) {
    if (pendingCr_ && !afterLf_) out += u'\n';
    pendingCr_ = afterLf_ = false;
}

}  // namespace marvessa
