#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace marvessa::cli {
namespace {

// A standard input whose every read fails with an exception the command line
// does not expect, the way a defect deep inside a transform would surface.
class ThrowingBuffer : public std::streambuf {
  protected:
    int_type underflow() override { throw std::logic_error("simulated defect"); }
};

TEST(CliFailure, ReportsAnUnexpectedExceptionAsAnInternalErrorWithEmptyOutput) {
    ThrowingBuffer buffer;
    std::istream in(&buffer);
    in.exceptions(std::ios::badbit);  // let the buffer's exception through
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"upper"}, in, out, err), kExitInternalError);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "marvessa-cli: internal error: simulated defect\n");
}

}  // namespace
}  // namespace marvessa::cli
