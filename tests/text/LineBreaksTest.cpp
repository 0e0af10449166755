/*
 * Feeds each text to a LineBreakNormalizer in two pieces, cut at each possible place, so a break
 * split between the pieces must still count once.
 */
#include "text/LineBreaks.h"

#include <gtest/gtest.h>

namespace marvessa {
namespace {

std::u16string Fold(std::u16string_view text, size_t cut) {
    LineBreakNormalizer normalizer;
    std::u16string out, scratch;
    out.append(normalizer.apply(text.substr(0, cut), scratch));
    out.append(normalizer.apply(text.substr(cut), scratch));
    normalizer.finish(out);
    return out;
}

TEST(LineBreakNormalizer, FoldsCrLfThenLfCrThenLoneCrIntoLfWhereverTheTextIsCut) {
    // The results equal three passes in order: CR LF to LF, LF CR to LF, CR to LF. The last row
    // becomes CR LF LF CR, then CR LF LF, then three LF.
    const std::pair<std::u16string_view, std::u16string_view> rows[] = {
        {u"no breaks", u"no breaks"},
        {u"", u""},
        {u"a\r\nb", u"a\nb"},
        {u"a\rb\nc", u"a\nb\nc"},
        {u"a\r\n\rb", u"a\nb"},    // CR LF CR is one break
        {u"a\n\rb", u"a\nb"},      // LF CR is one break
        {u"a\n\r\nb", u"a\n\nb"},  // LF CR LF stays two
        {u"a\r\n\r\nb", u"a\n\nb"},
        {u"a\nb\r", u"a\nb\n"},
        {u"\r\na\n\rb\r", u"\na\nb\n"},
        {u"\r\r\n\n\r", u"\n\n\n"},
    };
    for (const auto& [text, expected] : rows)
        for (size_t cut = 0; cut <= text.size(); ++cut)
            EXPECT_EQ(Fold(text, cut), expected)
                << std::string(text.begin(), text.end()) << " cut at " << cut;
}

}  // namespace
}  // namespace marvessa
