// What the game programs do with their first argument before anything
// starts: the usage on -h and --help, 2 for an option they do not have, and
// a "-" that is part of a path or a later argument left alone; and a box as
// the player writes it to standard error.

#include "player/player_host.h"
#include "player/player_start.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tk {
namespace {

// UsageExit gives back an exit code when the program must end and nullopt when its start goes on.
// It looks at the first argument alone and wants a whole match: "--helpme" is unknown rather than
// help, and an "-h" after DATA.qRC has no effect.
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
            // The pointers borrow the buffers of the table's strings, which outlive the call. No
            // null pointer closes the list, so the count passed beside it is its only bound.
            argv.push_back(const_cast<char*>(argument.c_str()));
            joined += argument + " ";
        }
        SCOPED_TRACE(joined);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::optional<int> code = UsageExit(int(argv.size()), argv.data(), "prog", "usage: prog X\n");
        // Text still in stdio's buffer goes out while the capture is in place, so it counts for
        // this case.
        std::fflush(stdout);
        // Both captures end before the checks, or the report of a failed check could be swallowed
        // by them.
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.err);
    }
}

// pellmor itself: help and a wrong option end it before any window.
TEST(ProgramArguments, PellmorAnswersHelpAndAWrongOption) {
    // Help expects this text on standard output; the wrong option expects it on standard error,
    // after the complaint.
    const QByteArray usage =
        "usage: pellmor [PACKAGE]\n"
        "Plays the game in the data package PACKAGE (by default DATA.qRC beside the program).\n";
    const struct {
        const char* argument;
        int code;
        QByteArray out;
        QByteArray err;
    } cases[] = {
        {"--help", 0, usage, {}},
        {"-h", 0, usage, {}},
        {"-reverse", 2, {}, "pellmor: unknown option -reverse\n" + usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        QProcess pellmor;
        pellmor.start(QStringLiteral(PELLMOR_PATH), {QLatin1String(c.argument)});
        // A program that cannot start or hangs for a minute ends the test here, since its exit
        // code and output would mean nothing.
        ASSERT_TRUE(pellmor.waitForFinished(60000)) << pellmor.errorString().toStdString();
        // The exit code only counts after a normal exit, so a crash has to fail on its own.
        EXPECT_EQ(pellmor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(pellmor.exitCode(), c.code);
        EXPECT_EQ(pellmor.readAllStandardOutput(), c.out);
        EXPECT_EQ(pellmor.readAllStandardError(), c.err);
    }
}

// The line is the program's name, the caption and the text, joined by ": " and closed by a
// newline. "\r\n" in the text comes out as "\n", blank lines stay, and an empty text still leaves
// the separator after the caption.
TEST(ProgramArguments, ABoxIsWrittenToStandardErrorWithItsCaption) {
    const struct {
        PlayerMessageBox box;
        const char* printed;
    } cases[] = {
        {{QStringLiteral("Could not load resource file properly.\n\nShort file."), QStringLiteral("Resource File Error"),
          MessageIcon::Error, nullptr},
         "pellmor: Resource File Error: Could not load resource file properly.\n\nShort file.\n"},
        {{QStringLiteral("Cannot load game information from file:\r\nINTRO.qst"), QStringLiteral("State Error"),
          MessageIcon::Error, nullptr},
         "pellmor: State Error: Cannot load game information from file:\nINTRO.qst\n"},
        {{QString(), QStringLiteral("Pellmor"), MessageIcon::None, nullptr}, "pellmor: Pellmor: \n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        PrintPlayerMessageBox("pellmor", c.box);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    }
}

}  // namespace
}  // namespace tk
