/*
 * Checks the conversion of Chinese text to pinyin: spelling styles, readings chosen by context,
 * surnames, tone changes and user dictionaries. Most tests call PinyinOfText on a short string and
 * compare the whole result. The last two feed a PinyinTransform piece by piece, call finish once
 * after the last piece, and require the same output whatever the cuts or the thread count.
 */
#include "chinese/PinyinConverter.h"
#include "common/Errors.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace marvessa {
namespace {

// Sets only the style; the remaining options, such as separator and annotate, keep their defaults.
// The default arguments let a row name just the parts it changes.
PinyinOptions Options(ToneStyle tone, SyllablePart part = SyllablePart::Full,
                      UmlautStyle umlaut = UmlautStyle::Umlaut) {
    PinyinOptions options;
    options.style = {tone, part, umlaut};
    return options;
}

struct StyleCase {
    PinyinOptions options;
    // Views of string literals, which outlive the table.
    std::u16string_view input, expected;
};

TEST(Pinyin, WritesEveryStyle) {
    using enum ToneStyle;
    using enum SyllablePart;
    // Text that is not Chinese passes through, and a space appears only where a letter or digit
    // touches a syllable: abc中文123 gives "abc zhōng wén 123", while 界! stays joined to its mark.
    const StyleCase cases[] = {
        {Options(Marks), u"中文", u"zhōng wén"},
        {Options(Numbers), u"中文", u"zhong1 wen2"},
        {Options(None), u"中文", u"zhong wen"},
        {Options(None, Initials), u"中文", u"zh w"},
        // Finals as the scheme lists them: y and w spellings undone.
        {Options(Marks, Finals), u"中文", u"ōng uén"},
        {Options(None, Finals), u"有鱼去", u"iou ü ü"},
        {Options(None, Initials), u"有鱼去", u"y y q"},
        {Options(Marks, Zhuyin), u"中文的女儿", u"ㄓㄨㄥ ㄨㄣˊ ˙ㄉㄜ ㄋㄩˇ ㄦˊ"},
        {Options(Marks, Zhuyin), u"知识光", u"ㄓ ˙ㄕ ㄍㄨㄤ"},
        {Options(Marks), u"绿女略", u"lǜ nǚ lüè"},
        {Options(Numbers, Full, UmlautStyle::V), u"绿女", u"lv4 nv3"},
        {Options(Numbers, Full, UmlautStyle::UColon), u"绿女", u"lu:4 nu:3"},
        {Options(None, Full, UmlautStyle::Umlaut), u"绿", u"lü"},
        {Options(Marks), u"好吗谁", u"hǎo ma shéi"},
        {Options(Marks), u"欧优", u"ōu yōu"},  // the mark goes on o in ou
        {Options(Marks), u"Hello, 世界! abc中文123", u"Hello, shì jiè! abc zhōng wén 123"},
        {Options(Marks), u"😀〇𠀀", u"😀líng hē"},  // outside the BMP too
    };
    for (const auto& [options, input, expected] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(PinyinOfText(input, options), expected);
    }
}

TEST(Pinyin, KnowsTheUsualReadingInContext) {
    // Each row holds a character with several readings that its neighbours decide. In 银行行长, 行 is
    // háng both times and 长 is zhǎng, not cháng.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"银行行长", u"yín háng háng zhǎng"},
        {u"王朝", u"wáng cháo"},
        {u"我试着重复", u"wǒ shì zhe chóng fù"},
        {u"孩子睡着了", u"hái zi shuì zháo le"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(PinyinOfText(input), expected);
    }
}

TEST(Pinyin, AnnotatesSeparatesAndListsEveryReading) {
    PinyinOptions options;
    options.annotate = true;
    EXPECT_EQ(PinyinOfText(u"中文 text，好！", options), u"中(zhōng)文(wén) text，好(hǎo)！");
    // Starting from fresh options keeps annotate from leaking into the separator checks.
    options = {};
    options.separator = u"-";
    EXPECT_EQ(PinyinOfText(u"中文", options), u"zhōng-wén");
    // An empty separator joins the syllables directly; it does not fall back to a space.
    options.separator = u"";
    EXPECT_EQ(PinyinOfText(u"中文", options), u"zhōngwén");
    options = {};
    options.heteronyms = true;
    // For a whole word the contextual reading comes first and the alternatives follow after
    // commas. Only that beginning and the presence of xíng are checked, so the order of the other
    // readings may change without failing here.
    std::u16string bank = PinyinOfText(u"银行", options);
    EXPECT_TRUE(bank.starts_with(u"yín háng,")) << EncodeUtf8(bank);
    EXPECT_NE(bank.find(u",xíng"), std::u16string::npos) << EncodeUtf8(bank);
    options.annotate = true;
    EXPECT_TRUE(PinyinOfText(u"行", options).starts_with(u"行(xíng,háng")) << EncodeUtf8(PinyinOfText(u"行", options));
}

TEST(Pinyin, ChangesTheTonesOfYiAndBuOnlyWhenAsked) {
    PinyinOptions options;
    // With toneChange off, 一 and 不 keep their own tones, yī and bù, whatever follows.
    EXPECT_EQ(PinyinOfText(u"一定不要", options), u"yī dìng bù yào");
    options.toneChange = true;
    // 一 turns to yí before the fourth tone of 定 and to yì before the first tone of 天; 不 turns to
    // bú only before a fourth tone, so 不好 stays bù. In 第一, 统一 and the counted 一二三 the tone of 一 is
    // unchanged.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"一定不要", u"yí dìng bú yào"},
        {u"一天不好", u"yì tiān bù hǎo"},
        {u"第一", u"dì yī"},
        {u"一二三", u"yī èr sān"},
        {u"统一", u"tǒng yī"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(PinyinOfText(input, options), expected);
    }
}

TEST(Pinyin, ReadsSurnamesInSurnameMode) {
    PinyinOptions options;
    options.surname = true;
    // A surname is recognized after a comma or 、 as well as at the start of the text: 曾 gives
    // zēng, not céng.
    EXPECT_EQ(PinyinOfText(u"单田芳，曾国藩、欧阳修", options),
              u"shàn tián fāng，zēng guó fān、ōu yáng xiū");
    // The same character without surname mode, showing that the option and not the dictionary
    // default makes it shàn.
    EXPECT_EQ(PinyinOfText(u"单", {}), u"dān");
    // Surnames read otherwise than the character alone (现代汉语词典).
    const std::pair<std::u16string_view, std::u16string_view> names[] = {
        {u"单雄信", u"shàn xióng xìn"}, {u"仇英", u"qiú yīng"},       {u"区志强", u"ōu zhì qiáng"},
        {u"查良镛", u"zhā liáng yōng"}, {u"朴正熙", u"piáo zhèng xī"}, {u"翟志刚", u"zhái zhì gāng"},
        {u"尉迟恭", u"yù chí gōng"},    {u"万俟卨", u"mò qí xiè"},
    };
    for (const auto& [name, expected] : names) {
        SCOPED_TRACE(EncodeUtf8(name));
        EXPECT_EQ(PinyinOfText(name, options), expected);
    }
}

TEST(Pinyin, UserDictionaryWinsAndRejectsMalformedLines) {
    const auto& dictionary = BuiltInReadingDictionary();
    PinyinOptions options;
    // One entry mixes a tone number with a tone mark, and a comment, a blank line and a CR LF
    // ending are all accepted. The entry 長樂 is in traditional characters yet must match 长乐 in the
    // text below.
    options.user = PinyinUserDictionary::Parse(u"# names\n行者 hang2 zhě\r\n\n長樂 chang2 le4\n", dictionary);
    EXPECT_EQ(PinyinOfText(u"行者长乐", options), u"háng zhě cháng lè");
    EXPECT_EQ(PinyinOfText(u"行者", {}), u"xíng zhě");
    // In turn: one syllable for two characters, a tone number out of range, and a syllable that
    // does not exist.
    for (std::u16string_view bad : {u"行者 hang2", u"行 hang9", u"行 xx1"}) {
        SCOPED_TRACE(EncodeUtf8(bad));
        EXPECT_THROW(PinyinUserDictionary::Parse(bad, dictionary), OperationError);
    }
}

TEST(Pinyin, AnySplitOfTheTextGivesTheWholeResult) {
    std::u16string text = u"他在银行工作。\r\n行长说：“我们试着重复一遍！”abc 𠀀中文\n";
    for (int i = 0; i < 700; ++i) text += u"长";  // a stretch longer than a held sentence
    text += u"好了。";
    PinyinOptions options;
    options.toneChange = true;
    // The undivided conversion is the reference for every round.
    const std::u16string whole = PinyinOfText(text, options);
    // A fixed seed makes a failing round repeat with the same cuts.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        PinyinTransform transform(BuiltInReadingDictionary(), options);
        std::u16string out;
        for (size_t pos = 0; pos < text.size();) {
            // Sizes run from 0 to 899 units, so empty pieces occur, and a cut may fall between CR
            // and LF or inside the surrogate pair of 𠀀.
            size_t piece = std::min<size_t>(text.size() - pos, random() % 900);
            transform.feed(std::u16string_view(text).substr(pos, piece), out);
            pos += piece;
        }
        // Text still held back for context is written only here, so the comparison has to come
        // after it.
        transform.finish(out);
        ASSERT_EQ(out, whole) << "round " << round;
    }
}

TEST(Pinyin, SeveralThreadsWriteWhatOneDoes) {
    // Sentences of every ending, a stretch with no sentence end (forced cuts
    // at soft breaks and at the limit) and characters beyond the basic plane,
    // over the size at which threads start.
    const std::u16string_view sentences[] = {
        u"他在银行工作。", u"行长说：“我们试着重复一遍！”", u"abc 𠀀中文\n", u"好了；", u"为什么？",
        u"一个不对…", u"孩子睡着了!", u"还书, 还有;", u"数一数?",
    };
    std::u16string text;
    std::mt19937 random(11);
    // Long enough that even a piece of the largest size used below, just under five times
    // kParallelFrom, leaves some text over.
    while (text.size() < 6 * PinyinTransform::kParallelFrom) {
        if (random() % 50 == 0) {
            // Commas fall at 0, 1500, 3000 and 4500, leaving runs of up to 1499 characters with no
            // break at all.
            for (int i = 0; i < 5000; ++i) text += i % 1500 == 0 ? u"，" : u"长";
        }
        text += sentences[random() % std::size(sentences)];
    }
    PinyinOptions options;
    options.toneChange = true;
    std::u16string whole;
    // One thread and a single feed give the reference output.
    PinyinTransform alone(BuiltInReadingDictionary(), options, 1);
    alone.feed(text, whole);
    alone.finish(whole);
    for (const unsigned threads : {2u, 3u, 4u}) {
        PinyinTransform transform(BuiltInReadingDictionary(), options, threads);
        std::u16string out;
        for (size_t pos = 0; pos < text.size();) {
            // Pieces fall on both sides of kParallelFrom, so one transform meets small and large
            // feeds in turn and has to keep the output in order across them.
            size_t piece = std::min<size_t>(text.size() - pos, random() % (5 * PinyinTransform::kParallelFrom));
            transform.feed(std::u16string_view(text).substr(pos, piece), out);
            pos += piece;
        }
        transform.finish(out);
        ASSERT_EQ(out, whole) << threads << " threads";
    }
}

}  // namespace
}  // namespace marvessa
