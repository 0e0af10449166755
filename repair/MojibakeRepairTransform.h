#pragma once

#include "common/TextTransform.h"
#include "repair/MojibakeRepair.h"
#include "repair/RepairChain.h"

#include <memory>
#include <optional>

namespace marvessa {

// What the repair of a text in pieces does.
enum class RepairMode {
    // Find the best reading of the text and undo its chain.
    BestReading,
    // The same, each line (up to CR, LF or CR LF) on its own; the line breaks
    // stay as they are.
    EachLine,
    // Undo the given chain, streaming: a character it cannot have garbled
    // fails the repair.
    UndoChain,
    // List every candidate, one a line, instead of repairing: its score, its
    // chain's name and its text, separated by tabs, the text with "\\", tab,
    // CR and LF escaped as \\, \t, \r and \n. The text may be as long as
    // the part that decides a repair (PartThatDecides); one that reaches
    // kInferenceBytes is taken as the beginning of a longer text, as the
    // repair itself takes it.
    ListCandidates,
};

struct MojibakeRepairMode {
    RepairMode mode = RepairMode::BestReading;
    RepairChain chain;  // UndoChain only
};

// How much of a text (or of a line) decides how to repair it, in UTF-8 bytes;
// the rest goes through the same chain as it comes.
inline constexpr size_t kInferenceBytes = 64 * 1024;

// The part of a text that decides how to repair it: a text of fewer than
// kInferenceBytes whole, else its beginning up to the unit that reaches them
// (and the low half of a surrogate pair that unit starts).
struct DecidingPart {
    std::u16string_view text;
    TextExtent extent;
};
DecidingPart PartThatDecides(std::u16string_view text);

// The repair of a text in pieces: without a chain, the best reading of the
// first kInferenceBytes decides the chain (see FindRepairs) and the rest is
// undone with it as it comes. Fails with OperationError when the text is
// unrecoverable or the rest cannot have come from the chain.
std::unique_ptr<TextTransform> MakeMojibakeRepairTransform(const MojibakeRepairMode& mode);

// A candidate's score as the list shows it: one decimal, "-12.5", whatever
// the locale.
std::u16string RepairScoreText(double score);

}  // namespace marvessa
