#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// Line breaks folded to LF, a piece at a time: every CR LF, then every LF CR,
// then every lone CR becomes one LF (so CR LF CR and LF CR are one break,
// LF CR LF two). A CR at the end of a piece waits to see whether an LF
// follows, and an LF at the end of a piece remembers to swallow a CR that
// follows.
class LineBreakNormalizer {
  public:
    // The piece with its line breaks folded: the piece itself when there is
    // nothing to fold, else the contents of `scratch`.
    std::u16string_view apply(std::u16string_view units, std::u16string& scratch);
    // The end of the text: a CR still waiting is a line break of its own.
    void finish(std::u16string& out);

  private:
    bool pendingCr_ = false;  // the last unit was a CR, not yet written
    bool afterLf_ = false;    // the last unit written was an LF: a CR next is part of it
};

}  // namespace marvessa
