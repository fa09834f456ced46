// The whole-number operators at the exact ends of the Long: a result that
// still fits stays a Long, one past either end becomes a Double, in every
// form the executor evaluates (an argument, an assignment, a loop's short
// forms with variable and number operands, a variable stepping itself).

#include "engine/script/value_ops.h"
#include "script/script_world.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

using LongBoundsTest = ScriptWorldTest;

constexpr const char* Max = "2147483647";
constexpr const char* Min = "-2147483647 - 1";

struct BoundCase {
    const char* a;
    const char* b;
    const char* expression;  // of the variables a and b
    Variant::Type type;
    const char* text;
};

const BoundCase boundCases[] = {
    {Max, "0", "a + b", Variant::Long, "2147483647"},
    {"2147483646", "1", "a + b", Variant::Long, "2147483647"},
    {Max, "1", "a + b", Variant::Double, "2147483648"},
    {Min, "0", "a + b", Variant::Long, "-2147483648"},
    {Min, "1", "a - b", Variant::Double, "-2147483649"},
    {"-2147483647", "1", "a - b", Variant::Long, "-2147483648"},
    {"-1", Min, "a - b", Variant::Long, "2147483647"},
    {"0", Min, "a - b", Variant::Double, "2147483648"},
    {Max, "1", "a * b", Variant::Long, "2147483647"},
    {"65536", "32768", "a * b", Variant::Double, "2147483648"},
    {"-65536", "32768", "a * b", Variant::Long, "-2147483648"},
    {"46341", "46340", "a * b", Variant::Long, "2147441940"},
    {"46341", "46341", "a * b", Variant::Double, "2147488281"},
    {Min, "1", "a \\ b", Variant::Long, "-2147483648"},
    {Max, "-1", "a \\ b", Variant::Long, "-2147483647"},
    {Min, "-1", "a \\ b", Variant::Double, "2147483648"},
    {Min, "-1", "a Mod b", Variant::Long, "0"},
    {Max, "0", "-a", Variant::Long, "-2147483647"},
    {Min, "0", "-a", Variant::Double, "2147483648"},
};

// The statement contexts; %1 stands for the expression.
const char* const forms[] = {
    "Return(%1)",
    "LOCAL n|SET n = %1|Return(n)",
    "LOCAL n|LOCAL k|:top|SET k = k + 1|SET n = %1|IF k < 3|GOTO top|ENDIF|Return(n)",
};

QString Parenthesised(const char* value) { return QStringLiteral("(%1)").arg(QString::fromUtf8(value)); }

TEST_F(LongBoundsTest, ResultsStayLongUpToTheEndsAndBecomeDoublesPastThem) {
    for (const BoundCase& c : boundCases) {
        SCOPED_TRACE(c.expression);
        SCOPED_TRACE(c.b);
        SCOPED_TRACE(c.a);
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        const QString set = QStringLiteral("LOCAL a|LOCAL b|SET a = %1|SET b = %2|").arg(a, b);
        const QString expression = QString::fromUtf8(c.expression);
        QString withNumberB = expression;
        withNumberB.replace(QLatin1Char('b'), Parenthesised(c.b));
        QString withNumbers = withNumberB;
        withNumbers.replace(QLatin1Char('a'), Parenthesised(c.a));
        std::vector<QString> texts;
        for (const char* form : forms) {
            const QString f = QString::fromUtf8(form);
            texts.push_back(set + f.arg(expression));   // variable operands
            texts.push_back(set + f.arg(withNumberB));  // a number operand
            // The lowest Long is itself a sum, and a sign before it a second negation.
            if (!expression.startsWith(QLatin1Char('-'))) texts.push_back(f.arg(withNumbers));  // numbers only
        }
        // A variable stepping itself in a loop.
        texts.push_back(QStringLiteral("LOCAL a|LOCAL b|LOCAL k|SET b = %1|:top|SET a = %2|SET k = k + 1|"
                                       "SET a = %3|IF k < 3|GOTO top|ENDIF|Return(a)")
                            .arg(b, a, withNumberB));
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            hooks.errors.clear();
            const Variant result = RunSystemText(text.toUtf8().constData());
            EXPECT_TRUE(hooks.errors.empty()) << FirstErrorLine().toStdString();
            EXPECT_EQ(result.type(), c.type);
            EXPECT_EQ(ValueText(result), QString::fromUtf8(c.text));
        }
    }
}

}  // namespace
}  // namespace tk::testing
