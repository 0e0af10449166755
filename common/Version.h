#pragma once

#include <string_view>

namespace marvessa {

// The version the window's About tab and `marvessa-cli --version` show.
inline constexpr std::string_view kVersion = "1.01.20190908";

}  // namespace marvessa
