#pragma once

#include <span>

namespace marvessa {

// What a box of the window is for: text typed or loaded into it, results
// written into it, or both (the tabs that convert either way).
enum class MemoRole : unsigned char { Input = 1, Output = 2, InputAndOutput = 3 };

constexpr bool TakesInput(MemoRole role) { return (static_cast<int>(role) & 1) != 0; }
constexpr bool HoldsOutput(MemoRole role) { return (static_cast<int>(role) & 2) != 0; }

struct MemoRoleEntry {
    const char* objectName;
    MemoRole role;
};

// Every text box of every tab by its object name. Keys, separators and
// dictionary paths are options of a transform, not its text, and are not here.
std::span<const MemoRoleEntry> MemoRoles();

}  // namespace marvessa
