// Every name the language gives the command library has a command once the
// engine has started: the library prefixes and the single names.

#include "engine/language/builtin_symbols.h"
#include "engine/language/symbol_table.h"
#include "engine/script/global_commands.h"
#include "objects/object_world.h"

#include <QStringList>

namespace tk::testing {
namespace {

using CommandCoverageTest = ObjectWorldTest;

// Picks out the names this test is answerable for, either by prefix or by exact match, both
// case-sensitive. A symbol that fits neither list is skipped, not reported.
bool IsCommandLibraryName(const QString& name) {
    // The closing dot is part of the match, so "Math." takes in the names below it but not a bare
    // "Math".
    static const QStringList prefixes = {
        QStringLiteral("Inn."),       QStringLiteral("Loading."),  QStringLiteral("Main."),  QStringLiteral("MsgBox."),
        QStringLiteral("Music."),     QStringLiteral("Screen."),   QStringLiteral("Shop."),  QStringLiteral("Sound."),
        QStringLiteral("Structure."), QStringLiteral("Text."),     QStringLiteral("Collection."),
        QStringLiteral("Geometry."),  QStringLiteral("Color."),    QStringLiteral("Math."),  QStringLiteral("Table.")};
    // These must match whole. "Trigger.Toggle" is listed in full because "Trigger." is no prefix
    // above, so another name starting that way would not be checked.
    static const QStringList single = {
        QStringLiteral("Actor"),  QStringLiteral("Char"),       QStringLiteral("CharTeam"),
        QStringLiteral("Trigger.TimePassed"), QStringLiteral("Trigger.Toggle"), QStringLiteral("Trigger.Change"),
        QStringLiteral("Equipment"), QStringLiteral("Input"),   QStringLiteral("Interface"), QStringLiteral("Map"),
        QStringLiteral("Stat"),   QStringLiteral("DOORACTION"), QStringLiteral("Door"),      QStringLiteral("Exit"),
        QStringLiteral("Field"),  QStringLiteral("ViewField"),  QStringLiteral("Item"),      QStringLiteral("Effect"),
        QStringLiteral("Light"),  QStringLiteral("LoadMap"),    QStringLiteral("Magic"),     QStringLiteral("Object"),
        QStringLiteral("Pause"),  QStringLiteral("Quit"),       QStringLiteral("Return"),    QStringLiteral("Error"),
        QStringLiteral("Spawn"),  QStringLiteral("Speaker"),    QStringLiteral("Turret"),    QStringLiteral("TURRETMAIN"),
        QStringLiteral("Vehicle"), QStringLiteral("VEHICLEMAIN"), QStringLiteral("Zone")};
    for (const QString& prefix : prefixes)
        if (name.startsWith(prefix)) return true;
    return single.contains(name);
}

TEST_F(CommandCoverageTest, EveryCommandLibraryNameHasItsCommand) {
    // The macro keeps the second part of each symbol pair, so a symbol added to the language's
    // list lands here by itself. It is only checked, though, if the lists above cover its name.
    static const char* const names[] = {
#define TK_NAME_OF(member, name) name,
        TK_BUILTIN_SYMBOLS(TK_NAME_OF)
#undef TK_NAME_OF
    };
    int32_t checked = 0;
    for (const char* text : names) {
        const QString name = QString::fromUtf8(text);
        if (!IsCommandLibraryName(name)) continue;
        ++checked;
        // A null handler means the name has no command.
        EXPECT_NE(GlobalCommandHandler(InternSymbol(name)), nullptr) << name.toStdString();
    }
    // The three cursor names have no command of their own (the old Main.Cursor
    // names reach them and end in the unknown-identifier error).
    for (const char* text : {"Cursor.Effect", "Cursor.X", "Cursor.Y"})
        EXPECT_EQ(GlobalCommandHandler(InternSymbol(QString::fromUtf8(text))), nullptr) << text;
    // Without this floor the test would also pass if the filter let nothing through. At least 201
    // names must have been checked.
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace tk::testing
