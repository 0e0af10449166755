#include "digests/Md4Family.h"

#include "digests/MessageBlocks.h"
#include "digests/WipeMemory.h"

#include <cstring>

namespace marvessa {

namespace {

// RFC 1320 section 3.3 and RFC 1321 section 3.3: the same four words start
// both digests.
constexpr std::uint32_t kInitialState[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

static_assert(kMd4FamilyBlockSize == kMessageBlockSize);

}  // namespace

void Md4FamilyInit(Md4FamilyContext& context) {
    std::memcpy(context.state, kInitialState, sizeof kInitialState);
    context.size = 0;
    std::memset(context.block, 0, sizeof context.block);
}

void Md4FamilyUpdate(Md4FamilyContext& context, std::string_view bytes,
                     Md4FamilyCompress compress) {
    AddMessageBytes(context.block, context.size, bytes,
                    [&](const std::uint8_t* blocks, std::size_t count) {
                        compress(context.state, blocks, count);
                    });
}

void Md4FamilyFinal(Md4FamilyContext& context, Md4FamilyDigest& digest,
                    Md4FamilyCompress compress) {
    // RFC 1320 and RFC 1321 section 3.2: the length low-order byte first.
    AddMessagePadding(context.block, context.size, std::endian::little,
                      [&](const std::uint8_t* blocks, std::size_t count) {
                          compress(context.state, blocks, count);
                      });
    // Section 3.5: A, B, C, D, each low-order byte first.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            digest[4 * i + k] = static_cast<std::uint8_t>(context.state[i] >> (8 * k));
    WipeMemory(&context, sizeof context);
}

}  // namespace marvessa
