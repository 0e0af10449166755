// Checks the committed character data the way its generator does, so that a
// hand edit or a bad regeneration fails here too.
#include "chinese/FullPinyin.h"
#include "chinese/PinyinInitials.h"
#include "chinese/SimplifiedTraditional.h"
#include "common/Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace marvessa {
namespace {

// The range holds 0x9FA5 - 0x4E00 + 1 = 20902 characters. The dictionary and the initials table
// both cover it without gaps, so a character's place follows from its code.
constexpr char16_t kFirstEntry = 0x4E00;
constexpr char16_t kLastEntry = 0x9FA5;
constexpr size_t kEntryCount = kLastEntry - kFirstEntry + 1;

// Comparisons go through UTF-8 so that a failure prints readable characters instead of numbers.
std::string Utf8(std::u16string_view text) {
    return EncodeUtf8(text);
}
// The view points at the parameter, which is fine because the returned string holds its own bytes.
std::string Utf8(char16_t unit) {
    return EncodeUtf8(std::u16string_view(&unit, 1));
}

// Rows where a character of `table` stands, numbered from 1, for those that stand twice.
std::map<char16_t, std::vector<size_t>> RowsOfRepeated(std::u16string_view table) {
    std::map<char16_t, std::vector<size_t>> rows;
    for (size_t i = 0; i < table.size(); ++i) rows[table[i]].push_back(i + 1);
    std::erase_if(rows, [](const auto& entry) { return entry.second.size() < 2; });
    return rows;
}

size_t DistinctCount(std::u16string_view table) {
    return std::set<char16_t>(table.begin(), table.end()).size();
}

// ---------------------------------------------------------------------------
// Simplified and traditional tables

struct Row {
    // Counted from 1, so lookups subtract one.
    size_t row;
    char16_t jian;
    char16_t fan;
};

// The sizes are asserted first because the rows below index up to 2359, and a short table would be
// read past its end.
TEST(SimplifiedTraditionalTables, HoldTheirRowsAtTheirPlaces) {
    ASSERT_EQ(SimplifiedTable.size(), 2359u);
    ASSERT_EQ(TraditionalTable.size(), 2359u);
    const Row rows[] = {
        {1, u'锕', u'錒'},
        {2, u'皑', u'皚'},
        {5, u'爱', u'愛'},
        {188, u'冲', u'沖'},
        {189, u'冲', u'衝'},
        {369, u'发', u'發'},
        {516, u'国', u'國'},
        {1559, u'台', u'臺'},
        {2190, u'翱', u'翺'},
        {2191, u'并', u'並'},
        {2192, u'卜', u'蔔'},
        {2199, u'干', u'幹'},
        {2203, u'后', u'後'},
        {2211, u'么', u'麽'},
        {2233, u'云', u'雲'},
        {2238, u'于', u'於'},
        {2241, u'凋', u'雕'},
        {2359, u'齄', u'齇'},
        // The traditional characters that stand twice.
        {292, u'垫', u'墊'},
        {2251, u'埝', u'墊'},
        {511, u'滚', u'滾'},
        {2311, u'磙', u'滾'},
        {703, u'绛', u'絳'},
        {1582, u'绦', u'絳'},
        {712, u'侥', u'僥'},
        {2272, u'徼', u'僥'},
        {888, u'滥', u'濫'},
        {2286, u'漤', u'濫'},
        {1012, u'垄', u'壟'},
        {2248, u'垅', u'壟'},
        {1217, u'宁', u'寧'},
        {2289, u'甯', u'寧'},
        {1795, u'谑', u'謔'},
        {2267, u'嚯', u'謔'},
        // The characters in both tables.
        {302, u'叠', u'疊'},
        {2196, u'迭', u'叠'},
        {1138, u'麽', u'麼'},
        // The end of the pinyin-ordered run.
        {2189, u'鳟', u'鱒'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(Utf8(SimplifiedTable[row.row - 1]), Utf8(row.jian));
        EXPECT_EQ(Utf8(TraditionalTable[row.row - 1]), Utf8(row.fan));
    }
}

TEST(SimplifiedTraditionalTables, RepeatOnlyTheStatedCharacters) {
    // The counts follow from the repeats: 2359 rows less one for 冲 gives 2358, and less one for
    // each of the eight repeated traditional characters gives 2351.
    EXPECT_EQ(DistinctCount(SimplifiedTable), 2358u);
    EXPECT_EQ(DistinctCount(TraditionalTable), 2351u);
    using Rows = std::map<char16_t, std::vector<size_t>>;
    // Comparing whole maps pins the rows as well as the characters, so a new repeat, a lost one or
    // a moved row all fail.
    EXPECT_EQ(RowsOfRepeated(SimplifiedTable), (Rows{{u'冲', {188, 189}}}));
    EXPECT_EQ(RowsOfRepeated(TraditionalTable), (Rows{{u'墊', {292, 2251}},
                                                      {u'滾', {511, 2311}},
                                                      {u'絳', {703, 1582}},
                                                      {u'僥', {712, 2272}},
                                                      {u'濫', {888, 2286}},
                                                      {u'壟', {1012, 2248}},
                                                      {u'寧', {1217, 2289}},
                                                      {u'謔', {1795, 2267}}}));
    std::set<char16_t> inBoth;
    for (const char16_t unit : SimplifiedTable)
        if (TraditionalTable.find(unit) != std::u16string_view::npos) inBoth.insert(unit);
    // These two are simplified in one row and traditional in another. Looking up a result again
    // would therefore go too far: 迭 gives 叠 (row 2196), and 叠 gives 疊 (row 302).
    EXPECT_EQ(inBoth, (std::set<char16_t>{u'叠', u'麽'}));
}

// Characters that are the same in both scripts, such as 中, have no row. The upper bound is 0x9FFF,
// looser than the dictionary's last entry.
TEST(SimplifiedTraditionalTables, PairDistinctIdeographs) {
    for (size_t i = 0; i < SimplifiedTable.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NE(SimplifiedTable[i], TraditionalTable[i]);
        for (const char16_t unit : {SimplifiedTable[i], TraditionalTable[i]}) {
            EXPECT_GE(unit, 0x4E00);
            EXPECT_LE(unit, 0x9FFF);
        }
    }
    EXPECT_EQ(SimplifiedTable.find(u'中'), std::u16string_view::npos);
    EXPECT_EQ(TraditionalTable.find(u'中'), std::u16string_view::npos);
}

// ---------------------------------------------------------------------------
// Pinyin dictionary

// The readings field of each character's entry; for 竓 and 竕 the line that
// follows their empty field.
std::vector<std::u16string_view> ReadingsOfEntries() {
    // The result has one element per character in code order, so index k belongs to kFirstEntry +
    // k. The elements are views into the dictionary's text, not copies.
    const auto lines = PinyinDictionaryLines();
    std::vector<std::u16string_view> readings;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string_view line = lines[i];
        // A line without a bar is not an entry of its own; it has already been taken as the
        // readings of the line before it.
        if (line.find(u'|') == std::u16string_view::npos) continue;
        std::u16string_view field = line.substr(line.find(u'|') + 1);
        if (field.empty() && i + 1 < lines.size()) field = lines[i + 1];
        readings.push_back(field);
    }
    return readings;
}

// Accepts either the word none or a comma-separated list of distinct syllables in a to z. Two
// marks are allowed, each only straight after its letter: the colon in lu: and the caret in e^.
bool IsReadingsField(std::u16string_view field) {
    if (field == u"none") return true;
    std::vector<std::u16string_view> seen;
    size_t start = 0;
    while (true) {
        // Without a further comma find gives npos, which min turns into the end of the field, so
        // the last syllable needs no special treatment.
        const size_t end = std::min(field.find(u',', start), field.size());
        const std::u16string_view syllable = field.substr(start, end - start);
        // This also catches a trailing comma: for "yi," the second round starts at 3, the end of
        // the field, and finds nothing.
        if (syllable.empty()) return false;
        for (size_t i = 0; i < syllable.size(); ++i) {
            const char16_t unit = syllable[i];
            const bool mark = (unit == u':' && i > 0 && syllable[i - 1] == u'u') ||
                              (unit == u'^' && i > 0 && syllable[i - 1] == u'e');
            if (!mark && !(unit >= u'a' && unit <= u'z')) return false;
        }
        if (std::find(seen.begin(), seen.end(), syllable) != seen.end()) return false;
        seen.push_back(syllable);
        if (end == field.size()) return true;
        start = end + 1;
    }
}

TEST(PinyinDictionary, HoldsOneEntryPerCharacterInOrder) {
    const auto lines = PinyinDictionaryLines();
    // 20902 entries, two readings lines that stand apart from their characters, and one empty line
    // at the end make 20905.
    ASSERT_EQ(lines.size(), 20905u);
    EXPECT_EQ(Utf8(lines.front()), "一|yi");
    EXPECT_EQ(Utf8(lines.back()), "");

    char16_t expected = kFirstEntry;
    std::vector<std::string> withoutBar;
    // The bound leaves out the empty last line, which has no bar and would otherwise be collected
    // below.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::u16string_view line = lines[i];
        const size_t bar = line.find(u'|');
        if (bar == std::u16string_view::npos) {
            // The line is kept together with the one before it, so the final check shows which
            // character it belongs to. The first line has a bar, so i - 1 stays in range.
            withoutBar.push_back(Utf8(lines[i - 1]) + " " + Utf8(line));
            continue;
        }
        SCOPED_TRACE(Utf8(line));
        EXPECT_EQ(bar, 1u);
        EXPECT_EQ(line.front(), expected);
        // The next expectation is taken from the line itself and not from a running count, so one
        // missing entry gives one failure and not thousands.
        expected = static_cast<char16_t>(line.front() + 1);
        const std::u16string_view field = line.substr(2);
        // The field is empty for 竓 and 竕, whose readings stand on the next line.
        if (!field.empty()) {
            EXPECT_TRUE(IsReadingsField(field));
        }
    }
    // Ending one past the last character shows that the run was not cut short.
    EXPECT_EQ(expected, kLastEntry + 1);
    EXPECT_THAT(withoutBar, testing::ElementsAre("竓| qian,fen,zhi,yi,gong,sheng",
                                                 "竕| shi,fen,zhi,yi,gong,sheng"));
}

TEST(PinyinDictionary, HoldsTheTellingLines) {
    const auto lines = PinyinDictionaryLines();
    // The choice covers each form a field can take: one reading, several, none, and the marks u:
    // and e^. 國 and 国 each have an entry, so traditional text needs no conversion first.
    for (const std::u16string_view telling :
         {u"一|yi", u"丁|ding,zheng", u"丆|none", u"万|wan,mo", u"中|zhong", u"乐|le,yue",
          u"人|ren", u"吕|lu:", u"率|lu:,shuai,shuo", u"行|xing,hang,heng", u"诶|ei,ai,e^",
          u"龥|yue", u"國|guo", u"国|guo"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), telling), lines.end()) << Utf8(telling);
    }
    EXPECT_EQ(Utf8(lines[lines.size() - 2]), "龥|yue");
}

// ---------------------------------------------------------------------------
// Pinyin initials

TEST(PinyinInitialTable, HoldsLettersWithoutIUV) {
    // Three units per character, padded with spaces, allow a lookup by arithmetic alone.
    ASSERT_EQ(PinyinInitialTable.size(), 3 * kEntryCount);
    for (size_t k = 0; k < kEntryCount; ++k) {
        const std::u16string_view entry = PinyinInitialTable.substr(3 * k, 3);
        // When all three places hold letters, find gives npos and substr returns the whole entry.
        const std::u16string_view letters = entry.substr(0, entry.find(u' '));
        SCOPED_TRACE(Utf8(static_cast<char16_t>(kFirstEntry + k)));
        ASSERT_FALSE(letters.empty());
        // Nothing but padding may follow the first space.
        EXPECT_EQ(entry.find_first_not_of(u' ', letters.size()), std::u16string_view::npos);
        for (size_t i = 0; i < letters.size(); ++i) {
            const char16_t letter = letters[i];
            // No pinyin syllable is spelled with i, u or v at its start.
            EXPECT_TRUE(letter >= u'a' && letter <= u'z' && letter != u'i' && letter != u'u' &&
                        letter != u'v');
            // find gives the first place of the letter, which equals i only if it did not occur
            // earlier.
            EXPECT_EQ(letters.find(letter), i);  // no repeats
        }
    }
}

TEST(PinyinInitialTable, HoldsTheTellingEntries) {
    const std::pair<char16_t, std::u16string_view> entries[] = {
        {u'一', u"y  "}, {u'丁', u"dz "}, {u'中', u"z  "}, {u'国', u"g  "}, {u'人', u"r  "},
        {u'行', u"xh "}, {u'长', u"cz "}, {u'重', u"zc "}, {u'丆', u"n  "}, {u'龥', u"y  "},
    };
    // 丁 is U+4E01, one after the first entry, so its letters start at unit 3.
    for (const auto& [character, entry] : entries)
        EXPECT_EQ(Utf8(PinyinInitialTable.substr(3 * (character - kFirstEntry), 3)), Utf8(entry))
            << Utf8(character);
}

// Rebuilds each entry from the dictionary, so the two data sets can't drift apart. For 行, xing,
// hang and heng give x and h, the second h is dropped, and padding makes "xh ".
TEST(PinyinInitialTable, GivesTheDistinctFirstLettersOfTheDictionaryReadings) {
    const std::vector<std::u16string_view> readings = ReadingsOfEntries();
    ASSERT_EQ(readings.size(), kEntryCount);
    for (size_t k = 0; k < kEntryCount; ++k) {
        std::u16string letters;
        if (readings[k] != u"none") {
            for (size_t start = 0; start <= readings[k].size();) {
                const char16_t first = readings[k][start];
                if (first != u'i' && first != u'u' && first != u'v' &&
                    letters.find(first) == std::u16string::npos)
                    letters += first;
                const size_t comma = readings[k].find(u',', start);
                if (comma == std::u16string_view::npos) break;
                start = comma + 1;
            }
        }
        // A character without readings is filed under n, as 丆 is.
        if (letters.empty()) letters.push_back(u'n');
        // This pads short entries and also cuts long ones: the readings of 竓 begin with q, f, z,
        // y, g and s, and only qfz is kept.
        letters.resize(3, u' ');
        EXPECT_EQ(Utf8(PinyinInitialTable.substr(3 * k, 3)), Utf8(letters))
            << Utf8(static_cast<char16_t>(kFirstEntry + k)) << " " << Utf8(readings[k]);
    }
}

// ---------------------------------------------------------------------------
// Full pinyin: the index agrees with scanning every line for every unit.

char16_t FoldLatin(char16_t unit) {
    // Upper-case and lower-case ASCII letters lie 32 apart; other units, full-width letters
    // included, are left as they are.
    return unit >= u'a' && unit <= u'z' ? unit - 32 : unit;
}

// A slow reference for the index: it reads all lines, and each match overwrites the one before, so
// the last matching line decides. An empty result means that no line matched.
std::u16string ScanEntryText(char16_t unit, std::span<const std::u16string_view> lines) {
    std::u16string entry;
    for (const std::u16string_view line : lines) {
        if (line.empty() || FoldLatin(line.front()) != FoldLatin(unit)) continue;
        const size_t bar = line.find(u'|');
        // Without this, q would match the separate readings line of 竓, which begins with qian.
        if (bar == std::u16string_view::npos) continue;
        const std::u16string_view second = line.substr(bar + 1);
        // The text before the bar comes from the line and not from the input, and the readings end
        // at a second bar if there is one: x|y|z gives x(y).
        entry = std::u16string(line.substr(0, bar)) + u"(" +
                std::u16string(second.substr(0, second.find(u'|'))) + u")";
    }
    return entry;
}

TEST(FullPinyinIndex, AgreesWithAPlainScanForEveryUnit) {
    const auto lines = PinyinDictionaryLines();
    size_t converted = 0;
    // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end. Each unit scans all 20905 lines, well over a billion steps in total, so
    // the loop body should stay light.
    for (char32_t code = 0; code < 0x10000; ++code) {
        const char16_t unit = static_cast<char16_t>(code);
        const std::u16string expected = ScanEntryText(unit, lines);
        const std::u16string got = FullPinyinOfText(std::u16string_view(&unit, 1));
        // The failure names the code in hex, since the unit may be a control character or half of
        // a surrogate pair and not be readable.
        if (got != expected)
            ADD_FAILURE() << "U+" << std::hex << uint32_t{code} << ": " << Utf8(got);
        converted += !got.empty();
    }
    // 竓 and 竕 count too, because their empty fields still give 竓() and 竕().
    EXPECT_EQ(converted, kEntryCount);
}

}  // namespace
}  // namespace marvessa
