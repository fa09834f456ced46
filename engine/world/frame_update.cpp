/*
 * Advances the world by one frame in index-based walks, because the steps can change the lists
 * they walk. The global steps come first and the per-map pass last; the viewer lists are rebuilt
 * between the two, and IsActive and IsNearViewer answer from them. FrameElapsed is the shared
 * clock: play time, map time, timed changes and message ages advance by it. During play, outside
 * loading frames, a map that is neither a shown interface nor viewed stands still.
 */
#include "engine/world/frame_update.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/input/input_devices.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_log.h"
#include "engine/model/script_state.h"
#include "engine/script/dispatch.h"
#include "engine/world/update_systems.h"
#include "engine/world/view_camera.h"

#include <algorithm>

namespace tk {

namespace {

constexpr int32_t MessageLifetime = 15000;

// Each old state is copied before its poll overwrites it. Press and release tests compare the
// pair, so polling first would make both equal and hide every edge.
void PollDevices() {
    PreviousKeyStates = KeyStates;
    PollKeyboard();
    PreviousMouseState = MouseState;
    PollMouse();
    PreviousJoystickState = JoystickState;
    PollJoystick();
}

bool IsShownInterface(const GameMap& map) { return map.IsInterface && map.Shown == 1; }

bool HasViewers(int32_t map) {
    return map >= 0 && static_cast<size_t>(map) < Viewers.size() && !Viewers[static_cast<size_t>(map)].empty();
}

bool IsActive(int32_t index) {
    if (IsLoadingFrame) return index == GameSettings.LoadingInterface.Kind;
    return IsShownInterface(Maps[index]) || HasViewers(index) || !PlayingFlag;
}

// The slots in order for map m; false once m is gone (a script removed it).
bool RunMapSlots(std::initializer_list<SystemSlot> order, int32_t m) {
    for (SystemSlot slot : order) {
        if (!Maps.Contains(m)) return false;
        RunSystem(slot, m);
    }
    return Maps.Contains(m);
}

void UpdateMap(int32_t m) {
    if (!IsActive(m)) return;
    const bool isInterface = Maps[m].IsInterface;
    if (GamePaused && !isInterface) return;
    Maps[m].MapTime += FrameElapsed;
    if (!isInterface && !RunMapSlots({SystemSlot::Cloud, SystemSlot::Rain}, m)) return;
    // Without play, only the map time and the weather slots above advance.
    if (!PlayingFlag) return;
    UpdateMapSystems(m, -1, -1, false);
    if (!isInterface && !RunMapSlots({SystemSlot::Light, SystemSlot::Speaker, SystemSlot::Door, SystemSlot::Bullet,
                                      SystemSlot::PickUp, SystemSlot::Character},
                                     m))
        return;
    if (IsLoadingFrame || !RunMapSlots({SystemSlot::ActorRemoval}, m)) return;
    // RunMapSlots has just confirmed that m still exists. The reset comes last, so no other slot
    // of this map's update follows it in the frame.
    if ((Maps[m].ResetRequest & 1) != 0) RunSystem(SystemSlot::MapReset, m);
}

}  // namespace

void RunLerpSystem() {
    LoopPhase = QStringLiteral("Lerp System");
    // Walked from the end, so erasing entry i leaves the lower ones in place; the bound is tested
    // again in case AdvanceLerp shortened the list.
    for (size_t i = Lerps.size(); i-- > 0;) {
        if (i >= Lerps.size()) continue;
        // Remembered so that the handler erases only the change that failed: if the list has
        // shifted, the symbol at i no longer matches and the entry stays.
        const int32_t symbol = Lerps[i].LerpSymbol;
        try {
            AdvanceLerp(i, FrameElapsed);
        } catch (const Error& error) {
            // Raised again every frame otherwise: reported once, then dropped.
            LerpApplying = false;
            Session().ReportError(QStringLiteral("Error: ") + error.text);
            if (i < Lerps.size() && Lerps[i].LerpSymbol == symbol)
                Lerps.erase(Lerps.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RunMessageSystem() {
    LoopPhase = QStringLiteral("Message System");
    for (size_t i = MessageLog.size(); i-- > 0;) {
        MessageLogEntry& entry = MessageLog[i];
        entry.Age = static_cast<int32_t>(std::min<int64_t>(int64_t{entry.Age} + FrameElapsed, INT32_MAX));
        // An age of exactly 15000 stays, 15001 goes. entry must not be used after the erase.
        if (entry.Age > MessageLifetime) MessageLog.erase(MessageLog.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RebuildViewers() {
    // Cleared in place: the lists keep their room from frame to frame.
    Viewers.resize(static_cast<size_t>(std::max(Maps.UpperBound() + 1, 0)));
    for (std::vector<Viewer>& viewers : Viewers) viewers.clear();
    for (int32_t i = 0; i <= Maps.UpperBound(); ++i) {
        if (!IsShownInterface(Maps[i])) continue;
        for (size_t f = 0; f < Maps[i].Fields.size(); ++f) {
            InterfaceField& field = Maps[i].Fields[f];
            if (field.Kind != static_cast<uint8_t>(FieldKind::CameraView)) continue;
            const int32_t shown = GetViewFieldMap(field);
            if (shown < 0 || static_cast<size_t>(shown) >= Viewers.size()) continue;
            Viewer viewer;
            GetViewTarget(field, viewer.X, viewer.Y, viewer.Z);
            viewer.Interface = i;
            viewer.Field = static_cast<int32_t>(f);
            Viewers[static_cast<size_t>(shown)].push_back(viewer);
        }
    }
}

bool IsNearViewer(int32_t map, float x, float y, float /*z*/, float margin) {
    if (GameSettings.ProcessingRadius == 0) return true;
    if (map < 0 || static_cast<size_t>(map) >= Viewers.size()) return false;
    // With a radius of 300 and a margin of 20 the limit is 320 * 320 = 102400. A point 192 and 256
    // away gives 36864 + 65536 = 102400 and still counts as near.
    const float reach = GameSettings.ProcessingRadius + margin;
    const float limit = reach * reach;
    for (const Viewer& viewer : Viewers[static_cast<size_t>(map)]) {
        const float dx = viewer.X - x, dy = viewer.Y - y;
        if (dx * dx + dy * dy <= limit) return true;
    }
    return false;
}

void UpdateFrame() {
    GuardStartTick = TickCount();
    if (!IsLoadingFrame) PollDevices();
    PlayTime += FrameElapsed;
    // Read once, so that a script that ends play midway does not change which global steps of this
    // frame run; UpdateMap reads PlayingFlag afresh.
    const bool playing = PlayingFlag;
    if (playing && !IsLoadingFrame) {
        RunSystem(SystemSlot::Input, -1);
        RunSystem(SystemSlot::MessageBox, -1);
        RunSystem(SystemSlot::ActionRects, -1);
    }
    // While a built-in menu is open nothing else of the world moves.
    if (playing && MenuState != 0) return;
    if (playing && !IsLoadingFrame) {
        if (!GamePaused) RunSystem(SystemSlot::HeldItems, -1);
        RunCallBackSystem();
        RunLerpSystem();
        RunMessageSystem();
    }
    // Done after the scripts above, so that fields they showed, hid or turned to another map count
    // in this frame's map pass.
    RebuildViewers();
    // Scripts may append maps: the bound is read again for every map.
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m) UpdateMap(m);
}

}  // namespace tk
