/*
 * Turns one syllable of the reading model into text and appends it to the caller's string.
 * AppendSyllable picks the path: whole syllables and finals go through AppendLetters, which places
 * the tone and spells ü, initials go out bare, and Zhuyin takes its symbols from tables and
 * ignores the tone and umlaut styles. InitialOf and FinalOf cut the syllable for these paths.
 * Letters keep v for ü until they are written, so the tables are keyed by v.
 */
#include "chinese/PinyinStyle.h"

#include <array>
#include <string_view>

namespace marvessa {
namespace {

// The two-letter initials must come first, as InitialOf takes the first match: with z ahead of zh,
// "zhong" would split into z and "hong".
constexpr std::u16string_view kInitials[] = {u"zh", u"ch", u"sh", u"b", u"p", u"m", u"f",
                                             u"d",  u"t",  u"n",  u"l", u"g", u"k", u"h",
                                             u"j",  u"q",  u"x",  u"r", u"z", u"c", u"s"};

// The initial of a syllable as written; "" for y, w and syllables without one.
std::u16string_view InitialOf(std::u16string_view letters) {
    // m, n and ng alone (呣 嗯) are whole syllables, not initials.
    if (letters == u"m" || letters == u"n" || letters == u"ng" || letters == u"hm" ||
        letters == u"hng")
        return {};
    // The size test keeps an initial from using up the whole syllable, so a cut leaves a final of
    // at least one letter.
    for (std::u16string_view initial : kInitials)
        if (letters.starts_with(initial) && letters.size() > initial.size()) return initial;
    return {};
}

// The final as the scheme lists it: y/w spellings undone, ü after j q x
// restored, iu ui un kept as written after an initial.
std::u16string FinalOf(std::u16string_view letters) {
    std::u16string_view initial = InitialOf(letters);
    std::u16string rest(letters.substr(initial.size()));
    if (initial == u"j" || initial == u"q" || initial == u"x") {
        // Only a leading u is really ü here: "quan" gives "van" and "ju" gives "v", while "jiu"
        // starts with i and keeps "iu".
        if (!rest.empty() && rest[0] == u'u') rest[0] = u'v';
        return rest;
    }
    if (!initial.empty() || rest.empty()) return rest;
    struct Spelling {
        std::u16string_view written, final;
    };
    static constexpr Spelling kSpellings[] = {
        {u"yi", u"i"},       {u"ya", u"ia"},     {u"ye", u"ie"},     {u"yao", u"iao"},
        {u"you", u"iou"},    {u"yan", u"ian"},   {u"yin", u"in"},    {u"yang", u"iang"},
        {u"ying", u"ing"},   {u"yong", u"iong"}, {u"yu", u"v"},      {u"yue", u"ve"},
        {u"yuan", u"van"},   {u"yun", u"vn"},    {u"yo", u"io"},     {u"wu", u"u"},
        {u"wa", u"ua"},      {u"wo", u"uo"},     {u"wai", u"uai"},   {u"wei", u"uei"},
        {u"wan", u"uan"},    {u"wen", u"uen"},   {u"wang", u"uang"}, {u"weng", u"ueng"},
    };
    // Whole spellings are compared, so "you" cannot stop at "yo"; what is not listed, such as "er"
    // or "ng", is returned unchanged.
    for (const Spelling& s : kSpellings)
        if (rest == s.written) return std::u16string(s.final);
    return rest;
}

// Where the tone mark goes: a or e, else the o of ou, else the last vowel;
// m or n when the syllable has no vowel.
size_t MarkPosition(std::u16string_view letters) {
    size_t a = letters.find_first_of(u"ae\u00ea");
    if (a != std::u16string_view::npos) return a;
    size_t ou = letters.find(u"ou");
    if (ou != std::u16string_view::npos) return ou;
    // By now there is no a, e or ou, so the last vowel decides: "gui" marks the i, "liu" the u and
    // "zhong" the o.
    size_t last = letters.find_last_of(u"iouv");
    if (last != std::u16string_view::npos) return last;
    // "hng" gives 1, the n; letters with neither m nor n fall back to the first position.
    size_t nasal = letters.find_first_of(u"mn");
    return nasal == std::u16string_view::npos ? 0 : nasal;
}

// The letter with the tone mark, precomposed where Unicode has it.
void AppendMarked(char16_t letter, uint8_t tone, std::u16string& out) {
    // A 0 in marked says that the pair has no single character: m in tone 4, for instance, comes
    // out as m followed by U+0300.
    struct Marks {
        char16_t letter;
        std::array<char16_t, 4> marked;
    };
    static constexpr Marks kMarks[] = {
        {u'a', {u'ā', u'á', u'ǎ', u'à'}}, {u'e', {u'ē', u'é', u'ě', u'è'}},
        {u'i', {u'ī', u'í', u'ǐ', u'ì'}}, {u'o', {u'ō', u'ó', u'ǒ', u'ò'}},
        {u'u', {u'ū', u'ú', u'ǔ', u'ù'}}, {u'v', {u'ǖ', u'ǘ', u'ǚ', u'ǜ'}},
        {u'n', {0, u'ń', u'ň', u'ǹ'}},    {u'm', {0, u'ḿ', 0, 0}},
        {u'\u00ea', {0, u'ế', 0, u'ề'}},
    };
    static constexpr char16_t kCombining[] = {u'\u0304', u'\u0301', u'\u030c', u'\u0300'};
    for (const Marks& m : kMarks) {
        if (m.letter != letter) continue;
        // The tone must be 1 to 4 here, which AppendLetters ensures; the neutral 5 would index
        // past the end of both arrays.
        if (char16_t c = m.marked[tone - 1]) {
            out += c;
            return;
        }
        break;
    }
    out += letter == u'v' ? u'ü' : letter;
    out += kCombining[tone - 1];
}

void AppendLetters(std::u16string_view letters, uint8_t tone, const PinyinStyle& style,
                   std::u16string& out) {
    // In the Marks style a neutral tone gets neither mark nor digit; markAt is then npos, which no
    // index reaches.
    bool marks = style.tone == ToneStyle::Marks && tone >= 1 && tone <= 4;
    size_t markAt = marks ? MarkPosition(letters) : std::u16string_view::npos;
    for (size_t i = 0; i < letters.size(); ++i) {
        char16_t c = letters[i];
        if (i == markAt) {
            AppendMarked(c, tone, out);
        } else if (c == u'v') {
            // With marks, ü is written even where the tone sits on another letter: "lve" in tone 4
            // gives "lüè". The umlaut style counts only for the other tone styles.
            if (style.tone == ToneStyle::Marks || style.umlaut == UmlautStyle::Umlaut)
                out += u'ü';
            else if (style.umlaut == UmlautStyle::V)
                out += u'v';
            else
                out += u"u:";
        } else {
            out += c;
        }
    }
    if (style.tone == ToneStyle::Numbers) out += static_cast<char16_t>(u'0' + tone);
}

// Zhuyin (注音符号) of a syllable: the initial's symbol, the final's symbols
// and the tone mark, the neutral tone's dot in front.
void AppendZhuyin(const Syllable& syllable, std::u16string& out) {
    struct Symbol {
        std::u16string_view pinyin, zhuyin;
    };
    static constexpr Symbol kInitialSymbols[] = {
        {u"b", u"ㄅ"}, {u"p", u"ㄆ"}, {u"m", u"ㄇ"}, {u"f", u"ㄈ"}, {u"d", u"ㄉ"}, {u"t", u"ㄊ"},
        {u"n", u"ㄋ"}, {u"l", u"ㄌ"}, {u"g", u"ㄍ"}, {u"k", u"ㄎ"}, {u"h", u"ㄏ"}, {u"j", u"ㄐ"},
        {u"q", u"ㄑ"}, {u"x", u"ㄒ"}, {u"zh", u"ㄓ"}, {u"ch", u"ㄔ"}, {u"sh", u"ㄕ"}, {u"r", u"ㄖ"},
        {u"z", u"ㄗ"}, {u"c", u"ㄘ"}, {u"s", u"ㄙ"},
    };
    // FinalOf leaves "iu", "ui" and "un" after an initial but yields "iou", "uei" and "uen"
    // without one, so both forms are listed: "liu" and "you" end in the same symbols.
    static constexpr Symbol kFinalSymbols[] = {
        {u"a", u"ㄚ"},     {u"o", u"ㄛ"},     {u"e", u"ㄜ"},     {u"\u00ea", u"ㄝ"},
        {u"ai", u"ㄞ"},    {u"ei", u"ㄟ"},    {u"ao", u"ㄠ"},    {u"ou", u"ㄡ"},
        {u"an", u"ㄢ"},    {u"en", u"ㄣ"},    {u"ang", u"ㄤ"},   {u"eng", u"ㄥ"},
        {u"er", u"ㄦ"},    {u"i", u"ㄧ"},     {u"u", u"ㄨ"},     {u"v", u"ㄩ"},
        {u"ia", u"ㄧㄚ"},  {u"io", u"ㄧㄛ"},  {u"ie", u"ㄧㄝ"},  {u"iai", u"ㄧㄞ"},
        {u"iao", u"ㄧㄠ"}, {u"iu", u"ㄧㄡ"},  {u"iou", u"ㄧㄡ"}, {u"ian", u"ㄧㄢ"},
        {u"in", u"ㄧㄣ"},  {u"iang", u"ㄧㄤ"}, {u"ing", u"ㄧㄥ"}, {u"iong", u"ㄩㄥ"},
        {u"ua", u"ㄨㄚ"},  {u"uo", u"ㄨㄛ"},  {u"uai", u"ㄨㄞ"}, {u"ui", u"ㄨㄟ"},
        {u"uei", u"ㄨㄟ"}, {u"uan", u"ㄨㄢ"}, {u"un", u"ㄨㄣ"},  {u"uen", u"ㄨㄣ"},
        {u"uang", u"ㄨㄤ"}, {u"ong", u"ㄨㄥ"}, {u"ueng", u"ㄨㄥ"}, {u"ve", u"ㄩㄝ"},
        {u"van", u"ㄩㄢ"}, {u"vn", u"ㄩㄣ"},  {u"m", u"ㄇ"},     {u"n", u"ㄋ"},
        {u"ng", u"ㄫ"},    {u"hm", u"ㄏㄇ"},  {u"hng", u"ㄏㄫ"},
    };
    static constexpr char16_t kToneMarks[] = {0, 0, u'ˊ', u'ˇ', u'ˋ', u'˙'};
    std::u16string_view letters = syllable.letters;
    if (syllable.tone == 5) out += kToneMarks[5];
    std::u16string_view initial = InitialOf(letters);
    // An empty initial equals no entry, so "an" goes straight on to its final.
    for (const Symbol& s : kInitialSymbols)
        if (s.pinyin == initial) out += s.zhuyin;
    std::u16string final = FinalOf(letters);
    // zhi chi shi ri zi ci si: the initial alone.
    bool apical = final == u"i" && (initial == u"zh" || initial == u"ch" || initial == u"sh" ||
                                    initial == u"r" || initial == u"z" || initial == u"c" ||
                                    initial == u"s");
    // "zhi" is ㄓ by itself, while "ji" keeps its final and gives ㄐㄧ.
    if (!apical) {
        bool found = false;
        for (const Symbol& s : kFinalSymbols) {
            if (s.pinyin == final) {
                out += s.zhuyin;
                found = true;
                break;
            }
        }
        // A final without symbols is written in its letters rather than dropped.
        if (!found) out += final;
    }
    // The first tone stays unmarked, and the neutral dot was already written in front.
    if (syllable.tone >= 2 && syllable.tone <= 4) out += kToneMarks[syllable.tone];
}

}  // namespace

void AppendSyllable(const Syllable& syllable, const PinyinStyle& style, std::u16string& out) {
    switch (style.part) {
    case SyllablePart::Full:
        AppendLetters(syllable.letters, syllable.tone, style, out);
        break;
    case SyllablePart::Initials: {
        // As initials, y and w are written: what a list of initials is for.
        std::u16string_view initial = InitialOf(syllable.letters);
        // InitialOf reports nothing for y and w, so the first letter is taken here: "yu" gives y,
        // while "er" has neither and appends nothing.
        if (initial.empty() && (syllable.letters.starts_with(u'y') || syllable.letters.starts_with(u'w')))
            initial = std::u16string_view(syllable.letters).substr(0, 1);
        out += initial;
        break;
    }
    case SyllablePart::Finals:
        // The final is cut before the tone is placed, so the mark's position is found within it:
        // "yue" in tone 4 becomes "ve" and then "üè".
        AppendLetters(FinalOf(syllable.letters), syllable.tone, style, out);
        break;
    case SyllablePart::Zhuyin:
        AppendZhuyin(syllable, out);
        break;
    }
}

}  // namespace marvessa
