/*
 * Chooses one reading for each character of a run. read takes a surname off the front if asked,
 * then finds the cheapest split of the rest into single characters, dictionary words and user
 * words, and gives each token its readings. Rules for particular characters correct these, and a
 * context model, if the dictionary has one, decides what is still open. folded_ and tokenLength_
 * carry the folded text and the split from read to the later passes, which index them from the
 * first character after the surname, so the passes must run in this order.
 */
#include "chinese/PinyinSegmenter.h"

#include "common/Errors.h"
#include "common/Surrogates.h"

#include <algorithm>
#include <string>

namespace marvessa {
namespace {

// Costs are in half bits: a token of weight w (2·log2 of its frequency) costs
// kBaseCost - w, so the cheapest path is the most probable split.
constexpr int32_t kBaseCost = 64;
// A user's word beats any split of the built-in dictionary.
constexpr int32_t kUserWordCost = -100000;
// A context model's choice below this probability is a close call.
constexpr float kSureProbability = 0.8f;

struct SurnameReading {
    std::u32string_view surname;
    std::u16string_view readings;  // tone-number syllables, space separated
};

// Surnames whose reading differs from the character's common one, and the
// compound surnames (现代汉语词典).
constexpr SurnameReading kSurnames[] = {
    {U"万俟", u"mo4 qi2"},     {U"尉迟", u"yu4 chi2"},   {U"单于", u"chan2 yu2"},
    {U"长孙", u"zhang3 sun1"}, {U"澹台", u"tan2 tai2"},  {U"令狐", u"ling2 hu2"},
    {U"皇甫", u"huang2 fu3"},  {U"欧阳", u"ou1 yang2"},  {U"司马", u"si1 ma3"},
    {U"诸葛", u"zhu1 ge3"},    {U"上官", u"shang4 guan1"}, {U"东方", u"dong1 fang1"},
    {U"夏侯", u"xia4 hou2"},   {U"宇文", u"yu3 wen2"},   {U"公孙", u"gong1 sun1"},
    {U"慕容", u"mu4 rong2"},   {U"淳于", u"chun2 yu2"},  {U"钟离", u"zhong1 li2"},
    {U"轩辕", u"xuan1 yuan2"}, {U"司徒", u"si1 tu2"},    {U"呼延", u"hu1 yan2"},
    {U"乐正", u"yue4 zheng4"}, {U"单", u"shan4"},        {U"曾", u"zeng1"},
    {U"解", u"xie4"},          {U"仇", u"qiu2"},         {U"朴", u"piao2"},
    {U"区", u"ou1"},           {U"查", u"zha1"},         {U"翟", u"zhai2"},
    {U"乐", u"yue4"},          {U"覃", u"qin2"},         {U"盖", u"ge3"},
    {U"缪", u"miao4"},         {U"尉", u"wei4"},         {U"任", u"ren2"},
    {U"华", u"hua4"},          {U"纪", u"ji3"},          {U"种", u"chong2"},
    {U"秘", u"bi4"},           {U"员", u"yun4"},         {U"燕", u"yan1"},
    {U"卜", u"bu3"},           {U"繁", u"po2"},          {U"宓", u"fu2"},
    {U"褚", u"chu3"},          {U"隗", u"wei3"},         {U"召", u"shao4"},
    {U"折", u"she2"},          {U"阚", u"kan4"},         {U"黑", u"he4"},
    {U"过", u"guo1"},          {U"句", u"gou1"},         {U"柏", u"bai3"},
    {U"祭", u"zhai4"},         {U"冼", u"xian3"},        {U"洗", u"xian3"},
    {U"长", u"chang2"},        {U"重", u"chong2"},       {U"沈", u"shen3"},
    {U"叶", u"ye4"},           {U"贾", u"jia3"},         {U"薄", u"bo2"},
    {U"都", u"du1"},           {U"郇", u"huan2"},        {U"车", u"che1"},
    {U"曲", u"qu1"},           {U"朝", u"chao2"},        {U"和", u"he2"},
    {U"盛", u"sheng4"},        {U"应", u"ying1"},        {U"宁", u"ning4"},
    {U"莘", u"shen1"},         {U"牟", u"mou2"},         {U"蔚", u"yu4"},
    {U"费", u"fei4"},          {U"那", u"na1"},          {U"能", u"nai4"},
    {U"石", u"shi2"},          {U"藏", u"zang4"},        {U"大", u"da4"},
};

// The token is the length characters before end, so end must be at least length. 慢慢 passes as a
// pair, 高高兴兴 as AABB and 研究研究 as ABAB; other lengths never do.
bool IsReduplicated(std::u32string_view run, size_t end, uint32_t length) {
    if (length == 2) return run[end - 2] == run[end - 1];
    if (length == 4)  // AABB or ABAB
        return (run[end - 4] == run[end - 3] && run[end - 2] == run[end - 1]) ||
               (run[end - 4] == run[end - 2] && run[end - 3] == run[end - 1]);
    return false;
}

}  // namespace

std::shared_ptr<const PinyinUserDictionary> PinyinUserDictionary::Parse(std::u16string_view text,
                                                            const ReadingDictionary& syllables) {
    auto dictionary = std::make_shared<PinyinUserDictionary>();
    size_t lineNumber = 0;
    // The bound includes text.size(), so text after the last line feed is read too. A final line
    // feed just yields one more empty line, which is skipped.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = std::min(text.find(u'\n', pos), text.size());
        std::u16string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines are counted as well, so the number in an error is the one an
        // editor shows.
        ++lineNumber;
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        // Fields split at spaces and tabs.
        std::vector<std::u16string_view> fields;
        for (size_t i = 0; i < line.size();) {
            while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
            size_t j = i;
            while (j < line.size() && line[j] != u' ' && line[j] != u'\t') ++j;
            if (j > i) fields.push_back(line.substr(i, j - i));
            i = j;
        }
        if (fields.empty() || fields[0].starts_with(u"#")) continue;
        // Always throws, so the first bad line discards the whole dictionary, and the code after a
        // call can rely on the test before it.
        auto fail = [&](std::u16string_view why) {
            std::u16string number;
            // Takes digits from the right and puts each in front: 12 gives "2", then "12".
            for (size_t n = lineNumber; n; n /= 10) number.insert(number.begin(), u'0' + n % 10);
            throw OperationError(u"User dictionary, line " + number + u": " + std::u16string(why));
        };
        std::u32string word;
        // Counted by code point, so a character outside the BMP needs one reading, not two. 重庆
        // needs exactly two fields after it.
        for (size_t i = 0; i < fields[0].size();) word += NextCodePoint(fields[0], i);
        if (fields.size() - 1 != word.size())
            fail(u"give one reading for each character of the word");
        std::vector<SyllableId> readings;
        for (size_t i = 1; i < fields.size(); ++i) {
            SyllableId id;
            if (!syllables.parseSyllable(fields[i], id))
                fail(u"\"" + std::u16string(fields[i]) + u"\" is not a known pinyin syllable");
            readings.push_back(id);
        }
        // read looks words up in folded text, so keys are folded the same way. Two words that fold
        // alike share an entry, and the later line wins.
        std::u32string key;
        for (char32_t c : word) key += syllables.foldOf(c);
        // Bounds the prefix lengths that read has to try at each position.
        dictionary->longest_ = std::max(dictionary->longest_, key.size());
        dictionary->words_[key] = std::move(readings);
    }
    return dictionary;
}

const std::vector<SyllableId>* PinyinUserDictionary::find(std::u32string_view word) const {
    auto it = words_.find(word);
    return it == words_.end() ? nullptr : &it->second;
}

void PinyinSegmenter::read(std::u32string_view run, bool asName,
                           std::vector<CharacterReading>& out, std::vector<RankedReadings>* ranking) {
    size_t base = out.size();
    // The surname's readings go straight into out and no later pass touches them. start counts
    // both its characters and its readings.
    size_t start = asName ? readSurname(run, out) : 0;
    std::u32string_view rest = run.substr(start);
    size_t n = rest.size();
    folded_.resize(n);
    for (size_t i = 0; i < n; ++i) folded_[i] = dictionary_.foldOf(rest[i]);

    // steps_[i] holds the cheapest way to cover the first i characters and the last token of that
    // way. Everything but the start begins as unreached.
    steps_.assign(n + 1, Step{});
    for (size_t i = 1; i <= n; ++i) steps_[i].cost = INT32_MAX;
    for (size_t i = 0; i < n; ++i) {
        int32_t here = steps_[i].cost;
        if (here == INT32_MAX) continue;
        // Source 0 is a single character, 1 a dictionary word and 2 a user's word; digits matters
        // only for 1. A word of weight 30 costs 34, while two characters of weights 20 and 24 cost
        // 44 + 40 = 84, so the word wins.
        auto offer = [&](size_t length, int32_t cost, int32_t source, std::u16string_view digits) {
            Step& next = steps_[i + length];
            // Ties go to the longer token: fewer, longer words read better.
            if (here + cost < next.cost || (here + cost == next.cost && length > next.length)) {
                next = {here + cost, static_cast<uint32_t>(length), source, digits};
            }
        };
        uint32_t weight = dictionary_.weightOf(rest[i]);
        if (weight == 0) weight = dictionary_.weightOf(folded_[i]);
        // Offered at every position, so each next position can be reached and a path to the end
        // always exists.
        offer(1, kBaseCost - static_cast<int32_t>(weight), 0, {});
        std::u32string_view tail = std::u32string_view(folded_).substr(i);
        dictionary_.wordsStarting(tail, [&](const WordMatch& match) {
            offer(match.length, kBaseCost - static_cast<int32_t>(match.weight), 1,
                  match.readingDigits);
        });
        if (user_) {
            // Costs add up, so two user words that together cover a stretch (-200000) win over one
            // longer user word (-100000).
            for (size_t length = 1; length <= user_->longest() && length <= tail.size(); ++length)
                if (user_->find(tail.substr(0, length))) offer(length, kUserWordCost, 2, {});
        }
    }

    // Walk back along the best path, then read forwards.
    tokenLength_.clear();
    // Stores where each token ends, not its length: a split into 2, 1 and 2 characters pushes 5,
    // 3, 2, which the reversal turns into 2, 3, 5.
    for (size_t end = n; end > 0; end -= steps_[end].length) tokenLength_.push_back(static_cast<uint32_t>(end));
    std::reverse(tokenLength_.begin(), tokenLength_.end());
    size_t begin = 0;
    for (uint32_t end : tokenLength_) {
        const Step& step = steps_[end];
        uint32_t length = end - static_cast<uint32_t>(begin);
        if (step.source == 1) {
            for (uint32_t k = 0; k < length; ++k)
                out.push_back({dictionary_.wordReading(folded_[begin + k], step.digits[k]), false});
        } else if (step.source == 2) {
            // Never null: this source was recorded only after the same lookup had succeeded.
            const auto* readings =
                user_->find(std::u32string_view(folded_).substr(begin, length));
            for (SyllableId id : *readings) out.push_back({id, false});
        } else {
            auto readings = dictionary_.readingsOf(rest[begin]);
            if (readings.empty()) readings = dictionary_.readingsOf(folded_[begin]);
            // A character alone takes its first listed reading, and having several makes it a
            // close call, which leaves it to the model. Id 0 stands in where there is none, so out
            // keeps one entry per character.
            out.push_back({readings.empty() ? SyllableId{0} : readings[0], readings.size() > 1});
        }
        begin = end;
    }
    // Works on a copy without the surname, so that its indices match those of rest and folded_.
    std::vector<CharacterReading> tail(out.begin() + static_cast<ptrdiff_t>(base + start), out.end());
    // Rules come before the model because setReading clears closeCall: the model then leaves the
    // rule's choice alone unless it overrules that reading.
    applyRules(rest, tail);
    applyNeighbourRules(rest, tail);
    // Sized for the whole run, so indices match the caller's characters; those of the surname keep
    // empty ranks.
    if (ranking) ranking->assign(run.size(), RankedReadings{});
    readInContext(tail, ranking ? ranking->data() + start : nullptr);
    std::copy(tail.begin(), tail.end(), out.begin() + static_cast<ptrdiff_t>(base + start));
}

// If the dictionary lacks the syllable, the earlier reading and its closeCall stay as they were.
void PinyinSegmenter::setReading(std::vector<CharacterReading>& out, size_t at, std::u16string_view letters,
                                 uint8_t tone) const {
    SyllableId id;
    if (dictionary_.find(letters, tone, id)) out[at] = {id, false};
}

void PinyinSegmenter::applyRules(std::u32string_view run, std::vector<CharacterReading>& out) const {
    // tokenLength_ holds the end of each token; a character alone is a token
    // of length one.
    auto set = [&](size_t at, std::u16string_view letters, uint8_t tone) { setReading(out, at, letters, tone); };
    size_t begin = 0;
    uint32_t previousLength = 0;
    SyllableId complementDe = 0;
    const bool knowsDe = dictionary_.find(u"de", 5, complementDe);
    // Verbs that take 得到, 得见 or 得了 as a complement: 做得到, 看得见, 吃得了.
    static constexpr std::u32string_view kVerbsBeforeDe = U"做找买看听办拿吃写说用猜跑走飞逃来去干搬";
    // Left to right matters: in 吃|得|了|吗 the turn of 得 sets it to de, and only then can the turn of
    // 了 see that and become liao.
    for (size_t token = 0; token < tokenLength_.size(); ++token) {
        const uint32_t end = tokenLength_[token];
        uint32_t length = end - static_cast<uint32_t>(begin);
        // 了 after the complement 得 at the end or before a question: 吃得了吗,
        // 跑得了: can manage.
        if (knowsDe && begin > 0 && folded_[begin] == U'了' && folded_[begin - 1] == U'得' &&
            out[begin - 1].reading == complementDe &&
            (begin + 1 == run.size() ||
             std::u32string_view(U"吗吧呢").find(folded_[begin + 1]) != std::u32string_view::npos)) {
            set(begin, u"liao", 3);
        }
        // Here 得 and the next character came out as one dictionary word, as in 看|得见. The verb
        // before it shows that 得 belongs to the verb, so the word's reading is replaced.
        if (length == 2 && folded_[begin] == U'得' && begin > 0 &&
            kVerbsBeforeDe.find(folded_[begin - 1]) != std::u32string_view::npos) {
            const char32_t second = folded_[begin + 1];
            const bool last = end == run.size() ||
                              std::u32string_view(U"吗吧呢").find(folded_[end]) != std::u32string_view::npos;
            if (second == U'到' || second == U'见') {
                set(begin, u"de", 5);  // 做得到, 看得见: can, not 得到 (to get)
            } else if (second == U'了' && last) {
                set(begin, u"de", 5);  // 跑得了: can manage
                set(begin + 1, u"liao", 3);
            }
        }
        if (length == 1) {
            char32_t c = folded_[begin];
            // Also guards the lookups after it: when characters follow, folded_[end] and a next
            // token exist.
            bool followed = end < run.size();
            // Whether the next token is 了 alone.
            const bool beforeLe = followed && folded_[end] == U'了' && tokenLength_[token + 1] == end + 1;
            // 慢慢|地 passes as a doubled word even at the end. 认真|地|说 passes because the word before
            // has two characters and something follows. In 一片地 the 片 blocks the rule.
            if (c == U'地' && begin > 0 &&
                (IsReduplicated(folded_, begin, previousLength) || (previousLength >= 2 && followed)) &&
                std::u32string_view(U"块片亩").find(folded_[begin - 1]) == std::u32string_view::npos) {
                // An adverb before a verb: 慢慢地走, 认真地说; but 这块地, 一片地: land.
                set(begin, u"de", 5);
            } else if (c == U'为' && begin > 0 &&
                       std::u32string_view(U"选称视成作改变认评列转划定誉尊封任推奉拜").find(
                           folded_[begin - 1]) != std::u32string_view::npos) {
                set(begin, u"wei", 2);  // 被选为, 改为: "as"
            } else if (c == U'数' && followed &&
                       std::u32string_view(U"一了到着过").find(folded_[begin + 1]) !=
                           std::u32string_view::npos) {
                set(begin, u"shu", 3);  // 数一数, 数到十: to count
            } else if (c == U'还' && (!followed || beforeLe)) {
                set(begin, u"huan", 2);  // 按时还, 还了钱: to give back
            } else if (c == U'着' && beforeLe) {
                set(begin, u"zhao", 2);  // 着了凉, 着了火
            } else if (c == U'得' && begin > 0) {
                // 我得去 has a subject before and a character after, so dei. 明天|得|走 has a longer word
                // before and 走 after, so dei too. 跑得快 has neither and gets de, as does a 得 with
                // nothing after it.
                char32_t before = folded_[begin - 1];
                static constexpr std::u32string_view kSubjects = U"我你他她它们咱谁就还也都总可又";
                static constexpr std::u32string_view kActions = U"去来走先马赶好把跟给自再";
                bool subject = kSubjects.find(before) != std::u32string_view::npos ||
                               (previousLength >= 2 && followed &&
                                kActions.find(folded_[begin + 1]) != std::u32string_view::npos);
                if (subject && followed)
                    set(begin, u"dei", 3);  // 我得去, 明天得走: must
                else
                    set(begin, u"de", 5);  // 跑得快: the complement particle
            }
        }
        // Lets the next token test the length of the one before it, which the 地 and 得 rules need.
        previousLength = length;
        begin = end;
    }
}

void PinyinSegmenter::readInContext(std::vector<CharacterReading>& out, RankedReadings* ranking) const {
    const PolyphoneModel* model = dictionary_.contextModel();
    // Without a model the readings stay as the words and rules left them, close calls included.
    if (!model) return;
    RankedReadings ranked;
    for (size_t i = 0; i < out.size(); ++i) {
        // A word's reading stands (on everyday text the words are right far
        // more often than a model of a few sentences a character), but for
        // the few word readings the model was trained to doubt.
        const bool settled = !out[i].closeCall;
        if (settled && !model->overrulesWords(folded_[i], out[i].reading)) continue;
        // When the model has no ranking for this character, its reading and flag stay.
        if (!model->rank(folded_, i, settled, ranked)) continue;
        out[i].reading = ranked.readings[0];
        // A best probability of 0.7 with a rival stays a close call; 0.9, or a single candidate,
        // settles it.
        out[i].closeCall = ranked.count > 1 && ranked.probability[0] < kSureProbability;
        if (ranking) ranking[i] = ranked;
    }
}

size_t PinyinSegmenter::readSurname(std::u32string_view run,
                                    std::vector<CharacterReading>& out) const {
    // The first match wins, so the table must list compound surnames before their first character
    // alone: 单于 before 单, or 单于 would be read shan4.
    for (const SurnameReading& s : kSurnames) {
        // Compares the run as written, not folded, so only the forms in the table match.
        if (!run.starts_with(s.surname)) continue;
        size_t pos = 0;
        for (size_t k = 0; k < s.surname.size(); ++k) {
            // For "chan2 yu2" the first pass takes "chan2" and moves pos to 6; the second finds no
            // space and takes the rest.
            size_t space = std::min(s.readings.find(u' ', pos), s.readings.size());
            std::u16string_view text = s.readings.substr(pos, space - pos);
            pos = space + 1;
            SyllableId id = 0;
            // Splits off the last character as the tone: "shan4" becomes "shan" and 4.
            if (!dictionary_.find(text.substr(0, text.size() - 1),
                                  static_cast<uint8_t>(text.back() - u'0'), id)) {
                // Falls back to the character's first reading, so that each surname character
                // still adds exactly one entry, as read counts on.
                auto readings = dictionary_.readingsOf(s.surname[k]);
                id = readings.empty() ? SyllableId{0} : readings[0];
            }
            out.push_back({id, false});
        }
        return s.surname.size();
    }
    return 0;
}

}  // namespace marvessa
