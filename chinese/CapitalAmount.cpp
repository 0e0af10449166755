/*
 * Converts amounts of money between figures and capital numerals, with a count of fen as the
 * common form. Figures are read character by character into yuan and cents, and FenInWords writes
 * the digits from the highest place down. In the other direction the words are split at 元:
 * ParseYuan reads the front part, the rest is consumed from the left as 角, 分 and 整, and the rules
 * that depend on several parts are checked once all are known. Bad input throws at the first
 * broken rule, so no partial result is returned.
 */
#include "chinese/CapitalAmount.h"

#include "common/Errors.h"

#include <array>
#include <vector>

namespace marvessa {
namespace {

constexpr std::u16string_view kDigits = u"零壹贰叁肆伍陆柒捌玖";
constexpr std::u16string_view kLargestText = u"9 999 999 999 999.99";

[[noreturn]] void Fail(std::u16string_view text, std::u16string_view why) {
    throw ConversionError(u"'" + std::u16string(text) + u"' is not an amount: " +
                          std::u16string(why));
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == 0x3000;
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Full-width digits and separators read as their ASCII forms.
char16_t Narrow(char16_t c) {
    // U+FF11 less 0xFEE0 is U+0031, the digit 1. The full-width yen sign, U+FFE5, is outside this
    // range, so AmountInWords tests for it separately.
    return c >= 0xFF01 && c <= 0xFF5E ? c - 0xFEE0 : c;
}

std::u16string Quote(char16_t c) {
    return u"'" + std::u16string(1, c) + u"'";
}

// The unit word of a digit position within its group of four.
constexpr std::u16string_view kPlaceWords[] = {u"", u"拾", u"佰", u"仟"};

}  // namespace

std::u16string FenInWords(uint64_t fen) {
    const uint64_t yuan = fen / 100;
    const unsigned jiao = fen / 10 % 10, fenDigit = fen % 10;
    // Lowest digit first: 1409 is stored as 9, 0, 4, 1 with `top` 3. The largest amount has 13
    // digits before the decimal point, so 16 places are enough.
    std::array<unsigned, 16> digit{};
    int top = -1;
    for (uint64_t rest = yuan; rest > 0; rest /= 10) digit[++top] = rest % 10;

    // Whether any digit from `low` to `high` (inclusive) is not zero.
    const auto anyIn = [&](int low, int high) {
        for (int i = low; i <= high && i <= top; ++i)
            if (digit[i]) return true;
        return false;
    };
    std::u16string out;
    for (int i = top; i >= 0; --i) {
        if (digit[i]) {
            // The zeros just above this digit, if any, from `i + 1` up.
            int runTop = i;
            while (runTop + 1 <= top && digit[runTop + 1] == 0) ++runTop;
            if (runTop > i) {
                // None after 万 or 亿 when the run ends on that place, the
                // group above wrote its word, and this is the 千 digit.
                const int place = i + 1;
                // 105000 yuan gives 壹拾万伍仟, as 万 already marks the gap; 100000005000 gives 壹仟亿零伍仟,
                // as the 万 group is empty and wrote no word.
                const bool markedByGroupWord =
                    place % 4 == 0 && i % 4 == 3 && anyIn(place, place + 3);
                if (!markedByGroupWord) out += u'零';
            }
            out += kDigits[digit[i]];
            out += kPlaceWords[i % 4];
        }
        if (i == 4 && anyIn(4, 7)) out += u'万';
        // 亿 looks at everything from place 8 up, because the 万 written at place 12 counts in units
        // of 亿: 1000000000000 yuan is 壹万亿, though places 8 to 11 are all zero.
        if (i == 8 && anyIn(8, 15)) out += u'亿';
        if (i == 12 && anyIn(12, 15)) out += u'万';
    }
    if (yuan > 0) {
        out += u'元';
        if (jiao == 0 && fenDigit == 0) return out + u'整';
        // 10.50 gives 壹拾元零伍角 and 1.05 gives 壹元零伍分. An amount below one yuan skips this branch, so
        // 0.05 is just 伍分.
        if ((digit[0] == 0 && jiao != 0) || (jiao == 0 && fenDigit != 0)) out += u'零';
    } else if (jiao == 0 && fenDigit == 0) {
        return u"零元整";
    }
    if (jiao) out.append(1, kDigits[jiao]).append(u"角");
    if (fenDigit) out.append(1, kDigits[fenDigit]).append(u"分");
    return out;
}

std::u16string AmountInWords(std::u16string_view figures) {
    const std::u16string_view text = Trim(figures);
    std::u16string_view rest = text;
    if (rest.empty()) throw ConversionError(u"no amount: the text is empty");
    if (rest.front() == u'¥' || rest.front() == u'￥') rest = Trim(rest.substr(1));
    if (!rest.empty() && (Narrow(rest.front()) == u'-' || rest.front() == u'−'))
        Fail(text, u"a negative amount has no capital form");
    uint64_t yuan = 0;
    size_t digits = 0, groupDigits = 0;
    bool separated = false;
    size_t i = 0;
    for (; i < rest.size(); ++i) {
        const char16_t c = Narrow(rest[i]);
        if (c == u'.') break;
        if (c == u',') {
            // The group before the first separator may have one to three digits, each later one
            // exactly three: `1234,567` and `1,23,456` fail here. The last group has no separator
            // after it, so it is checked after the loop.
            if (digits == 0 || (separated ? groupDigits != 3 : groupDigits > 3))
                Fail(text, u"thousands separators stand between groups of three digits");
            separated = true;
            groupDigits = 0;
            continue;
        }
        if (c < u'0' || c > u'9') Fail(text, Quote(rest[i]) + u" is not a digit");
        yuan = yuan * 10 + (c - u'0');
        // Checked after each digit, so `yuan` is at most 9 999 999 999 999 when it is next
        // multiplied and cannot overflow, however long the input is.
        if (yuan > kLargestAmountInFen / 100)
            Fail(text, u"beyond the largest amount, " + std::u16string(kLargestText));
        ++digits;
        ++groupDigits;
    }
    if (separated && groupDigits != 3)
        Fail(text, u"thousands separators stand between groups of three digits");
    unsigned cents = 0, decimals = 0;
    if (i < rest.size()) {
        for (++i; i < rest.size(); ++i) {
            const char16_t c = Narrow(rest[i]);
            if (c < u'0' || c > u'9') Fail(text, Quote(rest[i]) + u" is not a digit");
            if (++decimals > 2) Fail(text, u"at most two decimals (角 and 分)");
            cents = cents * 10 + (c - u'0');
        }
        if (decimals == 0) Fail(text, u"no digits after the decimal point");
        // A single decimal is tenths of a yuan: `.5` is 50 fen, not 5.
        if (decimals == 1) cents *= 10;
    }
    if (digits == 0 && decimals == 0) Fail(text, u"no digits");
    return FenInWords(yuan * 100 + cents);
}

namespace {

// One digit of the words, with its place in the number (0 for 元) and
// whether a 零 stood right before it.
struct WrittenDigit {
    unsigned value;
    // Set within the group of four first, then raised by 4 for 万 and by 8 for 亿.
    int place;
    bool afterZero;
};

// 零 gives 0 and a character outside the list gives -1, so callers that need 壹 to 玖 test for more
// than 0.
int DigitValue(char16_t c) {
    const size_t at = kDigits.find(c);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int PlaceOfUnit(char16_t c) {
    switch (c) {
        case u'拾':
            return 1;
        case u'佰':
            return 2;
        case u'仟':
            return 3;
        default:
            return -1;
    }
}

// The 元 part (before 元), in yuan.
uint64_t ParseYuan(std::u16string_view text, std::u16string_view words, unsigned& unitDigit) {
    // 零 may stand alone only here; the loop below refuses it before the first digit.
    if (words == u"零") {
        unitDigit = 0;
        return 0;
    }
    // The first pass gives each digit its place and checks the order of the characters; the second
    // checks the gaps and adds up. In 壹拾万伍仟 the 1 gets place 1, which 万 raises to 5, and the 5
    // gets place 3: 105000.
    std::vector<WrittenDigit> written;
    size_t sinceWan = 0, sinceYi = 0;  // indexes into written
    int pending = -1;                  // a digit waiting for its unit
    bool zero = false, pendingAfterZero = false, sawYi = false, sawWan = false;
    // 4 is above the place of 仟, so any unit may come first in a group; after that the places must
    // fall.
    int lastPlace = 4;  // the place of the last unit within the group
    const auto settle = [&](int place) {
        written.push_back({static_cast<unsigned>(pending), place, pendingAfterZero});
        pending = -1;
        pendingAfterZero = false;
    };
    for (const char16_t c : words) {
        if (c == u'零') {
            if (zero || pending >= 0 || written.empty())
                Fail(text, u"零 stands only between two digits");
            zero = true;
        } else if (const int value = DigitValue(c); value > 0) {
            if (pending >= 0) Fail(text, u"two digits in a row: a unit is missing");
            pending = value;
            pendingAfterZero = zero;
            zero = false;
        } else if (const int place = PlaceOfUnit(c); place > 0) {
            if (pending < 0)
                Fail(text,
                     Quote(c) + u" needs a digit before it (壹" + std::u16string(1, c) + u")");
            if (place >= lastPlace) Fail(text, u"the units are out of order");
            lastPlace = place;
            settle(place);
        } else if (c == u'万' || c == u'亿') {
            if (pending >= 0) settle(0);
            if (c == u'万' && sawWan) Fail(text, u"万 twice in one group");
            if (c == u'亿' && sawYi) Fail(text, u"亿 twice");
            const size_t from = c == u'万' ? sinceWan : sinceYi;
            if (zero || written.size() == from) Fail(text, Quote(c) + u" needs a digit before it");
            // 亿 also raises digits that 万 has raised already: in 壹万亿 the digit goes from place 0
            // to 4 to 12.
            for (size_t k = from; k < written.size(); ++k) written[k].place += c == u'万' ? 4 : 8;
            if (c == u'万') {
                sawWan = true;
            } else {
                sawYi = true;
                // A 万 before 亿 belongs to the higher part, so one more may follow in the lower
                // part.
                sawWan = false;
            }
            sinceWan = written.size();
            if (c == u'亿') sinceYi = written.size();
            lastPlace = 4;
        } else {
            Fail(text, Quote(c) + u" is not a capital numeral");
        }
    }
    if (zero) Fail(text, u"零 stands only between two digits");
    if (pending >= 0) settle(0);
    uint64_t yuan = 0;
    // 16 is above the highest place, 15 for 仟 under both 万 and 亿, so it also marks the first
    // digit, which has no gap to check.
    int previous = 16;
    for (const WrittenDigit& digit : written) {
        if (digit.place >= previous) Fail(text, u"the units are out of order");
        const int gap = previous - digit.place - 1;
        if (previous < 16) {
            // 壹佰零贰拾 is refused here, as places 2 and 1 are adjacent. 壹拾万零伍仟 passes: place 4 is
            // zero, and 零 is optional there.
            if (gap == 0 && digit.afterZero) Fail(text, u"零 where no digit is zero");
            // A zero inside needs its 零, except after 万 or 亿 before a 千 digit.
            // (Only when 万 or 亿 was written: some digit of its group is not zero.)
            const bool groupWordSuffices = digit.place % 4 == 3 && previous <= digit.place + 4;
            if (gap > 0 && !digit.afterZero && !groupWordSuffices)
                Fail(text, u"a 零 is missing where digits are zero");
        }
        uint64_t power = 1;
        for (int k = 0; k < digit.place; ++k) power *= 10;
        yuan += digit.value * power;
        previous = digit.place;
    }
    unitDigit = written.empty() || written.back().place != 0 ? 0 : written.back().value;
    return yuan;
}

}  // namespace

std::u16string AmountInFigures(std::u16string_view input) {
    const std::u16string_view text = Trim(input);
    std::u16string_view rest = text;
    if (rest.empty()) throw ConversionError(u"no amount: the text is empty");
    if (rest.starts_with(u"人民币")) rest = Trim(rest.substr(3));
    const size_t yuanAt = rest.find_first_of(u"元圆");
    uint64_t yuan = 0;
    unsigned unitDigit = 0;
    if (yuanAt != std::u16string_view::npos) {
        if (yuanAt == 0) Fail(text, u"元 needs a number before it");
        yuan = ParseYuan(text, rest.substr(0, yuanAt), unitDigit);
        rest.remove_prefix(yuanAt + 1);
    }
    const bool hasYuan = yuanAt != std::u16string_view::npos;
    bool zeroAfterYuan = false, whole = false;
    if (rest.starts_with(u'零')) {
        if (!hasYuan || yuan == 0) Fail(text, u"零 stands only between two digits");
        zeroAfterYuan = true;
        rest.remove_prefix(1);
    }
    unsigned jiao = 0, fen = 0;
    if (rest.size() >= 2 && rest[1] == u'角') {
        const int value = DigitValue(rest[0]);
        if (value <= 0) Fail(text, u"角 needs a digit from 壹 to 玖 before it");
        jiao = value;
        rest.remove_prefix(2);
    }
    if (rest.size() >= 2 && rest[1] == u'分') {
        const int value = DigitValue(rest[0]);
        if (value <= 0) Fail(text, u"分 needs a digit from 壹 to 玖 before it");
        fen = value;
        rest.remove_prefix(2);
    }
    // The comparison takes the whole remainder, so 整 followed by more text ends in the errors
    // below.
    if (rest == u"整" || rest == u"正") {
        if (fen) Fail(text, u"no 整 after 分");
        if (!hasYuan && !jiao) Fail(text, u"整 needs 元 or 角 before it");
        whole = true;
        rest = {};
    }
    if (!rest.empty()) {
        const char16_t c = rest.front();
        if (DigitValue(c) >= 0 || PlaceOfUnit(c) > 0 || c == u'万' || c == u'亿')
            Fail(text, u"the numerals after 元 must be 角 and 分");
        Fail(text, Quote(c) + u" is not a capital numeral");
    }
    if (!hasYuan && !jiao && !fen) Fail(text, u"no 元, 角 or 分");
    if (hasYuan && !whole && !jiao && !fen) Fail(text, u"整 is missing after 元");
    if (whole && (jiao || fen) && !(jiao && !fen)) Fail(text, u"整 comes only after 元 or 角");
    // 壹拾元零伍角 and 壹元零伍分 pass, 壹元零伍角 does not. The check waits until here because it needs both 角
    // and 分.
    if (zeroAfterYuan && !((unitDigit == 0 && jiao) || (!jiao && fen)))
        Fail(text, u"零 after 元 stands only before 角 when the 元 digit is zero, or before 分");
    // 壹元伍分 is refused, while 零元伍分 passes because the yuan are zero. A missing 零 before 角, as in
    // 壹拾元伍角, is accepted.
    if (hasYuan && yuan > 0 && !jiao && fen && !zeroAfterYuan)
        Fail(text, u"a 零 is missing after 元 (角 is zero)");
    // ParseYuan returns at most 16 digits, and a hundred times that still fits in 64 bits, so the
    // limit can be checked after the sum.
    const uint64_t cents = yuan * 100 + jiao * 10 + fen;
    if (cents > kLargestAmountInFen)
        Fail(text, u"beyond the largest amount, " + std::u16string(kLargestText));
    std::string figures = std::to_string(cents / 100) + "." + std::to_string(cents / 10 % 10) +
                          std::to_string(cents % 10);
    return std::u16string(figures.begin(), figures.end());
}

// An amount is short: a longer line is not one, and is not held on to.
AmountLinesTransform::AmountLinesTransform(Function function)
    : LineByLineTransform(
          [function](std::u16string_view line) { return Trim(line).empty() ? std::u16string() : function(line); },
          kLongestLine,
          [](std::u16string_view) { throw ConversionError(u"a line of more than 256 characters is not an amount"); }) {}

}  // namespace marvessa
