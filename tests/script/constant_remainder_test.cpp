// The remainder by a constant divisor, which the loop of short forms works
// out by multiplications, gives what the division gives: for the helper
// itself over the whole range, and for scripts run once and in a loop.

#include "engine/hooks/ports.h"
#include "engine/script/constant_remainder.h"
#include "engine/script/global_commands.h"
#include "engine/script/value_ops.h"
#include "script/script_world.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace tk::testing {
namespace {

constexpr int32_t Least = std::numeric_limits<int32_t>::min();
constexpr int32_t Most = std::numeric_limits<int32_t>::max();

const int32_t Divisors[] = {1, 2, 3, -2, -3, 7, 10, 1000003, -1000003, 65536, -65536, 1 << 30, -(1 << 30), Most, -Most};
const int32_t Dividends[] = {0, 1, -1, 2, -2, Most, Least, Most - 1, Least + 1, 1000003, -1000003, 65535, 65536};

TEST(ConstantRemainder, MatchesTheDivisionOverTheRange) {
    auto expect = [](int32_t a, int32_t d) {
        ASSERT_TRUE(HasRemainderMagic(d));
        ASSERT_EQ(RemainderOf(a, MakeRemainderDivisor(d)), a % d) << a << " Mod " << d;
    };
    for (const int32_t d : Divisors)
        for (const int32_t a : Dividends) expect(a, d);
    std::mt19937_64 random(58);
    for (int n = 0; n < 200000; ++n) {
        const auto a = static_cast<int32_t>(random());
        auto d = static_cast<int32_t>(random());
        d >>= random() % 31;  // small divisors as often as large ones
        if (!HasRemainderMagic(d)) continue;
        expect(a, d);
        expect(a % 1000, d);
    }
    EXPECT_FALSE(HasRemainderMagic(0));
    EXPECT_FALSE(HasRemainderMagic(-1));
    EXPECT_FALSE(HasRemainderMagic(Least));
}

class RemainderScriptTest : public ScriptWorldTest {
protected:
    void SetUp() override {
        ScriptWorldTest::SetUp();
        InitializeGlobalCommands();
        InstallPort(&EnginePorts::library, &commands);
    }

    CommandLibrary commands;
};

// Every dividend by every divisor through a statement run once (the general
// evaluation) and in a loop (the short forms), beside the division's answer.
TEST_F(RemainderScriptTest, ARemainderInALoopGivesWhatOneEvaluationGives) {
    for (const int32_t d : {3, -3, 1000003, 65536, -Most, 1, -1}) {
        for (const int32_t a : Dividends) {
            // The least Long is not a literal: it is made as -Most - 1.
            const std::string value = a == Least ? "-2147483647 - 1" : std::to_string(a);
            const std::string set = "LOCAL a|LOCAL n|LOCAL k|SET a = " + value + "|";
            const std::string body = "SET n = (a + k * 0) Mod " + std::to_string(d);
            const std::string once = set + body + "|Return(n)";
            const std::string looped = set + ":top|" + body + "|SET k = k + 1|IF k < 3|GOTO top|ENDIF|Return(n)";
            for (const std::string& text : {once, looped}) {
                SCOPED_TRACE(text);
                hooks.errors.clear();
                const Variant result = RunSystemText(text.c_str());
                EXPECT_TRUE(hooks.errors.empty()) << FirstErrorLine().toStdString();
                EXPECT_EQ(ValueText(result), QString::number(d == -1 ? 0 : a % d));
            }
        }
    }
}

}  // namespace
}  // namespace tk::testing
