// Output held until commit: the bytes come out whole and in order whether
// they stayed in the small buffer, went on into chunks or spilled into the
// temporary file, and nothing comes out of a discarded result.
#include "cli/Output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace marvessa::cli {
namespace {

std::string Pattern(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 251);
    return bytes;
}

TEST(HeldOutput, GivesEveryWriteBackInOrder) {
    // Sizes that stay small, cross into a chunk, and fill the memory limit
    // of two chunks so that the rest goes to the file.
    for (const size_t total : {size_t{10}, size_t{64} << 10, (size_t{64} << 10) + 1, size_t{3} << 20, size_t{5} << 20}) {
        std::ostringstream stream;
        StreamOutput direct(stream);
        HeldOutput held(direct, size_t{4} << 20);
        std::string expected;
        for (size_t written = 0; written < total;) {
            const size_t piece = std::min<size_t>(total - written, 1 + (written * 7919) % 300000);
            const std::string bytes = Pattern(piece, static_cast<char>('a' + written % 26));
            held.write(bytes);
            expected += bytes;
            written += piece;
        }
        EXPECT_EQ(stream.str(), "") << total;
        held.commit();
        EXPECT_EQ(stream.str(), expected) << total;
    }
}

TEST(HeldOutput, DiscardedOutputLeavesNothing) {
    std::ostringstream stream;
    StreamOutput direct(stream);
    HeldOutput held(direct, size_t{2} << 20);
    held.write("short");
    held.discard();
    held.write("kept");
    held.commit();
    EXPECT_EQ(stream.str(), "kept");
}

}  // namespace
}  // namespace marvessa::cli
