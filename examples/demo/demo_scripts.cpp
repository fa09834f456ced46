#include "examples/demo/demo_scripts.h"

#include "examples/demo/demo_layout.h"

#include <QStringList>

namespace tk::demo {

namespace {

QString Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

// A text as a script's text constant; the game's texts hold no quote.
QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

const QString Main = QStringLiteral("Char(\"main\")");

QString Movement(WalkAxis axis) {
    return Main + (axis == WalkAxis::X ? QStringLiteral(".MovementX") : QStringLiteral(".MovementY"));
}

// A message box that waits for the Action control, then goes.
QStringList Say(const QString& text) {
    return {QStringLiteral("MsgBox.Show(%1)").arg(Quoted(text)), QStringLiteral("MsgBox.Hide")};
}

}  // namespace

QString WalkPressScript(WalkAxis axis, int32_t step) {
    return QStringLiteral("SET %1 = %2").arg(Movement(axis)).arg(step);
}

QString WalkReleaseScript(WalkAxis axis, int32_t step) {
    return Lines({QStringLiteral("IF %1 = %2").arg(Movement(axis)).arg(step),
                  QStringLiteral("SET %1 = 0").arg(Movement(axis)), QStringLiteral("ENDIF")});
}

QString ActionScript() { return Main + QStringLiteral(".Action"); }

QString MenuScript() {
    // The choices follow the text, each after "\Q"; the box keeps the
    // selection until it is hidden.
    const QString box = QStringList{MenuText, MenuSave, MenuBack, MenuQuit}.join(QStringLiteral("\\Q"));
    QStringList lines{QStringLiteral("MsgBox.Show(%1)").arg(Quoted(box)),
                      QStringLiteral("IF MsgBox.SelectedNumber = %1").arg(MenuSaveChoice),
                      QStringLiteral("MsgBox.Hide"), QStringLiteral("Main.SaveTo(%1)").arg(SaveSlot)};
    lines << Say(SavedText);
    lines << QStringLiteral("ELSEIF MsgBox.SelectedNumber = %1").arg(MenuQuitChoice) << QStringLiteral("MsgBox.Hide")
          << QStringLiteral("Quit") << QStringLiteral("ELSE") << QStringLiteral("MsgBox.Hide")
          << QStringLiteral("ENDIF");
    return Lines(lines);
}

QString QuestionScript() {
    const QString box = QStringList{QuestionText, ChoiceYes, ChoiceNo}.join(QStringLiteral("\\Q"));
    QStringList lines{QStringLiteral("MsgBox.Show(%1)").arg(Quoted(box)),
                      QStringLiteral("IF MsgBox.SelectedNumber = 0"), QStringLiteral("MsgBox.Hide")};
    lines << Say(ReplyYes) << QStringLiteral("ELSE") << QStringLiteral("MsgBox.Hide") << Say(ReplyNo)
          << QStringLiteral("ENDIF");
    return Lines(lines);
}

QString OpenDoorScript(const QString& doorName, const QString& carry) {
    return Lines({QStringLiteral("IF Door(%1).OpenAmount = 1").arg(Quoted(doorName)), carry, QStringLiteral("ELSE"),
                  QStringLiteral("SET Door(%1).OpenFuture = 1").arg(Quoted(doorName)), QStringLiteral("ENDIF")});
}

QString DoorOpenedScript(const QString& mapName, int32_t cellX, int32_t cellY, const QString& facing) {
    // Position takes the cell's corner and puts the character at its centre.
    return QStringLiteral("%1.Position(%2, %3, %4, 0, %5)")
        .arg(Main, Quoted(mapName))
        .arg(cellX * CellUnits)
        .arg(cellY * CellUnits)
        .arg(Quoted(facing));
}

QString PickUpScript() {
    // The pick-up system hands over what was taken as the script's parameters.
    return Lines({QStringLiteral("IF itemCount > 0"), Main + QStringLiteral(".AddItem(itemName, itemCount)"),
                  QStringLiteral("Main.SystemMessage(%1 & itemName & %2)")
                      .arg(Quoted(PickUpLogBefore), Quoted(PickUpLogAfter)),
                  Main + QStringLiteral(".AttachEffect(\"Sparkle\", -1, 0, 0)"),
                  QStringLiteral("ENDIF")});
}

QString NewGameScript() {
    return Lines({QStringLiteral("SET %1.CanMove = 0").arg(Main),
                  QStringLiteral("SET Interface(%1).On = 1").arg(Quoted(TitleInterfaceName)),
                  QStringLiteral("Main.WaitControl(\"Action\")"),
                  QStringLiteral("SET Interface(%1).On = 0").arg(Quoted(TitleInterfaceName)),
                  QStringLiteral("SET %1.CanMove = 1").arg(Main)});
}

QString ScriptTestScript() {
    return Lines({QStringLiteral("Main.SystemMessage(%1)").arg(Quoted(ScriptTestLine)),
                  QStringLiteral("Main.SaveSetting(%1, %2, %3)")
                      .arg(Quoted(ScriptTestSection), Quoted(ScriptTestKey), Quoted(ScriptTestLine)),
                  QStringLiteral("Pause(%1)").arg(ScriptTestPause), QStringLiteral("Quit")});
}

QString StatusValueScript() {
    return QStringLiteral("Return(%1 & %2.ItemCount(%3))").arg(Quoted(StatusPrefix), Main, Quoted(ItemName));
}

}  // namespace tk::demo
