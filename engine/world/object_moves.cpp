/*
 * Moves a light, speaker or field by storing its new position and, when the map changes, appending
 * a copy to the target list and blanking the name of the old record. Lights and speakers that are
 * on are switched off at the source before they are copied and switched on again at the
 * destination. The order of steps matters, since light and bucket entries have to be withdrawn
 * while the record still holds its old position.
 */
#include "engine/world/object_moves.h"

#include "engine/formats/field_layout.h"
#include "engine/formats/map_buckets.h"
#include "engine/model/game_map.h"
#include "engine/world/lighting.h"
#include "engine/world/weather.h"

#include <cmath>
#include <vector>

namespace tk {
namespace {

// The member pointer lets one test serve all three lists. Contains comes first so that an unknown
// map is never indexed.
template <typename Record>
bool Holds(int32_t mapIndex, const std::vector<Record> GameMap::*list, int32_t index) {
    return Maps.Contains(mapIndex) && index >= 0 && size_t(index) < (Maps[mapIndex].*list).size();
}

// Compares rounded values, not the distance: 1.6 and 2.4 count as the same, 2.4 and 2.6 do not.
bool SameWholeUnits(float a, float b) { return std::nearbyint(a) == std::nearbyint(b); }

// As the map reader leaves a light: every point tested against the walls
// until the light is built.
void ForgetLineTests(Light& light) {
    // One more than the squared radius, so no point within the radius reaches it: a radius of 100
    // gives 10001.
    light.LightingCache[1] = float(double(light.Radius) * double(light.Radius) + 1);
    light.LightingCache[0] = 0;
}

// Switches the light on again with its byte and lights it into the map;
// points nearer than the first blocked one need no line test from then on.
void LightAgain(int32_t mapIndex, int32_t lightIndex, uint8_t on) {
    Maps[mapIndex].Lights[size_t(lightIndex)].On = on;
    BuildLighting(mapIndex, lightIndex, true);
    Light& light = Maps[mapIndex].Lights[size_t(lightIndex)];
    // Copied only after the build; before it, the slot could still hold the start value from
    // ForgetLineTests, which would waive the test for every point in the radius.
    light.LightingCache[0] = light.LightingCache[1];
}

}  // namespace

int32_t MoveLight(int32_t lightIndex, int32_t sourceMap, int32_t targetMap, float x, float y, float z) {
    if (!Holds(sourceMap, &GameMap::Lights, lightIndex) || !Maps.Contains(targetMap)) return 0;
    Light* light = &Maps[sourceMap].Lights[size_t(lightIndex)];
    if (sourceMap == targetMap && SameWholeUnits(light->X, x) && SameWholeUnits(light->Y, y) &&
        SameWholeUnits(light->Z, z)) {
        light->X = x, light->Y = y, light->Z = z;
        return 0;
    }
    // The byte itself is kept, so the light gets back the same value and not merely a nonzero one.
    const uint8_t on = light->On;
    if (on != 0) {
        light->On = 0;
        BuildLighting(sourceMap, lightIndex, true);
    }
    // Out of the buckets of the place it leaves, before that place is lost.
    BucketLight(sourceMap, lightIndex, true);
    light = &Maps[sourceMap].Lights[size_t(lightIndex)];
    light->X = x, light->Y = y, light->Z = z;
    ForgetLineTests(*light);
    if (sourceMap == targetMap) {
        BucketLight(sourceMap, lightIndex, false);
        if (on != 0) LightAgain(sourceMap, lightIndex, on);
        return 0;
    }
    std::vector<Light>& lights = Maps[targetMap].Lights;
    // The copy is made while On is 0, and the old record keeps that 0. LightAgain then restores
    // the byte on the copy alone.
    lights.push_back(*light);
    const auto moved = int32_t(lights.size()) - 1;
    Maps[sourceMap].Lights[size_t(lightIndex)].Name.clear();
    PrepareMapBuckets(targetMap);
    BucketLight(targetMap, moved, false);
    if (on != 0) LightAgain(targetMap, moved, on);
    // A copy that lands in an empty list also returns 0, so the result alone does not tell whether
    // the map changed.
    return moved;
}

int32_t MoveSpeaker(int32_t speakerIndex, int32_t sourceMap, int32_t targetMap, float x, float y, float z) {
    if (!Holds(sourceMap, &GameMap::Speakers, speakerIndex) || !Maps.Contains(targetMap)) return 0;
    Speaker& speaker = Maps[sourceMap].Speakers[size_t(speakerIndex)];
    speaker.X = x, speaker.Y = y, speaker.Z = z;
    if (sourceMap == targetMap) {
        RefreshSpeaker(sourceMap, speakerIndex, true);
        return 0;
    }
    const uint8_t on = speaker.On;
    if (on != 0) {
        // Switched off before the copy is taken, so the old record stays silent and the copy
        // starts only at its own refresh below.
        speaker.On = 0;
        RefreshSpeaker(sourceMap, speakerIndex, false);
    }
    std::vector<Speaker>& speakers = Maps[targetMap].Speakers;
    speakers.push_back(Maps[sourceMap].Speakers[size_t(speakerIndex)]);
    const auto moved = int32_t(speakers.size()) - 1;
    Maps[sourceMap].Speakers[size_t(speakerIndex)].Name.clear();
    if (on != 0) {
        speakers[size_t(moved)].On = on;
        RefreshSpeaker(targetMap, moved, false);
    }
    return moved;
}

int32_t MoveField(int32_t fieldIndex, int32_t sourceMap, int32_t targetMap, float x, float y, float z) {
    if (!Holds(sourceMap, &GameMap::Fields, fieldIndex) || !Maps.Contains(targetMap)) return 0;
    std::vector<InterfaceField>& fields = Maps[sourceMap].Fields;
    InterfaceField& field = fields[size_t(fieldIndex)];
    field.X = x, field.Y = y, field.Z = z;
    if (sourceMap == targetMap) return 0;
    // Associated holds an index into this list, so children left behind must let go of the parent
    // before it becomes a husk.
    for (int32_t f = 0; f < int32_t(fields.size()); ++f) {
        if (f == fieldIndex || fields[size_t(f)].Associated != fieldIndex) continue;
        fields[size_t(f)].Associated = -1;
        ApplyFieldState(fields, f);
    }
    // Taken before the husk is hidden and disabled, so those flags do not travel with the field.
    InterfaceField copy = fields[size_t(fieldIndex)];
    copy.Associated = copy.Spawner = -1;
    InterfaceField& husk = fields[size_t(fieldIndex)];
    husk.Name.clear();
    husk.LookupName.clear();
    husk.Associated = -1;
    husk.Selectable = 0;
    husk.Disabled = husk.NoDraw = husk.NonExistent = 1;
    std::vector<InterfaceField>& targetFields = Maps[targetMap].Fields;
    targetFields.push_back(std::move(copy));
    return int32_t(targetFields.size()) - 1;
}

}  // namespace tk
