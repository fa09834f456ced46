// Math.Abs, Math.Max and Math.Min and the remainder by a constant on whole
// numbers inside a loop, where the executor computes them in its short
// forms, give what the general evaluation gives; a library installed in
// place of the dispatcher's own still receives every call.

#include "engine/script/value_ops.h"
#include "engine/hooks/ports.h"
#include "engine/script/global_commands.h"
#include "script/script_world.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tk::testing {
namespace {

class WholeNumberCallsTest : public ScriptWorldTest {
protected:
    void SetUp() override {
        ScriptWorldTest::SetUp();
        InitializeGlobalCommands();
        InstallPort(&EnginePorts::library, &commands);
    }

    CommandLibrary commands;
};

struct CallCase {
    const char* expression;  // of a = -7, b = 3 and m, the least Long
    Variant::Type type;
    const char* text;
};

const CallCase callCases[] = {
    {"Math.Abs(a)", Variant::Long, "7"},
    {"Math.Abs(a) + 1", Variant::Long, "8"},
    {"b - Math.Abs(a - b)", Variant::Long, "-7"},
    {"Math.Max(a, b) * 2", Variant::Long, "6"},
    {"Math.Min(a, b + 1)", Variant::Long, "-7"},
    {"Math.Max(Math.Abs(a), b)", Variant::Long, "7"},
    {"Math.Min(-a, Math.Max(b, 5))", Variant::Long, "5"},
    {"Math.Abs(a, b)", Variant::Long, "7"},
    {"Math.Abs(m)", Variant::Double, "2147483648"},
    {"Math.Max(m, m)", Variant::Long, "-2147483648"},
    // A variable and the number after it as one step.
    {"a * 2 + b", Variant::Long, "-11"},
    {"b - a * 3", Variant::Long, "24"},
    {"(a + 1) * (b - 5)", Variant::Long, "12"},
    {"b * 3 * a", Variant::Long, "-63"},
    {"m * 1 - 1", Variant::Double, "-2147483649"},
};

const char* const Variables = "LOCAL a|LOCAL b|LOCAL m|LOCAL n|LOCAL k|SET a = -7|SET b = 3|SET m = -2147483647 - 1|";

TEST_F(WholeNumberCallsTest, LoopsGiveWhatOneEvaluationGives) {
    for (const CallCase& c : callCases) {
        SCOPED_TRACE(c.expression);
        const QString once = QStringLiteral("%1Return(%2)").arg(QLatin1String(Variables), QLatin1String(c.expression));
        const QString looped =
            QStringLiteral("%1:top|SET k = k + 1|SET n = %2|IF k < 3|GOTO top|ENDIF|Return(n)")
                .arg(QLatin1String(Variables), QLatin1String(c.expression));
        for (const QString& text : {once, looped}) {
            SCOPED_TRACE(text.toStdString());
            hooks.errors.clear();
            const Variant result = RunSystemText(text.toUtf8().constData());
            EXPECT_TRUE(hooks.errors.empty()) << FirstErrorLine().toStdString();
            EXPECT_EQ(result.type(), c.type);
            EXPECT_EQ(ValueText(result), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(WholeNumberCallsTest, ConditionsInALoopCallTheCommands) {
    const Variant result = RunSystemText(
        "LOCAL k|LOCAL n|:top|SET k = k + 1|IF Math.Abs(k - 3) = 1|SET n = n + 10|ELSEIF Math.Max(k, 4) > 4|"
        "SET n = n + 100|ENDIF|IF Math.Min(k, 6) < 6|GOTO top|ENDIF|Return(n)");
    EXPECT_TRUE(hooks.errors.empty()) << FirstErrorLine().toStdString();
    // k = 2 and 4 add 10 each, k = 5 and 6 add 100 each.
    EXPECT_EQ(ValueText(result), QStringLiteral("220"));
}

constexpr int32_t Least = std::numeric_limits<int32_t>::min();
constexpr int32_t Most = std::numeric_limits<int32_t>::max();

// Every dividend by every divisor through a statement run once (the general
// evaluation) and in a loop (the short forms), beside the division's answer.
TEST_F(WholeNumberCallsTest, ARemainderInALoopGivesWhatOneEvaluationGives) {
    for (const int32_t d : {3, -3, 1000003, 65536, -Most, 1, -1}) {
        for (const int32_t a : {0, 1, -1, 7, -7, Most, Least, Most - 1, 1000003, -1000003, 65536}) {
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

// Counts the global calls it forwards to the dispatcher.
class CountingLibrary : public CommandLibrary {
public:
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override {
        if (SymbolName(symbol) == QStringLiteral("Math.Abs")) ++absCalls;
        CommandLibrary::AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue,
                                            discardResult);
    }
    int32_t absCalls = 0;
};

TEST_F(WholeNumberCallsTest, AnotherLibraryReceivesEveryCall) {
    CountingLibrary counting;
    InstallPort(&EnginePorts::library, &counting);
    const Variant result = RunSystemText("LOCAL k|LOCAL n|:top|SET k = k + 1|SET n = n + Math.Abs(-k)|IF k < 5|GOTO top|ENDIF|Return(n)");
    EXPECT_TRUE(hooks.errors.empty()) << FirstErrorLine().toStdString();
    EXPECT_EQ(ValueText(result), QStringLiteral("15"));
    EXPECT_EQ(counting.absCalls, 5);
    InstallPort(&EnginePorts::library, &commands);
}

}  // namespace
}  // namespace tk::testing
