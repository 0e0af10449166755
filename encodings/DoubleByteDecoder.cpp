/*
 * Asks ICU once for the character of each lead and trail, and from then on decodes by table lookup
 * alone. decode() takes runs of ASCII, then pairs, then single bytes, and writes into room made in
 * advance. Between pieces it keeps a waiting lead byte, the count of bytes consumed, which makes
 * failure offsets count from the start of the whole text, and a flag that makes later calls return
 * false. finish() has to follow the last piece, or a lead still waiting goes unnoticed.
 */
#include "encodings/DoubleByteDecoder.h"

#include "common/Utf8.h"
#include "encodings/Big5Readings.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace marvessa {
namespace {

using Entry = DoubleByteDecoder::Entry;
using Table = DoubleByteDecoder::Table;

// The character of `bytes` alone, or none when they are not exactly one
// character the encoding assigns.
Entry Decode(UConverter* converter, const char* bytes, int32_t length, const PrivateUseSwap* swap) {
    ucnv_resetToUnicode(converter);
    UChar units[4];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t count = ucnv_toUChars(converter, units, 4, bytes, length, &error);
    // A code that ICU reads as two characters, or as one beyond U+FFFF, gives two units and leaves
    // the entry empty. One unit that is no surrogate takes at most three bytes of UTF-8, which is
    // the room in entry.utf8.
    Entry entry{};
    if (U_FAILURE(error) || count != 1 || (units[0] >= 0xD800 && units[0] <= 0xDFFF))
        return entry;
    // The swap comes before the private-use test, so a code it turns into an ordinary character
    // gets a length and counts as assigned.
    if (swap)
        if (const auto swapped = swap->fromPrivateUse.find(units[0]);
            swapped != swap->fromPrivateUse.end())
            units[0] = swapped->second;
    std::string utf8;
    AppendUtf8(utf8, units[0]);
    std::memcpy(entry.utf8, utf8.data(), utf8.size());
    const bool privateUse = units[0] >= 0xE000 && units[0] <= 0xF8FF;
    entry.length = privateUse ? 0 : static_cast<unsigned char>(utf8.size());
    return entry;
}

std::unique_ptr<Table> BuildTable(const char* icuName, const PrivateUseSwap* swap) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuName, &error);
    if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU cannot open ") + icuName);
    ucnv_setFallback(converter, false);
    // With ICU's default callback an unassigned code would read as U+FFFD and enter the table as a
    // character; stopping makes it an error, and the entry stays empty.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    auto table = std::make_unique<Table>();
    // A byte alone is text only as a real character (GBK's euro sign), not
    // as a C1 control code or a private-use stand-in for an unassigned byte.
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        const char one = static_cast<char>(byte);
        UChar unit = 0;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter);
        if (ucnv_toUChars(converter, &unit, 1, &one, 1, &ignored) == 1 && unit > 0x9F &&
            !(unit >= 0xE000 && unit <= 0xF8FF))
            table->single[byte - 0x80] = Decode(converter, &one, 1, nullptr);
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = DoubleByteDecoder::kFirstTrail; trail <= 0xFE; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            // A row has 191 trails, 40 to FE. Lead B0 with trail A1 is at 48 * 191 + 97 = 9265.
            // The row of lead 80 is never filled and stays zero.
            table->pairs[(lead - 0x80) * DoubleByteDecoder::kTrails + trail -
                         DoubleByteDecoder::kFirstTrail] = Decode(converter, pair, 2, swap);
        }
    ucnv_close(converter);
    return table;
}

// Each table is built at the first call for its encoding and lives until the program ends, so
// decoders can hold a reference to it and share it between threads.
const Table& TableOf(TextEncoding encoding) {
    if (encoding == TextEncoding::Gbk) {
        static const std::unique_ptr<Table> gbk =
            BuildTable(IcuConverterName(TextEncoding::Gbk), nullptr);
        return *gbk;
    }
    if (encoding == TextEncoding::Big5) {
        static const std::unique_ptr<Table> big5 =
            BuildTable(IcuConverterName(TextEncoding::Big5), &EtenSwap());
        return *big5;
    }
    throw std::logic_error("no double-byte table for this encoding");
}

inline bool IsLead(unsigned byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

DoubleByteDecoder::DoubleByteDecoder(TextEncoding encoding, bool allowPrivateUse)
    : table_(TableOf(encoding)), allowPrivateUse_(allowPrivateUse) {}

// The lead must be in 81..FE. An unassigned entry is all zero, while the UTF-8 of a private-use
// character starts with EE or EF, so the first byte tells the two apart when the length is 0.
const Entry* DoubleByteDecoder::privateUseEntry(unsigned lead, unsigned trail) const {
    if (trail < kFirstTrail || trail == 0xFF) return nullptr;
    const Entry& entry = table_.pairs[(lead - 0x80) * kTrails + trail - kFirstTrail];
    return entry.length == 0 && entry.utf8[0] != 0 ? &entry : nullptr;
}

namespace {
char32_t PrivateUseOf(const Entry& entry) {  // three bytes of UTF-8: EE 80 80 .. EF A3 BF
    const auto byte = [&](int i) {
        return static_cast<char32_t>(static_cast<unsigned char>(entry.utf8[i]));
    };
    // For EE 80 81 this is E000 | 0 | 1, U+E001.
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}
}  // namespace

bool DoubleByteDecoder::decode(std::string_view bytes, std::string& out) {
    if (failed_) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    const uint64_t pieceStart = consumed_;
    // The whole piece is counted at once; offsets inside it are worked out from pieceStart.
    consumed_ += bytes.size();
    const size_t start = out.size();
    // Three bytes of UTF-8 at most for every byte (a single byte such as
    // GBK's 0x80, the euro sign, takes three; so does a trail that completes
    // the lead left by the previous piece), and a whole entry may be stored
    // at the very end.
    out.resize(start + bytes.size() * 3 + 8);
    char* q = out.data() + start;
    // Cuts the output back to what was written, so the text before the offending code stays in
    // `out`.
    const auto fail = [&](uint64_t offset) {
        failureOffset_ = offset;
        failed_ = true;
        out.resize(static_cast<size_t>(q - out.data()));
        return false;
    };
    if (pendingLead_ >= 0 && p < end) {
        // A trail below 40, or FF, gives index 191, the first entry of the next row. That is still
        // inside the array because a lead is at most FE, and the test below refuses such a trail
        // before the entry is read.
        const Entry& entry = table_.pairs[(static_cast<unsigned>(pendingLead_) - 0x80) * kTrails +
                                          (*p >= kFirstTrail ? *p - kFirstTrail : kTrails)];
        const Entry* privateUse = privateUseEntry(static_cast<unsigned>(pendingLead_), *p);
        if (privateUse && !allowPrivateUse_) {
            privateUse_ = PrivateUseOf(*privateUse);
            // The lead was the last byte before this piece: after three bytes ending in a lead,
            // pieceStart is 3 and the failure is at 2.
            return fail(pieceStart - 1);
        }
        if (*p < kFirstTrail || *p == 0xFF || (entry.length == 0 && !privateUse))
            return fail(pieceStart - 1);
        std::memcpy(q, entry.utf8, 3);
        q += privateUse ? 3 : entry.length;
        pendingLead_ = -1;
        ++p;
    }
    while (p < end) {
        // Runs of ASCII eight bytes at a time.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            // A high bit in any of the eight bytes leaves them to the code below, which takes one
            // character before this loop is tried again.
            if (word & 0x8080808080808080ull) break;
            std::memcpy(q, p, 8);
            p += 8;
            q += 8;
        }
        if (p == end) break;
        const unsigned byte = *p;
        if (byte < 0x80) {
            *q++ = static_cast<char>(byte);
            ++p;
            continue;
        }
        if (IsLead(byte)) {
            if (p + 1 == end) {
                pendingLead_ = static_cast<int>(byte);
                ++p;
                break;
            }
            const unsigned trail = p[1];
            if (trail >= kFirstTrail && trail != 0xFF) {
                const Entry& entry = table_.pairs[(byte - 0x80) * kTrails + trail - kFirstTrail];
                if (entry.length != 0) {
                    std::memcpy(q, entry.utf8, 3);
                    q += entry.length;
                    p += 2;
                    continue;
                }
                // Looked up only once the length is 0, so assigned characters don't pay for the
                // test.
                if (const Entry* privateUse = privateUseEntry(byte, trail)) {
                    const uint64_t at =
                        pieceStart + static_cast<uint64_t>(
                                         p - reinterpret_cast<const unsigned char*>(bytes.data()));
                    if (!allowPrivateUse_) {
                        privateUse_ = PrivateUseOf(*privateUse);
                        return fail(at);
                    }
                    std::memcpy(q, privateUse->utf8, 3);
                    q += 3;
                    p += 2;
                    continue;
                }
            }
        }
        const Entry& single = table_.single[byte - 0x80];
        // A lead whose trail forms no character also arrives here and is refused even if it has an
        // entry of its own, so only 80 and FF can be read as single bytes.
        if (single.length == 0 || IsLead(byte))
            return fail(pieceStart + static_cast<uint64_t>(p - reinterpret_cast<const unsigned char*>(bytes.data())));
        std::memcpy(q, single.utf8, 3);
        q += single.length;
        ++p;
    }
    out.resize(static_cast<size_t>(q - out.data()));
    return true;
}

bool DoubleByteDecoder::finish() {
    if (failed_) return false;
    if (pendingLead_ >= 0) {
        // A waiting lead is the last byte consumed, so after five bytes in all the failure is at
        // 4.
        failureOffset_ = consumed_ - 1;
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace marvessa
