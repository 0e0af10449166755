#pragma once

#include "repair/RepairChain.h"
#include "encodings/StrictConverter.h"
#include "encodings/StrictTextDecoder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// Undoes a chain of garblings a piece at a time, the last garbling first:
// the text is written in the charset it was read as, and the bytes are read
// in the charset they were written in. Nothing may be lost on the way: every
// character must have its bytes, those bytes must read back as the very same
// text (so no fallback mapping or private-use stand-in slips through), and
// every byte must be part of a character. When that fails, the text cannot
// have come from the chain and the repair fails. State carries across pieces,
// so any split of the input gives the same output.
class ChainRepairer {
  public:
    explicit ChainRepairer(const RepairChain& chain);

    // Appends the repaired text of the input so far; false once the input
    // cannot have come from the chain, and from then on.
    bool feed(std::u16string_view units, std::u16string& out);
    // The end of the input: a sequence still unfinished is a failure.
    bool finish(std::u16string& out);

    // How many units at the end of the input so far have not been read back
    // yet: the start of a character that the next piece completes.
    size_t unconfirmed() const;

  private:
    // Undoes one garbling.
    class Step {
      public:
        explicit Step(Garbling garbling);
        bool run(std::u16string_view units, std::u16string& out, bool last);
        size_t unconfirmed() const { return pending_.size(); }

      private:
        StrictEncoder encoder_;  // to the charset it was read as
        // The same bytes read back as that charset, where ICU writes them:
        // it drops some characters it cannot write, and may use a fallback.
        std::optional<StrictTextDecoder> readBack_;
        StrictTextDecoder decoder_;  // the bytes in the charset they were written in
        std::u16string pending_;  // input not read back yet
        std::u16string readBackUnits_;
        std::string bytes_;
    };

    bool convert(std::u16string_view units, std::u16string& out, bool last);

    std::vector<Step> steps_;  // the last garbling first
    std::u16string between_[2];
    bool failed_ = false;
};

}  // namespace marvessa
