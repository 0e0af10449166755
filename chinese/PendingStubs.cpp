// Placeholders until the Chinese text units land; delete this file with them.
#include "chinese/FullPinyin.h"
#include "chinese/Unit_HanZiQuWeiMa.h"
#include "chinese/Unit_PY.h"
#include "chinese/Unit_UGBBig5Convert.h"

namespace marvessa {
std::u16string JianToFan(std::u16string_view) { return {}; }
std::u16string FanToJian(std::u16string_view) { return {}; }
std::u16string JianFanConvert(std::u16string_view, int) { return {}; }
std::u16string PYInitialsUpper(std::u16string_view) { return {}; }
std::u16string PYInitialsLower(std::u16string_view) { return {}; }
std::u16string FullPinyinOfText(std::u16string_view) { return {}; }
std::u16string QuWeiCodesOfText(std::u16string_view) { return {}; }
std::u16string QuWeiCharOfText(std::u16string_view) { return {}; }
}  // namespace marvessa
