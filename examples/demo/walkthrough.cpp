#include "examples/demo/walkthrough.h"

#include "examples/demo/demo_layout.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/message_log.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/world/targets.h"
#include "platform/input/key_codes.h"
#include "player/frm_main.h"
#include "player/frm_start.h"
#include "player/frm_start_load.h"
#include "player/player_host.h"
#include "player/player_start.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace tk::demo {

namespace {

// The loop's phase while it pumps the window's events at the start of a pass.
bool LoopPumps() { return LoopPhase == QLatin1String("Intro"); }

SDL_Scancode ScancodeOf(uint8_t code) {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        if (input::KeyCodeFromScancode(scancode) == code) return static_cast<SDL_Scancode>(scancode);
    return SDL_SCANCODE_UNKNOWN;
}

uint32_t GameWindowId() {
    const frmMain* window = ThePlayerHost().GameWindow();
    return window != nullptr && window->Window() != nullptr ? SDL_GetWindowID(window->Window()) : 0;
}

// A key as the window system reports it to the game window.
void PushKey(uint8_t code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.windowID = GameWindowId();
    event.key.keysym.scancode = ScancodeOf(code);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    SDL_PushEvent(&event);
}

// The game window's close box.
void PushCloseBox() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = GameWindowId();
    SDL_PushEvent(&event);
}

const Player* LocalPlayerRecord() {
    if (LocalPlayer < 0 || size_t(LocalPlayer) >= Players.size()) return nullptr;
    return &Players[size_t(LocalPlayer)];
}

const Actor* ControlledActor() {
    const Player* player = LocalPlayerRecord();
    if (player == nullptr || !Maps.Contains(player->MapIndex)) return nullptr;
    const int32_t actor = LocalControlledActor(player->MapIndex);
    return actor < 0 ? nullptr : MapActor(player->MapIndex, actor);
}

int32_t CountOf(const std::vector<InventoryEntry>& inventory, const QString& itemName) {
    int32_t count = 0;
    for (const InventoryEntry& entry : inventory) {
        if (entry.ItemIndex < 0 || size_t(entry.ItemIndex) >= Items.size()) continue;
        if (Items[size_t(entry.ItemIndex)].Name.compare(itemName, Qt::CaseInsensitive) == 0) count += entry.Count;
    }
    return count;
}

class Walk {
public:
    Walk(StartMenuRun& run, const std::vector<WalkStep>& steps, const WalkOptions& options)
        : run_(run), steps_(steps), options_(options) {}

    WalkResult Run() {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [this] { OnPump(); });
        timer.start(0);
        const auto display = ThePlayerHost().display;
        ThePlayerHost().display = [this](const PlayerMessageBox& box) {
            const QString text = QStringLiteral("a message box \"%1\" said: %2").arg(box.caption, box.text);
            Fail(current_ < steps_.size() ? Line(steps_[current_], text) : text);
        };
        while (!failed_ && current_ < steps_.size()) {
            const WalkStep& step = steps_[current_];
            if (step.action != StepAction::NewGame && step.action != StepAction::LoadGame) {
                Fail(Line(step, QStringLiteral("no session runs")));
                break;
            }
            StartSession(step);
            SessionOver();
        }
        timer.stop();
        ThePlayerHost().display = display;
        result_.passed = !failed_ && current_ >= steps_.size();
        return result_;
    }

private:
    void StartSession(const WalkStep& step) {
        frmStart* menu = run_.menu;
        if (menu == nullptr) {
            Fail(Line(step, QStringLiteral("no start menu is shown")));
            return;
        }
        frame_ = 0;
        sessionRan_ = false;
        closing_ = false;
        if (step.action == StepAction::NewGame) {
            menu->ClickAction(0);
            return;
        }
        menu->ClickAction(1);
        frmStartLoad* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* load = qobject_cast<frmStartLoad*>(window); load != nullptr && load->isVisible()) dialog = load;
        if (dialog == nullptr) {
            Fail(Line(step, QStringLiteral("the start menu showed no load-game dialog")));
            return;
        }
        if (step.slot < 0 || step.slot >= SaveSlotCount || !dialog->buttonSlot[size_t(step.slot)]->isEnabled()) {
            Fail(Line(step, QStringLiteral("slot %1 holds no saved game").arg(step.slot + 1)));
            dialog->close();
            return;
        }
        dialog->ClickSlot(step.slot);
    }

    // The session has returned to the start menu.
    void SessionOver() {
        clock_.reset();
        SetTickCountOverride(std::nullopt);
        // Nothing stays held into the next session.
        Hold({});
        if (failed_ || current_ >= steps_.size()) return;
        const WalkStep& step = steps_[current_];
        if (step.action == StepAction::CloseBox && sessionRan_) {
            Pass(step);
            return;
        }
        if (!sessionRan_) {
            Fail(Line(step, QStringLiteral("the session ended before its game loop ran")));
            return;
        }
        Fail(Line(step, QStringLiteral("the session ended while waiting for %1").arg(step.waitsFor)));
    }

    // After each frame of the game loop, as the loop pumps the window's events.
    void OnPump() {
        if (failed_ || closing_ || current_ >= steps_.size()) return;
        if (RenderDevice == nullptr || !LoopPumps() || ThePlayerHost().GameWindow() == nullptr) return;
        sessionRan_ = true;
        AdvanceClock();
        const WalkStep* step = &steps_[current_];
        if (StepDone(*step)) {
            Pass(*step);
            if (current_ >= steps_.size()) {
                Close();
                return;
            }
            step = &steps_[current_];
            if (step->action == StepAction::NewGame || step->action == StepAction::LoadGame) {
                Fail(Line(*step, QStringLiteral("a session runs still")));
                return;
            }
        } else if (frame_ >= step->frameLimit) {
            QString text = QStringLiteral("timed out after %1 frames waiting for %2").arg(frame_).arg(step->waitsFor);
            if (step->outcome) text += QStringLiteral("; now ") + step->outcome();
            Fail(Line(*step, text));
            return;
        }
        PlayFrame(*step);
    }

    bool StepDone(const WalkStep& step) const {
        if (step.action == StepAction::CloseBox || size_t(frame_) < step.keys.size()) return false;
        return !step.condition || step.condition();
    }

    const KeyFrame& StepKeys(const WalkStep& step) const {
        const size_t count = step.keys.size();
        if (size_t(frame_) < count) return step.keys[size_t(frame_)];
        return step.repeat && count > 0 ? step.keys[size_t(frame_) % count] : step.hold;
    }

    void PlayFrame(const WalkStep& step) {
        if (step.action == StepAction::CloseBox && frame_ == 0) {
            Hold({});
            PushCloseBox();
        } else if (step.action != StepAction::CloseBox) {
            Hold(StepKeys(step));
        }
        ++frame_;
    }

    // The tick counter stands still but for the walk's own frame time.
    void AdvanceClock() {
        clock_ = clock_ ? *clock_ + options_.frameMilliseconds : TickCount();
        SetTickCountOverride(clock_);
    }

    void Hold(const KeyFrame& keys) {
        for (uint8_t key : held_)
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) PushKey(key, false);
        for (uint8_t key : keys)
            if (std::find(held_.begin(), held_.end(), key) == held_.end()) PushKey(key, true);
        held_ = keys;
    }

    // Ends the session that runs, if any, as its close box does.
    void Close() {
        if (closing_ || ThePlayerHost().GameWindow() == nullptr) return;
        closing_ = true;
        Hold({});
        PushCloseBox();
    }

    static QString Line(const WalkStep& step, const QString& text) { return step.name + QStringLiteral(": ") + text; }

    void Pass(const WalkStep& step) {
        QString text = step.outcome ? step.outcome() : QString();
        if (step.action == StepAction::Play) {
            const QString frames = frame_ == 1 ? QStringLiteral("1 frame") : QStringLiteral("%1 frames").arg(frame_);
            text = text.isEmpty() ? frames : text + QStringLiteral(" (") + frames + QStringLiteral(")");
        }
        Report(QStringLiteral("ok    ") + (text.isEmpty() ? step.name : Line(step, text)));
        ++current_;
        frame_ = 0;
    }

    void Fail(const QString& text) {
        if (failed_) return;
        failed_ = true;
        Report(QStringLiteral("FAIL  ") + text);
        Close();
    }

    void Report(const QString& line) {
        result_.lines.push_back(line);
        if (options_.print) options_.print(line);
    }

    StartMenuRun& run_;
    const std::vector<WalkStep>& steps_;
    const WalkOptions& options_;
    WalkResult result_;
    size_t current_ = 0;
    // Frames of the game loop since the step began.
    int32_t frame_ = 0;
    KeyFrame held_;
    std::optional<int32_t> clock_;
    bool failed_ = false;
    bool closing_ = false;
    bool sessionRan_ = false;
};

}  // namespace

WalkResult RunWalk(StartMenuRun& run, const std::vector<WalkStep>& steps, const WalkOptions& options) {
    Walk walk(run, steps, options);
    return walk.Run();
}

void DeleteMenuWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<frmStart*>(window) || qobject_cast<frmStartLoad*>(window)) delete window;
}

std::vector<KeyFrame> Tap(uint8_t key) { return {{key}, {}}; }

QString PartyMapName() {
    const Player* player = LocalPlayerRecord();
    if (player == nullptr || player->MapIndex < 0 || !Maps.Contains(player->MapIndex)) return {};
    return Maps[player->MapIndex].Name;
}

bool PartyPosition(float& x, float& y, float& z) {
    const Actor* actor = ControlledActor();
    if (actor == nullptr) return false;
    x = actor->X;
    y = actor->Y;
    z = actor->Z;
    return true;
}

int32_t HeldItemCount(const QString& itemName) {
    const Player* player = LocalPlayerRecord();
    if (player == nullptr) return 0;
    int32_t count = CountOf(player->Inventory, itemName);
    for (const PartyMemberRecord& member : player->Party)
        if (const Actor* actor = MapActor(player->MapIndex, member.ActorIndex)) count += CountOf(actor->Inventory, itemName);
    return count;
}

bool MessageLogShows(const QString& text) {
    return std::any_of(MessageLog.begin(), MessageLog.end(),
                       [&text](const MessageLogEntry& entry) { return entry.Text.contains(text); });
}

bool ScriptBoxShows(const QString& text) { return MessageBoxes[0].Visible && MessageBoxes[0].Text.contains(text); }

// ---------------------------------------------------------------- the demo's walk

namespace {

// What one step of the walk leaves for a later one to compare with.
struct WalkMemory {
    float savedX = 0, savedY = 0, savedZ = 0;
    int32_t countBefore = 0;
};

QString Where() {
    float x = 0, y = 0, z = 0;
    if (!PartyPosition(x, y, z)) return QStringLiteral("no character on %1").arg(PartyMapName());
    return QStringLiteral("on %1 at (%2, %3), cell (%4, %5)")
        .arg(PartyMapName())
        .arg(double(x))
        .arg(double(y))
        .arg(int(x) / CellUnits)
        .arg(int(y) / CellUnits);
}

bool OnMap(const QString& map) { return PartyMapName().compare(map, Qt::CaseInsensitive) == 0; }

bool InCell(const QString& map, Cell cell) {
    float x = 0, y = 0, z = 0;
    return OnMap(map) && PartyPosition(x, y, z) && int(x) / CellUnits == cell.x && int(y) / CellUnits == cell.y;
}

// The walking key held until the character has reached the centre line of
// the cell's column (left, right) or row (up, down); it stops when the key
// goes up, at the next step's first frame.
WalkStep WalkTo(const QString& name, uint8_t key, Cell cell) {
    WalkStep step;
    step.name = name;
    step.hold = {key};
    step.condition = [key, cell] {
        float x = 0, y = 0, z = 0;
        if (!PartyPosition(x, y, z)) return false;
        switch (key) {
            case KeyWalkLeft: return x <= float(CellCentre(cell.x));
            case KeyWalkRight: return x >= float(CellCentre(cell.x));
            case KeyWalkUp: return y <= float(CellCentre(cell.y));
            default: return y >= float(CellCentre(cell.y));
        }
    };
    step.waitsFor = QStringLiteral("the character to reach cell (%1, %2)").arg(cell.x).arg(cell.y);
    step.outcome = Where;
    return step;
}

// A box that waits to be read takes the confirm key only once its text has
// had its time: the key is tapped until the condition holds.
WalkStep TapUntil(const QString& name, uint8_t key, std::function<bool()> condition, const QString& waitsFor,
                  std::function<QString()> outcome) {
    WalkStep step;
    step.name = name;
    step.keys = Tap(key);
    step.repeat = true;
    step.condition = std::move(condition);
    step.waitsFor = waitsFor;
    step.outcome = std::move(outcome);
    step.frameLimit = 300;
    return step;
}

WalkStep KeysUntil(const QString& name, std::vector<KeyFrame> keys, std::function<bool()> condition,
                   const QString& waitsFor, std::function<QString()> outcome, int32_t frameLimit = 300) {
    WalkStep step;
    step.name = name;
    step.keys = std::move(keys);
    step.condition = std::move(condition);
    step.waitsFor = waitsFor;
    step.outcome = std::move(outcome);
    step.frameLimit = frameLimit;
    return step;
}

// Box 0 with its text in full and its choices shown.
bool QuestionShown(const QString& text) {
    const BuiltInMessageBox& box = MessageBoxes[0];
    return ScriptBoxShows(text) && box.TextRevealed && box.OptionsUpper >= 1;
}

QString BoxText() { return QStringLiteral("the box says \"%1\"").arg(MessageBoxes[0].Text); }

// Asks the villager, picks the choice, reads the reply and closes it.
void AskVillager(std::vector<WalkStep>& steps, int32_t choice, const QString& choiceText, const QString& reply) {
    steps.push_back(KeysUntil(QStringLiteral("ask the villager"), Tap(KeyAction),
                              [] { return QuestionShown(QuestionText); },
                              QStringLiteral("the question \"%1\" with its choices").arg(QuestionText), BoxText));
    std::vector<KeyFrame> keys;
    for (int32_t i = 0; i < choice; ++i)
        for (const KeyFrame& frame : Tap(KeyWalkDown)) keys.push_back(frame);
    steps.push_back(KeysUntil(
        QStringLiteral("choose \"%1\"").arg(choiceText), keys,
        [choice] {
            const BuiltInMessageBox& box = MessageBoxes[0];
            return box.SelectedOption == choice && box.CursorRow == float(choice);
        },
        QStringLiteral("choice %1 to be selected").arg(choice + 1),
        [] { return QStringLiteral("choice %1 selected").arg(MessageBoxes[0].SelectedOption + 1); }));
    steps.push_back(TapUntil(QStringLiteral("answer"), KeyConfirm, [reply] { return ScriptBoxShows(reply); },
                             QStringLiteral("the reply \"%1\"").arg(reply), BoxText));
    steps.push_back(TapUntil(QStringLiteral("close the reply"), KeyConfirm, [] { return !MessageBoxes[0].Visible; },
                             QStringLiteral("the box to close"), {}));
}

}  // namespace

std::vector<WalkStep> DemoWalk() {
    auto memory = std::make_shared<WalkMemory>();
    std::vector<WalkStep> steps;

    WalkStep start;
    start.name = QStringLiteral("new game");
    start.action = StepAction::NewGame;
    start.condition = [] { return InCell(VillageMapName, StartCell); };
    start.waitsFor = QStringLiteral("the party on %1 at cell (%2, %3)").arg(VillageMapName).arg(StartCell.x).arg(StartCell.y);
    start.outcome = Where;
    steps.push_back(start);
    steps.push_back(KeysUntil(
        QStringLiteral("leave the title screen"), Tap(KeyAction),
        [] {
            const Actor* actor = ControlledActor();
            return actor != nullptr && actor->CanMove != 0;
        },
        QStringLiteral("the character to be free to move"), [] { return QStringLiteral("the character can move"); }));

    // The villager: asked twice, each reply by its choice.
    steps.push_back(WalkTo(QStringLiteral("walk right"), KeyWalkRight, VillagerTalkCell));
    steps.push_back(WalkTo(QStringLiteral("walk up to the villager"), KeyWalkUp, VillagerTalkCell));
    AskVillager(steps, 0, ChoiceYes, ReplyYes);
    AskVillager(steps, 1, ChoiceNo, ReplyNo);

    // The door to the house.
    steps.push_back(WalkTo(QStringLiteral("walk right"), KeyWalkRight, VillageDoorUseCell));
    steps.push_back(WalkTo(QStringLiteral("walk up to the door"), KeyWalkUp, VillageDoorUseCell));
    steps.push_back(KeysUntil(QStringLiteral("open the door"), Tap(KeyAction),
                              [memory] {
                                  if (!InCell(HouseMapName, HouseArrivalCell)) return false;
                                  memory->countBefore = HeldItemCount(ItemName);
                                  return true;
                              },
                              QStringLiteral("the party on %1 at cell (%2, %3)")
                                  .arg(HouseMapName)
                                  .arg(HouseArrivalCell.x)
                                  .arg(HouseArrivalCell.y),
                              Where));

    // The pick-up, walked onto: taken on its cell.
    WalkStep pickUp = WalkTo(QStringLiteral("walk up to the pick-up"), KeyWalkUp, PickUpCell);
    pickUp.condition = [memory] {
        return HeldItemCount(ItemName) == memory->countBefore + ItemCountGiven && MessageLogShows(PickUpLogLine);
    };
    pickUp.waitsFor = QStringLiteral("%1 more %2 held and the log line \"%3\"")
                          .arg(ItemCountGiven)
                          .arg(ItemName, PickUpLogLine);
    pickUp.outcome = [memory] {
        const QString log = MessageLogShows(PickUpLogLine)
                                ? QStringLiteral("the log says \"%1\"").arg(PickUpLogLine)
                                : QStringLiteral("no line in the log");
        return QStringLiteral("%1 held: %2 (was %3), %4, %5")
            .arg(ItemName)
            .arg(HeldItemCount(ItemName))
            .arg(memory->countBefore)
            .arg(log, Where());
    };
    steps.push_back(pickUp);

    // Saved from the game's menu.
    steps.push_back(KeysUntil(QStringLiteral("open the game's menu"), Tap(KeyMenu),
                              [] { return QuestionShown(MenuText); },
                              QStringLiteral("the menu \"%1\" with its choices").arg(MenuText), BoxText));
    steps.push_back(TapUntil(
        QStringLiteral("choose \"%1\"").arg(MenuSave), KeyConfirm,
        [memory] {
            if (!ScriptBoxShows(SavedText)) return false;
            PartyPosition(memory->savedX, memory->savedY, memory->savedZ);
            return true;
        },
        QStringLiteral("the notice \"%1\"").arg(SavedText),
        [] { return BoxText() + QStringLiteral(", ") + Where(); }));
    steps.push_back(TapUntil(QStringLiteral("close the notice"), KeyConfirm, [] { return !MessageBoxes[0].Visible; },
                             QStringLiteral("the box to close"), {}));
    WalkStep quit;
    quit.name = QStringLiteral("close the game window");
    quit.action = StepAction::CloseBox;
    steps.push_back(quit);

    // The saved game, from the start menu.
    WalkStep load;
    load.name = QStringLiteral("load the saved game");
    load.action = StepAction::LoadGame;
    load.slot = SaveSlot;
    load.condition = [memory] {
        float x = 0, y = 0, z = 0;
        return OnMap(HouseMapName) && PartyPosition(x, y, z) && x == memory->savedX && y == memory->savedY &&
               z == memory->savedZ;
    };
    load.waitsFor = QStringLiteral("the party on %1 where it was saved").arg(HouseMapName);
    load.outcome = Where;
    steps.push_back(load);
    steps.push_back(KeysUntil(QStringLiteral("check the items"), {},
                              [memory] { return HeldItemCount(ItemName) == memory->countBefore + ItemCountGiven; },
                              QStringLiteral("%1 held as saved").arg(ItemName),
                              [] { return QStringLiteral("%1 held: %2").arg(ItemName).arg(HeldItemCount(ItemName)); }, 1));
    quit.name = QStringLiteral("close the game window");
    steps.push_back(quit);
    return steps;
}

}  // namespace tk::demo
