#pragma once

#include <optional>

class QWidget;

namespace marvessa {

// What a box of the window is for: text typed or loaded into it, results
// written into it, or both (the tabs that convert either way).
enum class MemoRole : unsigned char { Input = 1, Output = 2, InputAndOutput = 3 };

constexpr bool TakesInput(MemoRole role) {
    return (static_cast<int>(role) & 1) != 0;
}
constexpr bool HoldsOutput(MemoRole role) {
    return (static_cast<int>(role) & 2) != 0;
}

// A tab says what each of its text boxes is for; the window gives every box
// with a role the file actions of it (MemoFileActions). Keys, separators and
// dictionary paths are options of a transform, not its text, and have none.
void DeclareRole(QWidget& box, MemoRole role);
std::optional<MemoRole> DeclaredRole(const QWidget& box);

}  // namespace marvessa
