/*
 * Advances one map's spawn points, interface fields and selector, and registers these systems with
 * the frame update. Spawn points turn elapsed time into a number of due ticks and append copies of
 * their source actor. Fields take values, looks and flags from their scripts, advance camera
 * clocks and then spawn their collection. A script can resize or remove the lists, so a pointer
 * got before a script call is fetched again through SpawnPointAt or FieldAt before further use.
 * RunFieldSystem clears the refresh flag after its walk, so that fields late in the list still see
 * the request.
 */
#include "engine/world/interface_systems.h"

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/formats/field_layout.h"
#include "engine/hooks/ports.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/world/field_operations.h"
#include "engine/world/game_loop.h"
#include "engine/world/input_system.h"
#include "engine/world/placement.h"
#include "engine/world/shell_port.h"
#include "engine/world/update_systems.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tk {

namespace {

// The numbers are passed on as the script index of the spawn point, so they must keep matching the
// order of its scripts.
enum SpawnScript : int32_t { SpawnInitialTick = 0, SpawnEveryTick = 1, SpawnFinalTick = 2 };

// -------------------------------------------------------------- spawn points

SpawnPoint* SpawnPointAt(int32_t mapIndex, int32_t s) {
    // Only the upper end of the index is tested, so it must not be negative; the callers here
    // count up from 0. The pointer holds until the map or its list changes.
    if (!Maps.Contains(mapIndex)) return nullptr;
    std::vector<SpawnPoint>& points = Maps[mapIndex].SpawnPoints;
    return s < int32_t(points.size()) ? &points[size_t(s)] : nullptr;
}

// The local player's controlled character is on this map within the
// spawn point's distance.
bool PlayerInRange(int32_t mapIndex, const SpawnPoint& point) {
    if (LocalPlayer < 0 || LocalPlayer >= int32_t(Players.size())) return false;
    const Player& player = Players[size_t(LocalPlayer)];
    if (player.MapIndex != mapIndex) return false;
    if (player.ControlledMember < 0 || player.ControlledMember >= int32_t(player.Party.size())) return false;
    const int32_t actor = player.Party[size_t(player.ControlledMember)].ActorIndex;
    const std::vector<Actor>& actors = Maps[mapIndex].Actors;
    if (actor < 0 || actor >= int32_t(actors.size())) return false;
    const double dx = double(actors[size_t(actor)].X) - point.X;
    const double dy = double(actors[size_t(actor)].Y) - point.Y;
    // A distance equal to the limit is still in range: with the point at (100, 100) and the actor
    // at (130, 140) the distance is 50, so a PlayerDistance of 50 suffices.
    return std::sqrt(dx * dx + dy * dy) <= double(point.PlayerDistance);
}

// The related actor is the source, not the copy: when the tick script runs, this tick's copy has
// not been made yet.
void RunSpawnScript(int32_t mapIndex, int32_t s, int32_t script) {
    RelatedValues related = NoRelated;
    related[RelatedActor] = Maps[mapIndex].SpawnPoints[size_t(s)].SpawnActor;
    RunEventScript(ScriptOwnerKind::Spawn, s, script, -1, mapIndex, related, true, true);
}

// The source index must not be negative, which MakeTicks tests; an index past the end makes no
// copy.
void SpawnCopy(int32_t mapIndex, int32_t source) {
    std::vector<Actor>& actors = Maps[mapIndex].Actors;
    if (source >= int32_t(actors.size())) return;
    // A separate object, so that clearing NonExistent makes the copy exist while the source actor
    // keeps its own flag.
    Actor copy = actors[size_t(source)];
    copy.NonExistent = 0;
    actors.push_back(std::move(copy));
    const int32_t index = int32_t(actors.size()) - 1;
    // Placed at the nearest free point of the navigation grid; where none is
    // free it stays at its source's place.
    SnapActorToGrid(mapIndex, index, -1);
    // Both events are fired after the placing, so their scripts find the new actor at its final
    // position.
    FireEntityEvent(ScriptOwnerKind::Actor, index, BuiltInSymbols.TriggerActorLoaded, mapIndex, NoRelated);
    FireEntityEvent(ScriptOwnerKind::Actor, index, BuiltInSymbols.TriggerActorExistenceChanged, mapIndex, NoRelated);
}

// Every tick that is due; a tick script may pause the spawn point or change
// the map's lists.
void MakeTicks(int32_t mapIndex, int32_t s) {
    // The point is looked up afresh for each tick, since the scripts of the tick before may have
    // paused it or removed the map.
    for (SpawnPoint* point = SpawnPointAt(mapIndex, s); point != nullptr && point->Paused != 1;
         point = SpawnPointAt(mapIndex, s)) {
        // An interval below 1 counts as 1.
        const int32_t interval = std::max(point->Interval, 1);
        // The first tick is due when the delay ends and one more after each interval. With a delay
        // of 1000, an interval of 500 and 2100 elapsed this gives 2, so 3 ticks are due in total:
        // at 1000, 1500 and 2000.
        const int64_t due = (int64_t(point->Elapsed) - point->InitialDelay) / interval;
        if (point->TickCount >= due + 1) return;
        // A limit of 0 means no limit.
        if (point->TickLimit != 0 && point->TickCount >= point->TickLimit) return;
        if (point->TickCount == std::numeric_limits<int32_t>::max()) return;
        // Counted before the scripts run, so they read a number that already includes this tick.
        point->TickCount += 1;
        const bool first = point->TickCount == 1;
        if (first) RunSpawnScript(mapIndex, s, SpawnInitialTick);
        if (SpawnPointAt(mapIndex, s) == nullptr) return;
        RunSpawnScript(mapIndex, s, SpawnEveryTick);
        point = SpawnPointAt(mapIndex, s);
        if (point == nullptr) return;
        // The source is read after the tick script, so a script that changes SpawnActor decides
        // what this very tick copies.
        if (point->SpawnActor >= 0) SpawnCopy(mapIndex, point->SpawnActor);
        point = SpawnPointAt(mapIndex, s);
        // Count and limit are read again after the copy's events. The final script comes last,
        // when this tick's copy is already on the map.
        if (point != nullptr && point->TickCount == point->TickLimit) RunSpawnScript(mapIndex, s, SpawnFinalTick);
    }
}

// --------------------------------------------------------------- fields

bool Usable(const Variant& value) {
    return !value.isEmpty() && value.type() != Variant::Null && value.type() != Variant::ErrorCode;
}

// An uncompiled script gives an Empty value, which the callers take as leaving the field's
// property as it is. The field must exist when this is called.
Variant Retrieve(int32_t mapIndex, int32_t f, int32_t script) {
    const InterfaceField& field = Maps[mapIndex].Fields[size_t(f)];
    if (!field.Scripts[size_t(script)].IsCompiled) return {};
    return RunEventScript(ScriptOwnerKind::Field, f, script, -1, mapIndex, NoRelated, true, false);
}

// The field at f, or null once a script removed it.
InterfaceField* FieldAt(int32_t mapIndex, int32_t f) {
    if (!Maps.Contains(mapIndex)) return nullptr;
    std::vector<InterfaceField>& fields = Maps[mapIndex].Fields;
    return f >= 0 && f < int32_t(fields.size()) ? &fields[size_t(f)] : nullptr;
}

// A number is true when it is not 0, and text goes through ParseBoolean; what is neither, such as
// an array, is false.
bool Truth(const Variant& value) {
    if (value.isNumber()) return value.type() == Variant::Boolean ? value.asBoolean() : ToNumber(value) != 0;
    return value.isText() && ParseBoolean(value.asText(), false) != 0;
}

bool IsNumber(const Variant& value) { return Usable(value) && !value.isArray() && IsStrictNumber(value); }

int32_t RoundToLong(const Variant& value) { return ClampedRoundedLong(ToNumber(value)); }

// Clocks that run for the whole session stop at the Long's end.
void AddTime(int32_t& clock, int32_t elapsed) { clock = ClampedLong(int64_t(clock) + elapsed); }

// Only for arrays: whatever is not a text or Long array is read as a list.
size_t ArraySize(const Variant& value) {
    switch (value.type()) {
        case Variant::StringArray: return value.asTexts().size();
        case Variant::LongArray: return value.asLongs().size();
        default: return value.asList().size();
    }
}

bool ArraysDiffer(const Variant& a, const Variant& b) { return ArraySize(a) != ArraySize(b) || !(a == b); }

// Tells whether the retrieved value v or maximum m calls for storing and fitting again. Nothing
// retrieved, or an array as maximum, counts as no change. A different type alone is a change: a
// text field holding the text 5 is fitted again when its script returns the number 5. For arrays
// the maximum is not compared.
bool ValueChanged(const InterfaceField& field, const Variant& v, const Variant& m) {
    if ((v.isEmpty() && m.isEmpty()) || m.isArray()) return false;
    if (v.type() != field.Value.type() || v.isArray() != field.Value.isArray()) return true;
    if (v.isArray()) return ArraysDiffer(v, field.Value);
    return !(v == field.Value) || m.type() != field.MaxValue.type() || !(m == field.MaxValue);
}

// What a field keeps of a retrieved value: an error as the Single 0, an
// array as it is, a number for every representation but text.
Variant Stored(const InterfaceField& field, const Variant& value) {
    // Tested before the field's kind, so a text field also gets 0 for an error.
    if (value.type() == Variant::ErrorCode) return Variant(0.0f);
    if (value.isArray() || field.Kind == uint8_t(FieldKind::TextGraphic)) return value;
    return Variant(ToNumber(value));
}

void Fit(InterfaceField& field) { FitFieldToValue(field, InstalledPorts().render); }

QString Normalized(const QString& name) { return name.trimmed().toLower(); }

// A value that is not text leaves the effect alone, while an empty text removes it.
void ApplyEffect(InterfaceField& field, const Variant& effect) {
    if (!effect.isText()) return;
    if (effect.asText().isEmpty()) {
        field.EffectIndex = -1;
        return;
    }
    // The name is resolved only when it differs from the current effect's, ignoring case and outer
    // spaces. The bounds test also covers -1, the mark for no effect.
    const int32_t current = field.EffectIndex;
    if (current >= 0 && current < int32_t(Effects.size()) &&
        Normalized(Effects[size_t(current)].Name) == Normalized(effect.asText())) {
        return;
    }
    field.EffectIndex = ResolveEffectId(effect.asText(), false, true).Value.asLong();
}

// Steps 3 to 4: visibility, then value, maximum, size, effect and colours.
// False once a script removed the field.
bool RetrieveLooks(int32_t m, int32_t f) {
    const Variant visible = Retrieve(m, f, FieldRetrieveVisibility);
    InterfaceField* field = FieldAt(m, f);
    if (field == nullptr) return false;
    if (Usable(visible) && !visible.isArray()) field->NoDraw = Truth(visible) ? 0 : 1;
    // True, because the field is still there: its remaining looks are skipped, but UpdateField
    // goes on to its flags.
    if (field->NonExistent || field->NoDraw) return true;

    // A value set by a script wins over the Retrieve script, though the maximum is still
    // retrieved. It is held as a copy, since the scripts below may move the list.
    const Variant v = field->ValueSetByScript ? field->Value : Retrieve(m, f, FieldRetrieveValue);
    if (FieldAt(m, f) == nullptr) return false;
    const Variant max = Retrieve(m, f, FieldRetrieveMaximum);
    if ((field = FieldAt(m, f)) == nullptr) return false;
    if (ValueChanged(*field, v, max)) {
        if (!v.isEmpty()) field->Value = Stored(*field, v);
        if (!max.isEmpty()) field->MaxValue = Stored(*field, max);
        Fit(*field);
    }
    const Variant width = Retrieve(m, f, FieldRetrieveWidth);
    if ((field = FieldAt(m, f)) == nullptr) return false;
    if (IsNumber(width)) field->Width = RoundToLong(width);
    const Variant height = Retrieve(m, f, FieldRetrieveHeight);
    if ((field = FieldAt(m, f)) == nullptr) return false;
    // Compared after rounding, so a script that keeps returning the same height causes no new
    // fitting. The width is stored before, so the fitting sees both new sizes.
    if (IsNumber(height) && RoundToLong(height) != field->Height) {
        field->Height = RoundToLong(height);
        Fit(*field);
    }
    const Variant effect = Retrieve(m, f, FieldRetrieveEffect);
    if ((field = FieldAt(m, f)) == nullptr) return false;
    ApplyEffect(*field, effect);
    const Variant color1 = Retrieve(m, f, FieldRetrieveColor1);
    if ((field = FieldAt(m, f)) == nullptr) return false;
    // Only the first entry of the colour is replaced.
    if (IsNumber(color1)) field->Color1[0] = RoundToLong(color1);
    const Variant color2 = Retrieve(m, f, FieldRetrieveColor2);
    if ((field = FieldAt(m, f)) == nullptr) return false;
    if (IsNumber(color2)) field->Color2[0] = RoundToLong(color2);
    return true;
}

// Step 5: selectable and disabled, drawn or not.
bool RetrieveFlags(int32_t m, int32_t f) {
    // The field must exist here, which a true result of RetrieveLooks guarantees.
    if (FieldAt(m, f)->NonExistent) return true;
    const Variant selectable = Retrieve(m, f, FieldRetrieveSelectable);
    if (FieldAt(m, f) == nullptr) return false;
    if (Usable(selectable) && !selectable.isArray()) SetFieldSelectable(m, f, Truth(selectable));
    const Variant disabled = Retrieve(m, f, FieldRetrieveDisabled);
    if (FieldAt(m, f) == nullptr) return false;
    if (Usable(disabled) && !disabled.isArray()) SetFieldDisabled(m, f, Truth(disabled));
    return true;
}

// Stops at the limit: 990 plus a step of 16 with a limit of 1000 gives 1000. The sum is taken in
// 64 bits so that it cannot wrap.
void Advance(int32_t& elapsed, int32_t step, int32_t limit) {
    elapsed = int32_t(std::min(int64_t(elapsed) + step, int64_t(limit)));
}

// A repeating timer: past its duration it starts over, or stops unless it repeats.
void AdvanceRepeating(int32_t& elapsed, int32_t& duration, uint8_t repeat, int32_t step) {
    if (duration <= 0) return;
    AddTime(elapsed, step);
    // The excess is dropped on a restart: with a duration of 100, 96 plus 16 gives 112 and the
    // clock goes back to 0, not 12. Reaching exactly 100 does not restart it yet.
    if (elapsed <= duration) return;
    elapsed = 0;
    // A duration of 0 switches the timer off, as the first test then returns.
    if (!repeat) duration = 0;
}

// Step 6: the pan, shake, fade and flash clocks of a camera view.
void AdvanceCameraTimers(InterfaceField& field, int32_t step) {
    if (field.Kind != uint8_t(FieldKind::CameraView) || field.NonExistent) return;
    if (field.Panning) Advance(field.PanTime, step, field.PanDuration);
    AdvanceRepeating(field.ShakeTime, field.ShakePeriod, field.ShakeRepeat, step);
    if (field.FadeState != 0) {
        Advance(field.FadeTime, step, field.FadeDuration);
        // State 2 ends by itself when its time is up; another state other than 0 stays, with
        // FadeTime held at FadeDuration.
        if (field.FadeTime >= field.FadeDuration && field.FadeState == 2) field.FadeState = 0;
    }
    AdvanceRepeating(field.FlashTime, field.FlashPeriod, field.FlashRepeat, step);
}

// A nested array or Null still yields a text, an empty one, so the number of names equals the
// number of elements.
QString ElementText(const Variant& element) {
    if (element.isArray() || element.type() == Variant::Null) return {};
    return ValueText(element);
}

std::vector<QString> ElementTexts(const Variant& list) {
    std::vector<QString> texts;
    switch (list.type()) {
        case Variant::StringArray: return list.asTexts();
        case Variant::LongArray:
            for (int32_t value : list.asLongs()) texts.push_back(QString::number(value));
            return texts;
        default:
            for (const Variant& element : list.asList()) texts.push_back(ElementText(element));
            return texts;
    }
}

// The copies lie right after the spawner, the last element first.
bool SpawnedCurrent(int32_t m, int32_t f, const std::vector<QString>& names) {
    const std::vector<InterfaceField>& fields = Maps[m].Fields;
    const int32_t n = int32_t(names.size());
    if (fields[size_t(f)].SpawnedCount != n || n == 0) return false;
    for (int32_t k = 0; k < n; ++k) {
        const size_t at = size_t(f) + 1 + size_t(k);
        // For the elements A, B, C the fields after the spawner are C, B, A, so the first field is
        // compared with the last name.
        if (at >= fields.size() || fields[at].Name != names[size_t(n - 1 - k)]) return false;
    }
    return true;
}

// Step 7: one field per element of the collection, laid out in columns.
void SpawnCollection(int32_t m, int32_t f) {
    const Variant list = Retrieve(m, f, FieldSpawnCollection);
    InterfaceField* field = FieldAt(m, f);
    if (field == nullptr || !list.isArray()) return;
    const std::vector<QString> names = ElementTexts(list);
    // Copies that already match the names are left alone, so they keep their state instead of
    // being made anew on each refresh.
    if (names.empty() || SpawnedCurrent(m, f, names)) return;
    RemoveSpawnedFields(m, f);
    field = FieldAt(m, f);
    int64_t x = ClampedRoundedLong(field->X);
    int64_t y = ClampedRoundedLong(field->Y);
    const int64_t offsetX = field->CollectionOffsetX, offsetY = field->CollectionOffsetY;
    // No columns counts as one.
    const int32_t columns = std::max(field->CollectionColumns, 1);
    for (size_t k = 0; k < names.size(); ++k) {
        // The returned index replaces f: it is the source of the next copy and, after the loop,
        // the field that receives SpawnedCount.
        f = SpawnField(m, m, f, true, names[k], float(x), float(y));
        x += offsetX;
        // After a full row x returns to its start and y moves on. With 3 columns, offsets 50 and
        // 20 and a start at (10, 10), the elements stand at x 10, 60 and 110, and the fourth at
        // (10, 30).
        if ((k + 1) % size_t(columns) == 0) {
            y += offsetY;
            x -= offsetX * columns;
        }
    }
    Maps[m].Fields[size_t(f)].SpawnedCount = int32_t(names.size());
}

// The display clock runs for every field on each call; the scripts run only for real-time fields
// or when the map asks for a refresh.
void UpdateField(int32_t m, int32_t f) {
    AddTime(Maps[m].Fields[size_t(f)].DisplayTime, FrameElapsed);
    const InterfaceField& field = Maps[m].Fields[size_t(f)];
    if (field.RealTime != 1 && Maps[m].FieldsRefresh != 1) return;
    if (!RetrieveLooks(m, f) || !RetrieveFlags(m, f)) return;
    // The pass's time: a loading frame run inside the update measures its own.
    AdvanceCameraTimers(Maps[m].Fields[size_t(f)], StepElapsed);
    if (Maps[m].Fields[size_t(f)].NoDraw) return;
    SpawnCollection(m, f);
}

// ---------------------------------------------------------------- selector

// Moves one coordinate toward the target; true when it got there.
bool Glide(float& position, float target, float speed, int32_t distance, bool& moved) {
    // Already there is not an arrival, so an arrival is reported only in the pass that completes
    // the way.
    if (target == position) return false;
    // A speed of 0.01, a distance of 100 and a frame time of 16 give a step of 16. From 90 toward
    // 100 that overshoots to 106, so the position is set to exactly 100 and the arrival reported.
    const float step = speed * float(distance) * float(FrameElapsed);
    moved = true;
    if (target > position) {
        position += step;
        if (position < target) return false;
    } else {
        position -= step;
        if (position > target) return false;
    }
    position = target;
    return true;
}

}  // namespace

void RunSpawnSystem(int32_t mapIndex) {
    for (int32_t s = 0; SpawnPointAt(mapIndex, s) != nullptr; ++s) {
        SpawnPoint& point = *SpawnPointAt(mapIndex, s);
        if (point.Paused) continue;
        // The player's distance matters only until the clock has started; once Elapsed is 1 or
        // more, walking away no longer stops the point.
        if (point.PlayerDistance != 0 && point.Elapsed < 1 && !PlayerInRange(mapIndex, point)) continue;
        // While the most copies allowed live, the clock stands still.
        if (point.MaxSimultaneous != 0 && point.SpawnActor != -1 &&
            int64_t(point.TickCount) - point.KilledCount >= point.MaxSimultaneous) {
            continue;
        }
        AddTime(point.Elapsed, FrameElapsed);
        if (point.Elapsed >= point.InitialDelay) MakeTicks(mapIndex, s);
    }
}

void RunFieldSystem(int32_t mapIndex) {
    if (!Maps.Contains(mapIndex) || !Maps[mapIndex].IsInterface) return;
    // Fields spawned during the walk lie behind their spawner and are updated in the same pass.
    for (int32_t f = 0; FieldAt(mapIndex, f) != nullptr; ++f) UpdateField(mapIndex, f);
    if (Maps.Contains(mapIndex)) Maps[mapIndex].FieldsRefresh = 0;
}

void RunNavigationSystem(int32_t mapIndex) {
    if (!Maps.Contains(mapIndex) || !Maps[mapIndex].IsInterface) return;
    GameMap& map = Maps[mapIndex];
    InterfaceField* selected = FieldAt(mapIndex, map.SelectedField);
    InterfaceField* selector = FieldAt(mapIndex, map.SelectorField);
    if (selected == nullptr || selector == nullptr) return;
    bool moved = false;
    const bool arrivedX = Glide(selector->X, selected->X + float(map.SelectorOffsetX), map.SelectorSpeed,
                                map.SelectorDistanceX, moved);
    const bool arrivedY = Glide(selector->Y, selected->Y + float(map.SelectorOffsetY), map.SelectorSpeed,
                                map.SelectorDistanceY, moved);
    if (moved) Shell().ScrollFieldIntoView(mapIndex, map.SelectorField);
    if (!arrivedX && !arrivedY) return;
    const int32_t f = Maps[mapIndex].SelectedField;
    if (FieldAt(mapIndex, f) == nullptr) return;
    // The state changes before the highlight script runs, so the script reads the new one.
    if (Maps[mapIndex].Fields[size_t(f)].State == 1) {
        Maps[mapIndex].Fields[size_t(f)].State = 2;
        ApplyFieldState(Maps[mapIndex].Fields, f);
    }
    RunEventScript(ScriptOwnerKind::Field, f, FieldGotHighlight, -1, mapIndex, NoRelated, true, true);
}

void InstallInputAndInterfaceSystems() {
    // The input system covers all players at once and takes no map, so the map index is dropped.
    InstallSystem(SystemSlot::Input, [](int32_t) { RunInputSystem(); });
    InstallControlTest(TestControl);
    InstallSystem(SystemSlot::Spawn, RunSpawnSystem);
    InstallSystem(SystemSlot::Field, RunFieldSystem);
    InstallSystem(SystemSlot::Navigation, RunNavigationSystem);
}

}  // namespace tk
