// What the game programs do with their first argument before anything
// starts: the usage on -h and --help, 2 for an option they do not have, and
// a "-" that is part of a path or a later argument left alone.

#include "player/player_start.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tk {
namespace {

TEST(ProgramArguments, HelpPrintsTheUsageAndAnUnknownOptionAnswers2) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<int> code;
        const char* out;
        const char* err;
    } cases[] = {
        {{"prog"}, std::nullopt, "", ""},
        {{"prog", "--help"}, 0, "usage: prog X\n", ""},
        {{"prog", "-h"}, 0, "usage: prog X\n", ""},
        {{"prog", "-x"}, 2, "", "prog: unknown option -x\nusage: prog X\n"},
        {{"prog", "--helpme"}, 2, "", "prog: unknown option --helpme\nusage: prog X\n"},
        {{"prog", "/games/-h/DATA.qRC"}, std::nullopt, "", ""},
        {{"prog", "/games/My", "-reverse", "Game/DATA.qRC"}, std::nullopt, "", ""},
        {{"prog", "DATA.qRC", "-h"}, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        std::string joined;
        for (const std::string& argument : c.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
            joined += argument + " ";
        }
        SCOPED_TRACE(joined);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::optional<int> code = UsageExit(int(argv.size()), argv.data(), "prog", "usage: prog X\n");
        std::fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.err);
    }
}

}  // namespace
}  // namespace tk
