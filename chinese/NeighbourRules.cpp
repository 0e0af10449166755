// Polyphones read by their neighbours: verbs whose reading follows the
// complement or particle after them (中了, 种满, 重说), and measure words
// after a numeral (两行字, 一场大雨). Readings as the 现代汉语词典 gives them.
#include "chinese/PinyinSegmenter.h"

#include <string_view>

namespace marvessa {
namespace {

bool OneOf(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

constexpr std::u32string_view kNumerals = U"〇零一二三四五六七八九十百千万两几每第";
// Who or what can win, hit or be picked: 他中了, 猜中了.
constexpr std::u32string_view kBeforeStruck = U"我你他她它们谁也都就又没才猜打射考选命抽押说看";
// What 一行 counts as lines; 一行人, 代表团一行 are a party (yīxíng).
constexpr std::u32string_view kLines = U"字诗句文词话代码数白树泪空";
// Demonstratives and numerals before 种 the measure word: 这种, 一种.
constexpr std::u32string_view kBeforeKind = U"这那哪各某每此该本同多少〇零一二三四五六七八九十百千万两几";
// Results and particles after 种 the verb: 种满了, 种上, 种了, 今年种的.
constexpr std::u32string_view kAfterSowing = U"了满上下着在过好完出活死的得";
// Modal verbs and adverbs before 种 the verb: 可以种, 想种.
constexpr std::u32string_view kBeforeSowing = U"以要会想去来能没不爱";
// What someone is given to (hào): 好哭, 好闹; 只好哭, 最好哭: had better.
constexpr std::u32string_view kGivenTo = U"哭闹";
constexpr std::u32string_view kBeforeBetter = U"只最就正刚还很真太挺多也";
// What is carried on the back after 背着 and 背起: 背着孩子, 背起包; 背着手, 背着人: behind.
constexpr std::u32string_view kCarried = U"孩包书行东箱袋筐柴米娃";
// Verbs done again after 重: 重说, 重画 (but 很重, 太重: heavy).
constexpr std::u32string_view kDoneAgain = U"说写做来画买装拍考打填算读唱抄选编排修办";
constexpr std::u32string_view kBeforeHeavy = U"很太好真挺更最多不";
// What 调 turns up, down or to: 调小, 调成静音, 调一下.
constexpr std::u32string_view kAfterTuning = U"小大高低成好一";
// What 一场 lasts through (cháng) rather than a show or match (chǎng).
constexpr std::u32string_view kWeathered = U"雨雪病风";
// Offices before 大夫 the official (dàfū): 卫国大夫, 谏议大夫, 上大夫; else the doctor.
constexpr std::u32string_view kBeforeOfficial = U"国部议功禄史卿士臣上下屈封";
// Words of the classical language that stand alone in a run: 以吾从大夫之后, 事其大夫之贤者.
constexpr std::u32string_view kClassical = U"之曰乎矣焉哉吾兮於其";
// Whom and what 教 teaches: 教孩子, 教大家, 教学生, 教英语, 教画画.
constexpr std::u32string_view kLearners = U"孩学大别小朋英数语物音体美课画唱写做读";
// Degree and drying before 干 the adjective: 太干了, 晒干.
constexpr std::u32string_view kBeforeDry = U"很太真挺晒烘吹风阴烤";
// After 卷 the verb or the curl: 卷起, 卷成; 是卷的, 很卷的; 第一卷的, 逻辑卷的: a volume.
constexpr std::u32string_view kAfterRolled = U"起着了成住";
constexpr std::u32string_view kBeforeCurly = U"是很太挺都也有";
constexpr std::u32string_view kPronouns = U"我你他她它们咱谁";

}  // namespace

void PinyinSegmenter::applyNeighbourRules(std::u32string_view run,
                                          std::vector<CharacterReading>& out) const {
    const size_t n = run.size();
    // The token of each character: where it starts and ends.
    tokenStart_.resize(n);
    tokenEnd_.resize(n);
    size_t begin = 0;
    for (uint32_t end : tokenLength_) {
        for (size_t k = begin; k < end; ++k) {
            tokenStart_[k] = static_cast<uint32_t>(begin);
            tokenEnd_[k] = end;
        }
        begin = end;
    }
    auto set = [&](size_t at, std::u16string_view letters, uint8_t tone) { setReading(out, at, letters, tone); };
    auto at = [&](size_t i) { return i < n ? folded_[i] : char32_t{0}; };
    auto alone = [&](size_t i) { return tokenEnd_[i] == tokenStart_[i] + 1; };
    // The end of the run or a question particle after it.
    auto endsAt = [&](size_t i) { return i >= n || OneOf(U"吗吧呢啊", folded_[i]); };
    auto classical = [&] {
        for (size_t k = 0; k < n; ++k)
            if (alone(k) && OneOf(kClassical, folded_[k])) return true;
        return false;
    };

    for (size_t i = 0; i < n; ++i) {
        const char32_t c = folded_[i];
        const char32_t before = i > 0 ? folded_[i - 1] : 0;
        const char32_t after = at(i + 1);
        if (c == U'中') {
            // 中了 and 中过 as a token of their own: 其中了, 集中了 are other words.
            // 了 and 过 the particles: 你们中了解情况的人 is among you.
            const bool struck = tokenStart_[i] == i && tokenEnd_[i] <= i + 2 && OneOf(U"了过", after) &&
                                (tokenEnd_[i] == i + 2 || alone(i + 1)) &&
                                (i == 0 || OneOf(kBeforeStruck, before));
            if (struck) set(i, u"zhong", 4);
        } else if (c == U'行' && i > 0 && tokenEnd_[i] == i + 1 && OneOf(kNumerals, before)) {
            bool counted = true;
            for (size_t k = tokenStart_[i]; k < i; ++k) counted = counted && OneOf(kNumerals, folded_[k]);
            if (tokenStart_[i] + 1 == i && before == U'五') counted = OneOf(kLines, after);  // the five phases
            if (counted && before == U'一' && (i < 2 || !OneOf(kNumerals, folded_[i - 2])))
                counted = OneOf(kLines, after);
            else if (counted)
                counted = after != U'人';
            if (counted) set(i, u"hang", 2);
        } else if (c == U'种' && alone(i) && (i == 0 || !OneOf(kBeforeKind, before)) &&
                   ((OneOf(kAfterSowing, after) && (alone(i + 1) || at(i + 2) == U'了')) ||
                    (i > 0 && OneOf(kBeforeSowing, before)))) {
            set(i, u"zhong", 4);
        } else if (c == U'好' && alone(i) && OneOf(kGivenTo, after) && alone(i + 1) &&
                   !OneOf(kBeforeBetter, before)) {
            set(i, u"hao", 4);
        } else if (c == U'横' && alone(i) && OneOf(U"很太真挺", before) &&
                   (endsAt(i + 1) || OneOf(U"了的", after))) {
            set(i, u"heng", 4);  // 说话很横: rude
        } else if (c == U'卷' && alone(i) && i > 0 &&
                   ((OneOf(kAfterRolled, after) && !OneOf(kBeforeKind, before)) ||
                    (after == U'的' && OneOf(kBeforeCurly, before)))) {
            set(i, u"juan", 3);
        } else if (c == U'背' && tokenStart_[i] == i && tokenEnd_[i] <= i + 2 && OneOf(U"着起", after) &&
                   OneOf(kCarried, at(i + 2))) {
            set(i, u"bei", 1);
        } else if (c == U'重' && alone(i) && OneOf(kDoneAgain, after) && !OneOf(kBeforeHeavy, before)) {
            set(i, u"chong", 2);
        } else if (c == U'调' && alone(i) && OneOf(kAfterTuning, after)) {
            set(i, u"tiao", 2);
        } else if (c == U'场' && i > 0 && tokenEnd_[i] == i + 1 && OneOf(kNumerals, before)) {
            const char32_t then = after == U'大' || after == U'暴' ? at(i + 2) : after;
            if (OneOf(kWeathered, then)) set(i, u"chang", 2);
        } else if (c == U'大' && tokenStart_[i] == i && tokenEnd_[i] == i + 2 && after == U'夫' &&
                   ((i > 0 && OneOf(kBeforeOfficial, before)) || classical())) {
            set(i, u"da", 4);
            set(i + 1, u"fu", 1);
        } else if (c == U'教' && alone(i) && OneOf(kLearners, after)) {
            set(i, u"jiao", 1);
        } else if (c == U'干' && tokenStart_[i] == i) {
            // 衣服干了: a thing gone dry; 我们干了, 活干了: done.
            const bool dried = OneOf(kBeforeDry, before) ||
                               (after == U'了' && endsAt(i + 2) && i >= 2 && tokenEnd_[i - 1] == i &&
                                tokenStart_[i - 1] + 2 <= i && !OneOf(kPronouns, before) &&
                                before != U'家');
            if (dried && (alone(i) || (tokenEnd_[i] == i + 2 && after == U'了'))) set(i, u"gan", 1);
        }
    }
}

}  // namespace marvessa
