// The Main commands: the local player's saved games and settings, money,
// points and play time, the party and its controlled member, controls,
// interface focus, pausing, game speed, restarting and system messages.

#include "engine/objects/session_commands.h"

#include "engine/base/error.h"
#include "engine/base/shared.h"
#include "engine/io/ini.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/global_commands.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/script_library.h"
#include "engine/script/support_procedures.h"
#include "engine/script/saved_games.h"
#include "engine/script/value_ops.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/interface_runtime.h"
#include "engine/session/message_box_system.h"
#include "engine/session/message_log.h"
#include "engine/world/input_system.h"
#include "engine/world/inventory.h"
#include "engine/world/play_operations.h"
#include "engine/world/targets.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tk {

namespace {

// ---------------------------------------------------------------- the local player

Player& LocalPlayerRecord() {
    if (LocalPlayer < 0 || size_t(LocalPlayer) >= Players.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return Players[size_t(LocalPlayer)];
}

int32_t PartySize() { return static_cast<int32_t>(LocalPlayerRecord().Party.size()); }

// The actor of the local player's member at the position, nullptr when its
// map holds none. Looked up anew after anything that may run a script.
Actor* MemberActor(int32_t position) {
    const Player& player = LocalPlayerRecord();
    if (position < 0 || size_t(position) >= player.Party.size()) return nullptr;
    return MapActor(player.MapIndex, player.Party[size_t(position)].ActorIndex);
}

bool InParty(int32_t position) {
    const Actor* actor = MemberActor(position);
    return actor != nullptr && actor->NonExistent == 0;
}

// ---------------------------------------------------------------- saved games and settings

QString SlotArgument(const CommandCall& call) { return SlotFilePath(call.LongArgument(1)); }

void MainSave(CommandCall& call) {
    ClearControlledMemberInput();
    OpenSlotMenu(SaveSlotListBox);
    call.Wait({.Flags = WaitMenuClosed});
}

void MainLoad(CommandCall& call) {
    ClearControlledMemberInput();
    OpenSlotMenu(LoadSlotListBox);
    call.Wait({.Flags = WaitMenuClosed});
}

// A failed save raises: the script learns that the slot was not written.
void MainSaveTo(CommandCall& call) { SaveGame(SlotArgument(call)); }

// The load the load menu makes: the running game is kept in a backup that
// is loaded back when the slot cannot be, and nothing is loaded when the
// backup cannot be written; the procedure reports its failures.
void MainLoadFrom(CommandCall& call) { LoadGameWithBackup(SlotArgument(call)); }

void MainSaveExists(CommandCall& call) {
    call.Value = Variant(int32_t(QFileInfo(SlotArgument(call)).isFile() ? 1 : 0));
}

void MainDelete(CommandCall& call) { QFile::remove(SlotArgument(call)); }

void MainSaves(CommandCall& call) { call.Value = Variant(SaveCount); }

void MainSaveDisabled(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(SaveDisabled); }

void MainLoadSetting(CommandCall& call) {
    call.Value = Variant(ReadIniString(UserSettingsPath(), call.TextArgument(1), call.TextArgument(2),
                                       call.TextArgument(3)));
}

// A section or key name holding these would be read back as another name
// or split the file's line.
void RequireSettingName(const QString& what, const QString& name) {
    if (name.contains(u']') || name.contains(u'=') || name.contains(u'\r') || name.contains(u'\n'))
        Fail(QStringLiteral("The setting %1 \"%2\" cannot hold \"]\", \"=\" or a line break.").arg(what, name));
}

void MainSaveSetting(CommandCall& call) {
    const QString section = call.TextArgument(1);
    const QString key = call.TextArgument(2);
    RequireSettingName(QStringLiteral("section"), section);
    RequireSettingName(QStringLiteral("key"), key);
    // Never null: a null value would remove the key.
    QString value = OneLineIniValue(call.TextArgument(3));
    if (value.isNull()) value = QStringLiteral("");
    WriteIniString(UserSettingsPath(), section, key, value);
}

// ---------------------------------------------------------------- money, points, time

void MainMoney(CommandCall& call) {
    Player& player = LocalPlayerRecord();
    if (call.IsSet) {
        player.Money = std::max<int64_t>(ValueToCurrency(call.NewValue), 0);
        return;
    }
    call.Value = Variant::MakeCurrency(player.Money);
}

void MainMoneyFormatted(CommandCall& call) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the amount of money through this formatted command."));
    call.Value = Variant(FormatMoney(LocalPlayerRecord().Money));
}

void MainPoints(CommandCall& call) { call.Binding = FieldBinding::Of(LocalPlayerRecord().Points); }

// The play time as a date's time of day: hours wrap after a day of play.
// The day factor is the single that falls a little short of 1 / 86,400,000;
// the time is rounded to the nearest second.
struct TimeOfDay {
    int32_t Hours, Minutes, Seconds;
};

TimeOfDay PlayTimeOfDay() {
    constexpr float DayPerMillisecond = 1.157407E-08f;
    const double days = std::fabs(double(PlayTime) * double(DayPerMillisecond));
    const int64_t seconds = std::llround((days - std::floor(days)) * 86400.0) % 86400;
    return {int32_t(seconds / 3600), int32_t(seconds / 60 % 60), int32_t(seconds % 60)};
}

QString TwoDigits(int32_t value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); }

void MainPlayTimeSemicolon(CommandCall& call) {
    const TimeOfDay time = PlayTimeOfDay();
    call.Value = Variant(TwoDigits(time.Hours) + u':' + TwoDigits(time.Minutes) + u':' + TwoDigits(time.Seconds));
}

void MainPlayTimeSlash(CommandCall& call) {
    const TimeOfDay time = PlayTimeOfDay();
    call.Value = Variant(TwoDigits(time.Hours) + QStringLiteral("h ") + TwoDigits(time.Minutes) +
                         QStringLiteral("m ") + TwoDigits(time.Seconds) + u's');
}

void MainSteps(CommandCall& call) { call.Value = Variant(StepCount); }

void MainSpeed(CommandCall& call) {
    call.Binding = FieldBinding::Of(GameSpeed);
    call.Binding.HasLower = true;
    call.Binding.Lower = 0;
}

// ---------------------------------------------------------------- the session

void MainPaused(CommandCall& call) {
    if (call.IsSet) {
        SetPaused(ParseBoolean(ValueText(call.NewValue), true) != 0);
        return;
    }
    call.Value = Variant(uint8_t(GamePaused ? 1 : 0));
}

void MainRestart(CommandCall&) { RestartGame(); }

void MainSystemMessage(CommandCall& call) { AddSystemMessage(call.TextArgument(1), false); }

template <typename Record>
Variant NamesOf(const std::vector<Record>& records) {
    std::vector<QString> names;
    names.reserve(records.size());
    for (const Record& record : records) names.push_back(record.Name);
    return Variant(std::move(names));
}

void MainStatistics(CommandCall& call) { call.Value = NamesOf(Statistics); }
void MainEquipmentAreas(CommandCall& call) { call.Value = NamesOf(EquipmentAreas); }

// ---------------------------------------------------------------- the party

void MainParty(CommandCall& call) {
    const bool byPosition = GameSettings.LegacyActorPWildcard != 0;
    std::vector<QString> members;
    for (int32_t position = 0; position < PartySize(); ++position) {
        if (!InParty(position)) continue;
        members.push_back(byPosition ? QStringLiteral("P%1").arg(position) : MemberActor(position)->Name);
    }
    call.Value = Variant(std::move(members));
}

void MainPrimaryMember(CommandCall& call) {
    if (!call.IsSet) {
        call.Value = Variant(LocalPlayerRecord().ControlledMember);
        return;
    }
    const int32_t member = ValueToLong(call.NewValue);
    if (member < 0 || member >= PartySize()) Fail(QStringLiteral("Party member \"%1\" does not exist.").arg(member));
    if (!InParty(member)) {
        const Actor* actor = MemberActor(member);
        Fail(QStringLiteral(
                 "Party member \"%1\" (%2) is currently not in the party, and therefore can't be controlled.")
                 .arg(QString::number(member), actor != nullptr ? actor->Name : QString()));
    }
    SetControlledMember(LocalPlayer, member);
}

bool CanTakeControl(int32_t position) {
    if (!InParty(position)) return false;
    const Actor* actor = MemberActor(position);
    return !actor->StatisticValues.empty() && actor->StatisticValues.front().Current >= 1;
}

void MainSwitchPrimaryMember(CommandCall& call) {
    const int32_t count = PartySize();
    if (count < 2) return;
    const int32_t start = LocalPlayerRecord().ControlledMember;
    int32_t position = start;
    // At most one round: without a controlled member the walk never meets
    // its start again.
    for (int32_t step = 0; step < count; ++step) {
        const int32_t last = count - 1;
        position = call.BooleanArgument(1) ? (position + last) % count : (position + 1) % count;
        if (position < 0) position += count;
        if (CanTakeControl(position)) {
            SetControlledMember(LocalPlayer, position);
            return;
        }
        if (position == start) return;
    }
}

void MainExperience(CommandCall& call) {
    const int32_t amount = call.LongArgument(1);
    // A level change runs a script: the party is read again at every member.
    for (int32_t position = 0; position < PartySize(); ++position)
        if (InParty(position)) AddExperience(LocalPlayer, position, amount);
}

// ---------------------------------------------------------------- controls

int32_t ControlArgument(const Variant& value) { return ValueToLong(ResolveControlId(ValueText(value), true).Value); }

void TestControlCommand(CommandCall& call, int32_t edge) {
    if (call.IsSet) Fail(QStringLiteral("You cannot alter a control's pressed state."));
    const int32_t control = ControlArgument(call.Argument(1).Value);
    call.Value = Variant(int32_t(TestControl(LocalPlayer, KindNamedControl, control, edge) ? 1 : 0));
}

void MainControl(CommandCall& call) { TestControlCommand(call, 0); }
void MainControlDown(CommandCall& call) { TestControlCommand(call, 1); }
void MainControlUp(CommandCall& call) { TestControlCommand(call, -1); }

void MainWaitControl(CommandCall& call) {
    call.Wait({.Controls = Variant(ControlArgument(call.Argument(1).Value))});
}

void MainWaitControl2(CommandCall& call) {
    std::vector<Variant> controls{Variant(uint8_t(call.BooleanArgument(1) ? 1 : 0))};
    for (const Variant& control : ArrayElements(PackArguments(call.Arguments, call.LastArgument, 1)))
        controls.emplace_back(ControlArgument(control));
    call.Wait({.Controls = Variant(std::move(controls))});
}

// ---------------------------------------------------------------- interfaces

void MainWaitInterfaces(CommandCall& call) { call.Wait({.Flags = WaitNoFocus}); }

int32_t InterfaceArgument(const Variant& value) {
    return ValueToLong(ResolveInterfaceId(ValueText(value), true).Value);
}

bool HasFocus() { return FocusedInterface >= 0 && Maps.Contains(FocusedInterface); }

void MainInterface(CommandCall& call) {
    if (call.IsSet) {
        FocusInterface(InterfaceArgument(call.NewValue));
        return;
    }
    call.Value = Variant(HasFocus() ? Maps[FocusedInterface].Name : QString());
}

void MainChangeInterface(CommandCall& call) {
    // Resolved first, so that an unknown name leaves the focused interface on.
    const int32_t next = InterfaceArgument(call.Argument(1).Value);
    // Switched off with its input set left on: taking the focus away first
    // would disable that set and could complete a trigger's release.
    if (HasFocus() && !call.BooleanArgument(2)) SwitchInterfaceOffKeepingFocus(FocusedInterface);
    FocusInterface(next);
}

}  // namespace

void RegisterMainCommands() {
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"Main.Save", &MainSave},
        {"Main.Load", &MainLoad},
        {"Main.SaveTo", &MainSaveTo},
        {"Main.LoadFrom", &MainLoadFrom},
        {"Main.SaveExists", &MainSaveExists},
        {"Main.Delete", &MainDelete},
        {"Main.Saves", &MainSaves},
        {"Main.SaveDisabled", &MainSaveDisabled},
        {"Main.LoadSetting", &MainLoadSetting},
        {"Main.SaveSetting", &MainSaveSetting},
        {"Main.Money", &MainMoney},
        {"Main.MoneyFormatted", &MainMoneyFormatted},
        {"Main.Points", &MainPoints},
        {"Main.PlayTimeSemicolon", &MainPlayTimeSemicolon},
        {"Main.PlayTimeSlash", &MainPlayTimeSlash},
        {"Main.Steps", &MainSteps},
        {"Main.Speed", &MainSpeed},
        {"Main.Paused", &MainPaused},
        {"Main.Restart", &MainRestart},
        {"Main.SystemMessage", &MainSystemMessage},
        {"Main.Statistics", &MainStatistics},
        {"Main.EquipmentAreas", &MainEquipmentAreas},
        {"Main.Party", &MainParty},
        {"Main.PrimaryMember", &MainPrimaryMember},
        {"Main.SwitchPrimaryMember", &MainSwitchPrimaryMember},
        {"Main.Experience", &MainExperience},
        {"Main.Control", &MainControl},
        {"Main.ControlDown", &MainControlDown},
        {"Main.ControlUp", &MainControlUp},
        {"Main.WaitControl", &MainWaitControl},
        {"Main.WaitControl2", &MainWaitControl2},
        {"Main.WaitInterfaces", &MainWaitInterfaces},
        {"Main.Interface", &MainInterface},
        {"Main.ChangeInterface", &MainChangeInterface},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
