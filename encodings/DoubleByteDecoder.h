#pragma once

#include "encodings/TextEncoding.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// GBK or Big5 straight into UTF-8 from a table of every code, read from ICU's
// converter once (for Big5 with the ETEN extension as Python's cp950 reads
// it, like StrictTextDecoder): several times faster than going through ICU and UTF-16,
// which matters for files of gigabytes. Strict like StrictTextDecoder: the
// first bytes that form no character, or an unassigned one, stop it; so does
// a user-defined code (a private-use character) unless `allowPrivateUse`.
class DoubleByteDecoder {
  public:
    // GBK or Big5 only.
    explicit DoubleByteDecoder(TextEncoding encoding, bool allowPrivateUse = false);

    // Appends the UTF-8 of the bytes; false once they are not text, and from
    // then on. A lead byte cut off by the end of a piece waits for the next.
    bool decode(std::string_view bytes, std::string& out);
    // The end of the bytes: a lead byte still waiting is not text.
    bool finish();

    uint64_t failureOffset() const { return failureOffset_; }
    // The private-use character the code at failureOffset() reads as, when
    // that is why it stopped; 0 otherwise.
    char32_t privateUse() const { return privateUse_; }

    // A private-use character has length 0, like no character, so that the
    // common path tells them apart only when it stops; its UTF-8 is there.
    struct Entry {
        char utf8[3];
        unsigned char length;  // 0: no character, or a private-use one
    };
    static constexpr unsigned kFirstTrail = 0x40;
    static constexpr unsigned kTrails = 0xFF - kFirstTrail;
    // The characters of the bytes 80..FF alone, then of every pair.
    struct Table {
        std::array<Entry, 0x80> single;
        std::array<Entry, 0x80 * kTrails> pairs;  // [(lead - 0x80) * kTrails + trail - 0x40]
    };

  private:
    // The UTF-8 of a private-use pair, or nullptr.
    const Entry* privateUseEntry(unsigned lead, unsigned trail) const;

    const Table& table_;
    bool allowPrivateUse_;
    char32_t privateUse_ = 0;
    int pendingLead_ = -1;
    bool failed_ = false;
    uint64_t consumed_ = 0;
    uint64_t failureOffset_ = 0;
};

}  // namespace marvessa
