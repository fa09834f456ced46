#pragma once

// What a session shows after a script that evaluates its own text without
// end has met the nesting bound, looked at from inside the running game, and
// what it must show: one script error, reported from each level out, with
// nothing left running and the scripts that follow working.

#include "support/system_script_run.h"

#include "engine/base/settings.h"
#include "engine/model/script_state.h"
#include "engine/script/executor.h"
#include "engine/script/value_ops.h"
#include "engine/session/logs.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace tk::testing {

// The script that never stops evaluating itself; its Quit is never reached.
inline const QString SelfEvaluatingScript =
    QStringLiteral("LOCAL code|SET code = \"Structure.Evaluate(code)\"|Structure.Evaluate(code)|Quit");

struct NestingSeen {
    QString errorLog;
    int32_t depth = -1;
    bool stackEmpty = false;
    Variant later;
};

// Called while the game runs, after the start script has failed.
inline NestingSeen SeeNesting() {
    NestingSeen seen;
    QFile log(QDir(GameUserFolder).filePath(ErrorLogName));
    if (log.open(QIODevice::ReadOnly)) seen.errorLog = QString::fromLatin1(log.readAll());
    seen.depth = ScriptNestingDepth();
    seen.stackEmpty = CallStack.empty();
    seen.later = RunSystemScriptText(QStringLiteral("Return(Structure.Evaluate(\"Return(4)\") + 1)"));
    return seen;
}

inline void ExpectOneNestingErrorAndTheGameGoingOn(const NestingSeen& seen) {
    EXPECT_EQ(seen.errorLog.count(QStringLiteral("Error: Scripts are nested too deeply: more than %1 scripts")
                                      .arg(MaxScriptNesting)),
              1)
        << seen.errorLog.left(2000).toStdString();
    EXPECT_EQ(seen.errorLog.count(QStringLiteral("  from System Script Trigger: 0\r\n")), MaxScriptNesting - 1);
    EXPECT_TRUE(seen.errorLog.endsWith(QStringLiteral("[3]: Structure.Evaluate(code)\r\n")));
    EXPECT_EQ(seen.depth, 0);
    EXPECT_TRUE(seen.stackEmpty);
    EXPECT_EQ(seen.later.type(), Variant::Long);
    EXPECT_EQ(ValueText(seen.later), QStringLiteral("5"));
}

}  // namespace tk::testing
