#pragma once

// The poses of a sprite set as the sprite panel edits them: the fourteen
// built-in poses, the custom poses behind them with their names in the
// symbol table, and each pose's frame settings; and the three settings only
// bodies have. A body's arms and a shirt's sleeves are the companion record
// with the same index: they always have the same poses and frame counts.
// Every rule works on SpriteSets(category)(index) and raises the subscript
// error for a record that does not exist.

#include "editor/resources/module/resource_panel_records.h"
#include "engine/model/resource_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tk {

// The list entry that adds a custom pose; always the last one.
inline constexpr const char* AddCustomPoseEntry = "Add New Custom Pose";

// "Walking" ... "Dying" for 0 to 13; empty for any other pose.
QString StandardPoseName(int32_t pose);
// The pose list of a record: the built-in names, the custom poses' names
// (as the symbol table holds them) and the adding entry.
QStringList PoseListEntries(const SpriteSet& set);

// The other category of a sub-layer pair, either way round (0 and 9, 8 and
// 10); -1 for a category without one.
int32_t SubLayerPartner(int32_t category);

// Whether a custom pose may take a name. Names are compared exactly, as
// the renderer matches them against an action's name.
enum class PoseNameCheck { Accepted, Empty, Duplicate, BuiltIn };
// The name is checked against the other custom poses of the record (the
// pose being renamed, if any, left out); nothing is interned.
PoseNameCheck CheckCustomPoseName(const SpriteSet& set, const QString& name, int32_t renamedPose = -1);
// The message a panel shows for a refused name; empty for an accepted one.
QString PoseNameRefusal(PoseNameCheck check);

// Appends a copy of the default sprite set's first pose named by the
// (interned) name, and an unnamed one to the companion record. A refused
// name changes nothing and interns nothing. The new pose is the record's
// last.
PoseNameCheck AddCustomPose(int32_t category, int32_t index, const QString& name);
// Names a custom pose when the name is committed (not while it is typed).
// A refused name, or a built-in pose, keeps the stored name.
PoseNameCheck RenameCustomPose(int32_t category, int32_t index, int32_t pose, const QString& name);
// Removes a custom pose from the record and its companion, the poses behind
// it moving down. Returns the pose to select next (the last one left), or
// -1 for a built-in pose, which is kept.
int32_t RemoveCustomPose(int32_t category, int32_t index, int32_t pose);

// The frame count clamped to 1 .. 32, in the record and its sub-layer
// partner; each direction keeps its remaining frames, and a new frame's
// holding points take the held-item layers of the last frame that was
// there. The pictures follow (ResizeFramePictures). True when a record
// changed.
bool SetFrameCount(int32_t category, int32_t index, int32_t pose, int32_t count);
// The duration in milliseconds, clamped to 1 .. 65535, of this record's pose alone.
bool SetFrameDuration(int32_t category, int32_t index, int32_t pose, int32_t milliseconds);

// Bodies only (category 0). Flat: option 4, the shape's rotate flag and a
// shadow distance of 8 (32 when turned off, which also turns individual
// directions off).
void SetFlatShadow(int32_t index, bool flat);
void SetIndividualDirections(int32_t index, bool individual);
// Clamped to -2048 .. 2048.
void SetShadowDistance(int32_t index, int32_t distance);
// Whether all eight directions are shown and edited: not a flat body
// without individual directions, which is drawn from Right alone.
bool ShowsAllDirections(const SpriteSet& body);

// The record, failing with the subscript error when it does not exist.
SpriteSet& SpriteRecord(int32_t category, int32_t index);
// The pose of the record, failing with the subscript error.
SpritePose& SpritePoseOf(SpriteSet& set, int32_t pose);

}  // namespace tk
