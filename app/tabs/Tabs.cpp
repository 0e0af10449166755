/*
 * Holds the table of tabs as constant data and lends it out as a span. Each row pairs a caption
 * with an instantiation of Make, so code that walks the table can create a tab without knowing its
 * class. The row also carries the error wording, and a fourth value of true marks the tab shown
 * first; rows that leave it out get false.
 */
#include "app/tabs/Tabs.h"

#include "app/tabs/AboutTab.h"
#include "app/tabs/AesTextTab.h"
#include "app/tabs/AmountWidthTab.h"
#include "app/tabs/Base64Tab.h"
#include "app/tabs/DesTextTab.h"
#include "app/tabs/DigestTab.h"
#include "app/tabs/FileEncodingTab.h"
#include "app/tabs/LetterCaseTab.h"
#include "app/tabs/OtherTab.h"
#include "app/tabs/PhraseConversionTab.h"
#include "app/tabs/PinyinInitialsTab.h"
#include "app/tabs/PinyinTab.h"
#include "app/tabs/PublicKeyTab.h"
#include "app/tabs/RepairTab.h"
#include "app/tabs/ReversalTab.h"
#include "app/tabs/SimplifiedTraditionalTab.h"
#include "app/tabs/StandardCipherTab.h"
#include "app/tabs/StandardDigestTab.h"
#include "app/tabs/UnicodeEscapeTab.h"
#include "app/tabs/UrlTab.h"

namespace marvessa {
namespace {

// Gives each tab class a plain function of the same type, which is what TabEntry::make can point
// to. No parent is passed, so the caller takes charge of the new widget.
template <class Tab>
QWidget* Make(TabContext context) {
    return new Tab(std::move(context));
}

constexpr ErrorWording kAsGiven = ErrorWording::AsGiven;
constexpr ErrorWording kInChinese = ErrorWording::InChinese;

// A new tab is one more row, and one more include above.
constexpr TabEntry kTabs[] = {
    {"DES文本加密解密", Make<DesTextTab>, kAsGiven},
    {"AES文本加密解密", Make<AesTextTab>, kAsGiven},
    {"Base64加密解密", Make<Base64Tab>, kAsGiven},
    {"Url编码解码", Make<UrlTab>, kAsGiven},
    {"Unicode转换中文", Make<UnicodeEscapeTab>, kAsGiven},
    {"汉字简繁转换", Make<SimplifiedTraditionalTab>, kAsGiven},
    {"文本反转", Make<ReversalTab>, kAsGiven},
    {"字母大小转换", Make<LetterCaseTab>, kAsGiven},
    {"汉字转拼音", Make<PinyinInitialsTab>, kAsGiven},
    {"MD5、SHA1加密", Make<DigestTab>, kAsGiven},
    {"其他", Make<OtherTab>, kAsGiven, true},
    {"关于", Make<AboutTab>, kAsGiven},
    {"乱码恢复", Make<RepairTab>, kAsGiven},
    {"标准加密", Make<StandardCipherTab>, kInChinese},
    {"哈希/HMAC", Make<StandardDigestTab>, kInChinese},
    {"简繁转换(词汇)", Make<PhraseConversionTab>, kInChinese},
    {"金额大写/全半角", Make<AmountWidthTab>, kInChinese},
    {"拼音注音", Make<PinyinTab>, kInChinese},
    {"文件编码", Make<FileEncodingTab>, kInChinese},
    {"非对称加密", Make<PublicKeyTab>, kInChinese},
};

}  // namespace

// The span points into an array that lives as long as the program, so callers may keep it.
std::span<const TabEntry> WindowTabs() {
    return kTabs;
}

}  // namespace marvessa
