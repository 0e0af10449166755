#pragma once

#include "repair/RepairChain.h"

#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// One line of the candidate list of fix-mojibake (RepairMode::ListCandidates):
// the window reads the list the command line prints.
struct ListedRepair {
    std::u16string score;  // one decimal, as listed: "-12.5"
    RepairChain chain;
    std::u16string text;  // the candidate's text, its escapes undone
};

// The candidates of a list made by operations::kFixMojibake with
// RepairMode::ListCandidates, best first.
std::vector<ListedRepair> ReadRepairListing(std::u16string_view listing);

}  // namespace marvessa
