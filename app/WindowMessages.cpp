/*
 * Puts English messages into Chinese by matching each against a table of patterns. InChinese takes
 * off a final full stop and hands the rest to Translate, which searches the table in order, fills
 * in the first match's Chinese form and calls itself for the captured parts. A message that no
 * entry matches comes back as it was, so a message whose English wording changes needs its pattern
 * changed too. The table is compiled on first use and only read after that.
 */
#include "app/WindowMessages.h"

#include <QRegularExpression>
#include <vector>

namespace marvessa {
namespace {

// An English message, as a whole, and its Chinese form: %1, %2… are the
// captured parts, each put into Chinese in turn (a padding's reason, a
// reason after "is not an amount").
struct Translation {
    // A regular expression that must match the message from end to end. An uncaptured ".*" accepts
    // a tail and drops it, as in "the signature does not match: .*". Parentheses that belong to
    // the message are escaped, or they would count as a group and shift the numbers after them.
    const char* english;
    // The numbers are those of the groups, whatever the word order: "give the iv (16 bytes for
    // aes-128-cbc)" captures 16, then aes-128-cbc, and "%2 需要 %1 字节" turns them round to
    // "aes-128-cbc 需要 16 字节".
    const char* chinese;
};

// Order matters, as the first match wins: "'g' after '=' at character 5" also matches the plain
// "(.*) at character (\d+)", which would leave "after '='" in English, so the longer pattern
// stands before it. Short entries such as "key" and "private" serve the captured parts. The pinyin
// entry has the delimiter x because its text contains )", which would end a plain raw string. Both
// columns hold characters beyond ASCII and are read with fromUtf8, so the compiler must store
// these literals as UTF-8.
constexpr Translation kTranslations[] = {
    // What key material is for.
    {R"(key)", "密钥"},
    {R"(iv)", "IV"},
    {R"(aad)", "AAD"},
    // Keys, IVs and other key material.
    {R"((\S+) hex: '(.*)' is not a hex digit)", "%1的 hex 中 '%2' 不是十六进制数字"},
    {R"((\S+) hex has an odd number of digits)", "%1的 hex 位数为奇数"},
    {R"((\S+) has characters that GBK cannot encode)", "%1含有 GBK 无法编码的字符"},
    {R"((\S+) is not valid Base64)", "%1不是有效的 Base64"},
    {R"((\S+) is (\d+) bytes?; (\S+) needs (.+))", "%1为 %2 字节, %3 需要 %4 字节"},
    {R"(iv is (\d+) bytes; (\S+) needs 1 to 64 \(12 is usual\))", "IV 为 %1 字节, %2 需要 1 到 64 字节 (通常为 12)"},
    {R"((\S+) takes no iv)", "%1 不使用 IV"},
    {R"(additional data is for gcm, ccm and chacha20-poly1305 only, not (\S+))", "附加数据 (AAD) 只用于 GCM、CCM 和 ChaCha20-Poly1305, 不能用于 %1"},
    {R"(a tag length is for gcm and ccm only, not (\S+))", "认证标签长度只用于 GCM 和 CCM, 不能用于 %1"},
    {R"(the tag is (\d+) bits; ccm takes 32 to 128 in steps of 16)", "认证标签为 %1 位, CCM 取 32 到 128 位之间 16 的倍数"},
    {R"(the tag is (\d+) bits; (\S+) takes 32 to 128)", "认证标签为 %1 位, %2 取 32 到 128 位"},
    {R"(iv is (\d+) bytes; (\S+) needs 7 to 13 \(12 is usual\))", "IV 为 %1 字节, %2 需要 7 到 13 字节 (通常为 12)"},
    {R"((\S+) with a (\d+)-byte iv takes at most (\d+) bytes; a shorter iv takes more)", "%1 在 %2 字节的 IV 下最多加密 %3 字节; IV 越短, 可加密的越多"},
    {R"((\S+) takes the message whole, at most (\d+) MiB; gcm streams any length)", "%1 须一次处理整条消息, 最多 %2 MiB; GCM 可处理任意长度"},
    {R"(choose a cipher: (.*))", "请选择算法: %1"},
    {R"(choose an algorithm: (.*))", "请选择算法: %1"},
    {R"(a passphrase gives the key and iv: give no key or iv with it)", "口令已决定密钥和 IV: 使用口令时请不要填写密钥或 IV"},
    {R"(pbkdf2 derives the key from a passphrase: give the passphrase)", "PBKDF2 由口令派生密钥: 请填写口令"},
    {R"(give the key \((\d+) bytes for (\S+)\) or a passphrase)", "请填写密钥 (%2 需要 %1 字节) 或口令"},
    {R"(give the iv \((\d+) bytes for (\S+)\))", "请填写 IV (%2 需要 %1 字节)"},
    {R"(hmac needs a key)", "HMAC 需要密钥"},
    {R"(hmac needs a hash; (\S+) is a checksum)", "HMAC 需要哈希算法, %1 是校验和"},
    // Ciphertext and plaintext.
    {R"(the ciphertext is not (hex|Base64): (.*))", "密文不是有效的 %1: %2"},
    {R"(it has an odd number of digits)", "位数为奇数"},
    {R"((.*) after '=' at character (\d+))", "第 %2 个字符 %1 在 '=' 之后"},
    {R"((.*) at character (\d+))", "第 %2 个字符是 %1"},
    {R"(its length does not make whole bytes)", "长度不能构成整数个字节"},
    {R"((\S+) is not (hex|Base64): (.*))", "%1 不是有效的 %2: %3"},
    {R"(the plaintext is not UTF-8 text: a wrong key, or another charset\?)", "明文不是 UTF-8 文本: 密钥错误, 或是其他字符集?"},
    {R"(the plaintext is over (\d+) MiB: public-key encryption takes a message whole; encrypt a key for a cipher of the encrypt command instead)", "明文超过 %1 MiB: 公钥加密须一次处理整条消息; 请用公钥加密一个对称密钥, 再用标准加密处理数据"},
    {R"(the ciphertext is over (\d+) MiB: public-key encryption takes a message whole; encrypt a key for a cipher of the encrypt command instead)", "密文超过 %1 MiB: 公钥加密须一次处理整条消息; 请用公钥加密一个对称密钥, 再用标准加密处理数据"},
    {R"(the authentication tag does not match: wrong key, iv or additional data, or the ciphertext was changed)", "认证标签不符: 密钥、IV 或附加数据错误, 或密文已被改动"},
    {R"((\S+) padding: (.*) \(wrong key or iv, or another padding\?\))", "%1 填充不符: %2 (密钥或 IV 错误, 或是其他填充?)"},
    {R"(the last byte is (.*); it must be 1 to (\d+))", "最后一个字节是 %1, 应为 1 到 %2"},
    {R"(the last (\d+) bytes must all be (.*))", "最后 %1 个字节都应为 %2"},
    {R"(no random bytes for iso10126 padding)", "无法取得 iso10126 填充所需的随机字节"},
    {R"(the plaintext is (\d+) bytes; padding none needs a multiple of (\d+))", "明文为 %1 字节, 不填充 (none) 时须为 %2 的整数倍"},
    {R"((\S+) takes no padding: only ECB and CBC ciphertext has padding to list)", "%1 不使用填充: 只有 ECB 和 CBC 的密文可以检查填充"},
    {R"(the ciphertext is empty: there is no last block to check)", "密文为空: 没有可检查的最后一块"},
    {R"((\S+) takes padding none, not (\S+))", "%1 不使用填充, 填充只能为 none, 不能为 %2"},
    {R"(salt is (\d+) bytes; it must be 8)", "盐为 %1 字节, 应为 8 字节"},
    {R"(the ciphertext does not start with "Salted__": it was not made with a passphrase)", "密文不以 \"Salted__\" 开头: 它不是用口令加密的"},
    {R"(the ciphertext is (\d+) bytes?, too short for the 16-byte "Salted__" header)", "密文只有 %1 字节, 不够 16 字节的 \"Salted__\" 头"},
    {R"(the ciphertext is (\d+) bytes?, shorter than the (\d+)-byte tag)", "密文只有 %1 字节, 短于 %2 字节的认证标签"},
    {R"(the ciphertext is (\d+) bytes?, not a whole number of (\d+)-byte blocks)", "密文为 %1 字节, 不是 %2 字节块的整数倍"},
    {R"(the ciphertext is empty; (\S+) padding needs at least one (\d+)-byte block)", "密文为空: %1 填充至少需要一个 %2 字节的块"},
    // SM2 and RSA.
    {R"(give the private key: --private-key KEY \(or @FILE\))", "请填写私钥"},
    {R"(give the public key: --public-key KEY \(or @FILE\))", "请填写公钥"},
    {R"(give the signature: --signature SIG \(hex or Base64\))", "请填写签名 (hex 或 Base64)"},
    {R"(the (private|public) key is empty)", "%1为空"},
    {R"(private)", "私钥"},
    {R"(public)", "公钥"},
    {R"(the (private|public) key is neither PEM nor the hex or Base64 of a key.*)", "%1既不是 PEM, 也不是密钥的 hex 或 Base64"},
    {R"(the (private|public) key is (hex|Base64) but no (SM2|RSA) key in DER.*)", "%1是 %2, 但不是 DER 格式的 %3 密钥 (PKCS#8、PKCS#1、SEC1 或 SubjectPublicKeyInfo)"},
    {R"(the (private|public) key PEM block '(.*)' does not hold an (SM2|RSA) key)", "%1的 PEM 块 '%2' 中没有 %3 密钥"},
    {R"(the (private|public) key is not an SM2 key: the point is not on the curve)", "%1不是 SM2 密钥: 该点不在曲线上"},
    {R"(the (private|public) key is not an SM2 key: the private number is out of range)", "%1不是 SM2 密钥: 私钥数值超出范围"},
    {R"(the private key is a public key \((.*)\); signing and decryption need the private key)", "私钥框中是公钥 (%1): 签名和解密需要私钥"},
    {R"(the (private|public) key is encrypted with a passphrase.*)", "%1有口令保护, 请填写解密后的密钥"},
    {R"(the signature does not match: .*)", "签名与消息不符: 消息被改动、密钥不对, 或是其他用户 ID、哈希或填充"},
    {R"(not an SM2 signature: .*)", "不是 SM2 签名 (DER 或 64 字节的 r‖s)"},
    {R"(the signature is (\d+) bytes; an RSA-(\d+) signature is (\d+))", "签名为 %1 字节, RSA-%2 的签名应为 %3 字节"},
    {R"(the SM2 ciphertext does not decrypt under this private key.*)", "SM2 密文无法用此私钥解密 (C3 校验失败): 私钥不对, 或密文被改动或截断"},
    {R"(the SM2 ciphertext has none of the layouts: .*)", "不是 SM2 密文 (C1C3C2、C1C2C3 或 ASN.1)"},
    {R"(the plaintext is (\d+) bytes; one RSA-(\d+) block with (.*) takes (\d+) .*)", "明文为 %1 字节, RSA-%2 使用 %3 时一块最多 %4 字节: 请勾选分段加密"},
    {R"(block (\d+) of the ciphertext does not decrypt with (.*) under this private key.*)", "密文第 %1 块无法用 %2 和此私钥解密: 私钥或填充不对, 或密文被改动"},
    {R"(the ciphertext is (\d+) bytes; RSA-(\d+) blocks are (\d+) bytes.*)", "密文为 %1 字节, RSA-%2 的块为 %3 字节"},
    {R"(SM2 encrypts at least one byte: the plaintext is empty)", "SM2 至少加密一个字节: 明文为空"},
    {R"(RSA signatures with (\S+) are not available)", "RSA 签名不能使用 %1"},
    // Amounts.
    {R"('(.*)' is not an amount: (.*))", "'%1' 不是金额: %2"},
    {R"(no amount: the text is empty)", "没有金额: 文本为空"},
    {R"(a negative amount has no capital form)", "负数金额没有大写形式"},
    {R"(thousands separators stand between groups of three digits)", "千位分隔符应在每三位数字之间"},
    {R"((.*) is not a digit)", "%1 不是数字"},
    {R"(beyond the largest amount, (.*))", "超出最大金额 %1"},
    {R"(at most two decimals \(角 and 分\))", "最多两位小数 (角和分)"},
    {R"(no digits after the decimal point)", "小数点后没有数字"},
    {R"(no digits)", "没有数字"},
    {R"(零 stands only between two digits)", "零只能在两个数字之间"},
    {R"(two digits in a row: a unit is missing)", "两个数字相连: 缺少单位"},
    {R"(the units are out of order)", "单位顺序有误"},
    {R"(万 twice in one group)", "同一组中出现两次万"},
    {R"(亿 twice)", "出现两次亿"},
    {R"((.*) needs a digit before it)", "%1 前面需要数字"},
    {R"((.*) is not a capital numeral)", "%1 不是大写数字"},
    {R"(零 where no digit is zero)", "没有为零的数位却写了零"},
    {R"(a 零 is missing where digits are zero)", "数位为零处缺少零"},
    {R"(元 needs a number before it)", "元前面需要数字"},
    {R"(角 needs a digit from 壹 to 玖 before it)", "角前面需要壹到玖之间的数字"},
    {R"(分 needs a digit from 壹 to 玖 before it)", "分前面需要壹到玖之间的数字"},
    {R"(no 整 after 分)", "分后面不能有整"},
    {R"(整 needs 元 or 角 before it)", "整前面需要元或角"},
    {R"(a line of more than 256 characters is not an amount)", "超过 256 个字符的一行不是金额"},
    // Dictionaries and conversions.
    {R"(user dictionary (.*) cannot be read: (.*))", "无法读取用户词典 %1: %2"},
    {R"(user dictionary (.*) cannot be read)", "无法读取用户词典 %1"},
    {R"(User dictionary, line (\d+): (.*))", "用户词典第 %1 行: %2"},
    {R"(Cannot open the user dictionary (.*))", "无法打开用户词典 %1"},
    {R"(unknown configuration '(.*)': one of (.*))", "未知的转换配置 '%1', 可选: %2"},
    {R"(OpenCC configuration (.*) could not be loaded: (.*))", "无法载入 OpenCC 配置 %1: %2"},
    {R"(OpenCC could not convert the text: (.*))", "OpenCC 无法转换该文本: %1"},
    {R"(give one reading for each character of the word)", "词中每个字都要给出一个读音"},
    {R"x("(.*)" is not a known pinyin syllable)x", "\"%1\" 不是已知的拼音音节"},
    {R"((.+):(\d+): not well-formed UTF-8)", "%1 第 %2 行: 不是有效的 UTF-8"},
    {R"((.+):(\d+): a NUL character)", "%1 第 %2 行: 含有 NUL 字符"},
    {R"((.+):(\d+): no tab between the term and its replacement)", "%1 第 %2 行: 词条和替换之间没有 Tab"},
    {R"((.+):(\d+): more than one tab \(a line is term<TAB>replacement\))", "%1 第 %2 行: 多于一个 Tab (每行为 词条<TAB>替换)"},
    {R"((.+):(\d+): the term before the tab is empty)", "%1 第 %2 行: Tab 前的词条为空"},
    {R"((.+):(\d+): the replacement after the tab is empty)", "%1 第 %2 行: Tab 后的替换为空"},
    {R"((.+):(\d+): the term '(.*)' is already on line (\d+))", "%1 第 %2 行: 词条 '%3' 已在第 %4 行出现"},
};

// A table entry ready for matching. The Chinese form still has its %1, %2… in place; Translate
// fills in a copy, so the entry serves the next message unchanged.
struct Compiled {
    QRegularExpression english;
    QString chinese;
};

// Built on the first call, in the order of kTranslations, and shared from then on; should several
// threads come first together, one builds it while the others wait.
const std::vector<Compiled>& Table() {
    static const std::vector<Compiled> table = [] {
        std::vector<Compiled> compiled;
        // anchoredPattern makes the match cover the whole text and adds no numbered group, so "no
        // digits" does not catch "no digits after the decimal point". A pattern with a syntax
        // error shows only at run time: it matches nothing, and its message stays in English
        // unless a later entry takes it. Letter case counts, and "." stops at a line feed.
        for (const Translation& entry : kTranslations)
            compiled.push_back({QRegularExpression(QRegularExpression::anchoredPattern(
                                    QString::fromUtf8(entry.english))),
                                QString::fromUtf8(entry.chinese)});
        return compiled;
    }();
    return table;
}

// Returns the first matching entry's Chinese form, each captured part translated the same way.
// "'1,23' is not an amount: thousands separators stand between groups of three digits" captures
// 1,23, which no entry matches, and the reason, which has an entry of its own; the result is
// "'1,23' 不是金额: 千位分隔符应在每三位数字之间".
QString Translate(const QString& message, int depth) {
    // The message itself is depth 0, so parts are looked up down to depth 4 and deeper ones stay
    // in English. "(.*) at character (\d+)" can match its own captured part again, so without a
    // limit the depth would depend on the text.
    if (depth > 4) return message;
    for (const Compiled& entry : Table()) {
        const QRegularExpressionMatch match = entry.english.match(message);
        if (!match.hasMatch()) continue;
        QString chinese = entry.chinese;
        // From the highest number down, so that "%1" cannot take the start of a "%10". An empty
        // captured part matches no entry and comes back empty.
        for (int group = entry.english.captureCount(); group >= 1; --group)
            chinese.replace(QStringLiteral("%") + QString::number(group),
                            Translate(match.captured(group), depth + 1));
        return chinese;
    }
    return message;
}

}  // namespace

QString InChinese(std::u16string_view message) {
    QString text = QString::fromUtf16(message.data(), static_cast<qsizetype>(message.size()));
    // A full stop the core may add is not part of the pattern.
    const bool stop = text.endsWith(QLatin1Char('.'));
    // Only one character goes, so a message ending in "..." keeps two of them for the matching.
    if (stop) text.chop(1);
    QString chinese = Translate(text, 0);
    // An unchanged text means that no entry matched, and only then does the stop come back: "hmac
    // needs a key." becomes "HMAC 需要密钥" without one, while an unmatched "disk full." keeps its
    // own. The test relies on no entry's Chinese form being equal to its English.
    if (chinese == text && stop) chinese += QLatin1Char('.');
    return chinese;
}

}  // namespace marvessa
