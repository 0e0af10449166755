#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace marvessa::cli {
namespace {

TEST(Cli, AnswersVersionHelpAndList) {
    EXPECT_EQ(RunCliWith({"--version"}).out, "marvessa-cli 1.01.20190908\n");
    const CliRun help = RunCliWith({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_THAT(help.out, testing::HasSubstr("usage: marvessa-cli COMMAND"));
    EXPECT_EQ(RunCliWith({"list"}).status, kExitOk);
}

TEST(Cli, RejectsMissingAndUnknownCommandsWithUsage) {
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"no-such"}}) {
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, testing::HasSubstr("usage:"));
    }
}

}  // namespace
}  // namespace marvessa::cli
