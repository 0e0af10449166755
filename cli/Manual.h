#pragma once

#include <iosfwd>
#include <string_view>

namespace marvessa::cli {

// The sections of marvessa-cli(1) that come from the commands themselves, in
// roff: "options" (a subsection per family with each command's options) and
// "examples" (those of each family). `marvessa-cli --manual SECTION` prints
// one, and the build puts them into the hand-written page. False for another
// section.
bool WriteManualSection(std::string_view section, std::ostream& out);

}  // namespace marvessa::cli
