/*
 * Keeps the pose list of a sprite and its per-pose settings, and keeps records drawn together in
 * step. Custom poses follow the 14 standard ones, and adding or removing one does the same to the
 * companion record, so that a pose number means the same pose in both. A new frame count goes to
 * the sub-layer partner as well, after which the strips of both are fitted by ResizeFramePictures.
 * Lookups go through SpriteRecord and SpritePoseOf, which raise the subscript error before
 * anything is changed.
 */
#include "editor/resources/module/sprite_poses.h"

#include "editor/project/default_records.h"
#include "editor/resources/module/sprite_frames.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"
#include "engine/script/value_ops.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tk {

namespace {

constexpr std::array<const char*, StandardPoseCount> StandardPoseNames = {
    "Walking", "Action",        "Slashing", "Shooting", "Throwing", "Casting", "Wielding Firearm",
    "Wielding Melee", "Wielding Other", "Idle", "Jumping", "Falling", "Hurting", "Dying"};

constexpr int32_t MaxFrameCount = 32;
constexpr int32_t MaxFrameDuration = 65535;
constexpr int32_t MaxShadowDistance = 2048;
constexpr uint8_t FlatShadowOption = 4;
constexpr uint8_t IndividualDirectionsOption = 16;
constexpr int32_t FlatShadowDistance = 8;
constexpr int32_t DefaultShadowDistance = 32;

// The template of a new custom pose; a blank pose before the defaults are built.
SpritePose TemplatePose() {
    SpritePose pose = DefaultSpriteSet.Poses.empty() ? SpritePose{} : DefaultSpriteSet.Poses.front();
    // The template's own name must not carry over: AddCustomPose names only the main record's
    // pose, and the companion's keeps this blank name.
    pose.PoseName = InternEmptySymbol();
    return pose;
}

SpriteSet* CompanionOf(int32_t category, int32_t index) {
    const int32_t companion = CompanionCategory(category);
    if (companion < 0) return nullptr;
    std::vector<SpriteSet>& sets = SpriteSets[size_t(companion)];
    return size_t(index) < sets.size() ? &sets[size_t(index)] : nullptr;
}

// Added frames take the layers of the last old frame, not its positions: growing from 2 to 4 gives
// frames 2 and 3 the layers of frame 1. That frame is copied because the resize can move the list.
void ResizeFrameList(std::vector<SpriteFrame>& frames, int32_t count) {
    const size_t old = frames.size();
    const SpriteFrame last = old > 0 ? frames.back() : SpriteFrame{};
    frames.resize(size_t(count));
    for (size_t f = old; f < frames.size(); ++f)
        for (size_t h = 0; h < size_t(HoldingPointCount); ++h)
            frames[f].HoldingPoints[h].Layer = last.HoldingPoints[h].Layer;
}

// One record's share of a frame-count change.
bool ApplyFrameCount(SpritePose& pose, int32_t count) {
    if (pose.FrameCount == count) return false;
    pose.FrameCount = count;
    for (SpriteDirection& direction : pose.Directions) ResizeFrameList(direction.Frames, count);
    return true;
}

}  // namespace

QString StandardPoseName(int32_t pose) {
    return pose >= 0 && pose < StandardPoseCount ? QString::fromLatin1(StandardPoseNames[size_t(pose)]) : QString();
}

// An entry's position is its pose number, with the entry for adding a pose after the last one. The
// standard names are listed even when the set holds fewer poses.
QStringList PoseListEntries(const SpriteSet& set) {
    QStringList entries;
    for (int32_t pose = 0; pose < StandardPoseCount; ++pose) entries << StandardPoseName(pose);
    for (size_t pose = size_t(StandardPoseCount); pose < set.Poses.size(); ++pose)
        entries << KnownSymbolName(set.Poses[pose].PoseName);
    entries << QString::fromLatin1(AddCustomPoseEntry);
    return entries;
}

// Answers from the arms' and sleeves' side too, so an edit of either record finds the other; a
// negative result means no partner.
int32_t SubLayerPartner(int32_t category) {
    if (category == PartArms) return PartBody;
    if (category == PartSleeves) return PartShirt;
    return CompanionCategory(category);
}

SpriteSet& SpriteRecord(int32_t category, int32_t index) {
    if (category < 0 || category >= SpriteCategoryCount) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    std::vector<SpriteSet>& sets = SpriteSets[size_t(category)];
    if (index < 0 || size_t(index) >= sets.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return sets[size_t(index)];
}

SpritePose& SpritePoseOf(SpriteSet& set, int32_t pose) {
    if (pose < 0 || size_t(pose) >= set.Poses.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return set.Poses[size_t(pose)];
}

// Compares exactly, case included, and only with custom poses, so a standard pose's name is
// accepted. Leaving out renamedPose lets a pose keep its own name.
PoseNameCheck CheckCustomPoseName(const SpriteSet& set, const QString& name, int32_t renamedPose) {
    if (name.isEmpty()) return PoseNameCheck::Empty;
    for (size_t pose = size_t(StandardPoseCount); pose < set.Poses.size(); ++pose)
        if (int32_t(pose) != renamedPose && KnownSymbolName(set.Poses[pose].PoseName) == name)
            return PoseNameCheck::Duplicate;
    return PoseNameCheck::Accepted;
}

QString PoseNameRefusal(PoseNameCheck check) {
    switch (check) {
    case PoseNameCheck::Empty:
        return QStringLiteral("A custom pose needs a name.");
    case PoseNameCheck::Duplicate:
        return QStringLiteral("This sprite already has a custom pose of that name.");
    case PoseNameCheck::BuiltIn:
        return QStringLiteral("The built-in poses keep their names.");
    case PoseNameCheck::Accepted:
        break;
    }
    return {};
}

PoseNameCheck AddCustomPose(int32_t category, int32_t index, const QString& name) {
    SpriteSet& set = SpriteRecord(category, index);
    const PoseNameCheck check = CheckCustomPoseName(set, name);
    if (check != PoseNameCheck::Accepted) return check;
    SpritePose pose = TemplatePose();
    if (SpriteSet* companion = CompanionOf(category, index)) {
        // Levels the companion to the set's length first, so the new pose gets the same number in
        // both. With 16 poses here and 14 there, two template poses fill 14 and 15 and the new
        // pose is 16 in each.
        companion->Poses.resize(set.Poses.size(), TemplatePose());
        companion->Poses.push_back(pose);
    }
    pose.PoseName = InternSymbol(name);
    set.Poses.push_back(std::move(pose));
    return check;
}

PoseNameCheck RenameCustomPose(int32_t category, int32_t index, int32_t pose, const QString& name) {
    SpriteSet& set = SpriteRecord(category, index);
    SpritePose& renamed = SpritePoseOf(set, pose);
    if (pose < StandardPoseCount) return PoseNameCheck::BuiltIn;
    const PoseNameCheck check = CheckCustomPoseName(set, name, pose);
    if (check == PoseNameCheck::Accepted) renamed.PoseName = InternSymbol(name);
    return check;
}

int32_t RemoveCustomPose(int32_t category, int32_t index, int32_t pose) {
    SpriteSet& set = SpriteRecord(category, index);
    // Called only for its range check, so a missing pose raises the error and a standard one gives
    // -1.
    SpritePoseOf(set, pose);
    if (pose < StandardPoseCount) return -1;
    set.Poses.erase(set.Poses.begin() + pose);
    if (SpriteSet* companion = CompanionOf(category, index)) {
        if (size_t(pose) < companion->Poses.size()) companion->Poses.erase(companion->Poses.begin() + pose);
        // Evens out a companion whose list was shorter or longer than the set's before the
        // removal.
        companion->Poses.resize(set.Poses.size(), TemplatePose());
    }
    // The number of the new last pose: removing one of 16 leaves 15 and gives 14.
    return int32_t(set.Poses.size()) - 1;
}

bool SetFrameCount(int32_t category, int32_t index, int32_t pose, int32_t count) {
    count = std::clamp(count, 1, MaxFrameCount);
    bool changed = ApplyFrameCount(SpritePoseOf(SpriteRecord(category, index), pose), count);
    const int32_t partner = SubLayerPartner(category);
    std::vector<SpriteSet>* partners = partner >= 0 ? &SpriteSets[size_t(partner)] : nullptr;
    if (partners != nullptr && size_t(index) < partners->size() &&
        size_t(pose) < (*partners)[size_t(index)].Poses.size())
        changed = ApplyFrameCount((*partners)[size_t(index)].Poses[size_t(pose)], count) || changed;
    // A new count moves no frame between cells, so nothing needs confirming.
    if (changed) ResizeFramePictures(category, index, pose, std::nullopt);
    return changed;
}

bool SetFrameDuration(int32_t category, int32_t index, int32_t pose, int32_t milliseconds) {
    SpritePose& edited = SpritePoseOf(SpriteRecord(category, index), pose);
    const int32_t duration = std::clamp(milliseconds, 1, MaxFrameDuration);
    // Compared with the clamped value, so asking for 0 on a pose already at 1 reports no change.
    return std::exchange(edited.FrameDuration, duration) != duration;
}

void SetFlatShadow(int32_t index, bool flat) {
    SpriteSet& body = SpriteRecord(PartBody, index);
    body.Options = flat ? uint8_t(body.Options | FlatShadowOption) : uint8_t(body.Options & ~FlatShadowOption);
    body.Collision.rotates = flat ? 1 : 0;
    // Replaces a distance set through SetShadowDistance, even when the flat option was already as
    // asked.
    body.ShadowDistance = flat ? FlatShadowDistance : DefaultShadowDistance;
    // Individual directions only matter for a flat body, so the option goes off with it; turning
    // flat on leaves that option as it was.
    if (!flat) SetIndividualDirections(index, false);
}

void SetIndividualDirections(int32_t index, bool individual) {
    SpriteSet& body = SpriteRecord(PartBody, index);
    body.Options = individual ? uint8_t(body.Options | IndividualDirectionsOption)
                              : uint8_t(body.Options & ~IndividualDirectionsOption);
}

void SetShadowDistance(int32_t index, int32_t distance) {
    SpriteRecord(PartBody, index).ShadowDistance = std::clamp(distance, -MaxShadowDistance, MaxShadowDistance);
}

// Options 0 gives true, 4 (flat) gives false, and 4 + 16 = 20 (flat with individual directions)
// gives true again.
bool ShowsAllDirections(const SpriteSet& body) {
    return (body.Options & FlatShadowOption) == 0 || (body.Options & IndividualDirectionsOption) != 0;
}

}  // namespace tk
