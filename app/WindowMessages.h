#pragma once

#include <QString>
#include <string_view>

namespace marvessa {

// The core's messages are the command line's, in English; the window's newer
// tabs show them in Chinese. A message the table does not know is shown as it
// is, so nothing of what went wrong is lost.
QString InChinese(std::u16string_view message);

}  // namespace marvessa
