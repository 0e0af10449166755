/*
 * Lists the window's text boxes by object name, each with the role that decides its file actions.
 * The window looks every name up among its controls and installs the actions on the box it finds.
 * A name that matches no control is passed over silently, so renaming a box means changing its row
 * here too.
 */
#include "app/MemoRoles.h"

namespace marvessa {
namespace {

constexpr MemoRole kIn = MemoRole::Input;
constexpr MemoRole kOut = MemoRole::Output;
// Its value 3 has both the input bit 1 and the output bit 2 set, so it passes both role tests.
constexpr MemoRole kBoth = MemoRole::InputAndOutput;

// An output-only row such as Edit2_MD5_32 gets the save action but takes no dropped files, as 2 &
// 1 is 0.
constexpr MemoRoleEntry kMemoRoles[] = {
    // "DES文本加密解密", "AES文本加密解密"
    {"Memo_E_DES", kBoth},
    {"Memo_D_DES", kBoth},
    {"Memo1_AES", kBoth},
    {"Memo2_AES", kBoth},
    // "Base64加密解密", "Url编码解码", "Unicode转换中文"
    {"Memo1_Base64", kBoth},
    {"Memo2_Base64", kBoth},
    {"Memo_1_URLEncode", kBoth},
    {"Memo_2_URLEncode", kBoth},
    {"Memo1_UnicodeCN", kBoth},
    {"Memo2_UnicodeCN", kBoth},
    // "汉字简繁转换", "文本反转", "字母大小转换", "汉字转拼音"
    {"Memo_J", kBoth},
    {"Memo_F", kBoth},
    {"Memo1_txtfanzhuan", kBoth},
    {"Memo2_txtfanzhuan", kBoth},
    {"Memo1_ZiMu", kBoth},
    {"Memo2_ZiMu", kBoth},
    {"Memo1_py", kIn},
    {"Memo2_py", kOut},
    // "MD5、SHA1加密"
    {"Edit1_MD5", kIn},
    {"Edit2_MD5_32", kOut},
    {"Edit2_MD5_32_small", kOut},
    {"Edit2_MD5_16", kOut},
    {"Edit2_MD5_16_small", kOut},
    {"Edit2_MD4_32", kOut},
    {"Edit2_MD4_32_small", kOut},
    {"Edit2_MD4_16", kOut},
    {"Edit2_MD4_16_small", kOut},
    {"Edit_sha1", kOut},
    {"Edit_sha1_small", kOut},
    // "其他"
    {"Edit1_QuWeiMa", kBoth},
    {"Edit2_QuWeiMa", kBoth},
    {"Edit1_utf8", kBoth},
    {"Edit2_utf8", kBoth},
    {"Memo1_Escape", kBoth},
    {"Memo2_Escape", kBoth},
    // "乱码恢复"
    {"GarbledTextMemo", kIn},
    {"RepairedTextMemo", kOut},
    // "标准加密", "哈希/HMAC"
    {"Memo_Plaintext", kBoth},
    {"Memo_Ciphertext", kBoth},
    {"Memo_Input", kIn},
    // "简繁转换(词汇)", "金额大写/全半角", "拼音注音"
    {"Memo_PhraseInput", kIn},
    {"Memo_PhraseOutput", kOut},
    {"Edit_AmountFigures", kBoth},
    {"Edit_AmountWords", kBoth},
    {"Memo_WidthInput", kIn},
    {"Memo_WidthOutput", kOut},
    {"Memo_PinyinInput", kIn},
    {"Text_PinyinOutput", kOut},
    // "非对称加密": keys are opened from files and saved to them
    {"Memo_PrivateKey", kBoth},
    {"Memo_PublicKey", kBoth},
    {"Memo_PkPlaintext", kBoth},
    {"Memo_PkCiphertext", kBoth},
    {"Memo_SignMessage", kIn},
};

}  // namespace

// The span views a constant array that lasts as long as the program, so callers may keep it.
std::span<const MemoRoleEntry> MemoRoles() { return kMemoRoles; }

}  // namespace marvessa
