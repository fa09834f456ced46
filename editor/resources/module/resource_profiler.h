#pragma once

// The resource profiler's figures: for every resource of the open project an
// estimate of the memory it takes in the editor, a save size (actor templates
// only) and the size of its file, with a closing total; and the list's sort
// state. Texture and audio sizes come from what the editor's device and audio
// layer hold, through ProfilerMedia. Nothing is changed.

#include "engine/model/resource_records.h"

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

// What the audio layer tells of a loaded stream or music channel.
struct ProfilerChannelInfo {
    int32_t channels = 0;
    int32_t frequency = 0;
    bool floatingPoint = false;
    bool eightBit = false;
};

// The live objects behind the records. An unset function, or one without an
// answer, counts as an object that does not exist.
struct ProfilerMedia {
    // The bytes of every level of the texture; 0 when there is none.
    std::function<int64_t(calvix::TextureHandle)> textureBytes;
    // The decoded length in bytes of a loaded sample.
    std::function<std::optional<int64_t>(int32_t handle)> sampleBytes;
    std::function<std::optional<ProfilerChannelInfo>(int32_t handle)> channelInfo;
    // How much of a stream is kept decoded ahead.
    int32_t bufferMilliseconds = 500;
};

// The size procedures, in bytes.
int64_t GraphicMemorySize(const Graphic& graphic, const ProfilerMedia& media);
int64_t SpriteSetMemorySize(const SpriteSet& set, const ProfilerMedia& media);
int64_t LayerListMemorySize(const std::vector<std::vector<EffectKey>>& list);
int64_t EventScriptMemorySize(const EventScript& script, bool withRecord, bool withoutNodes);
int64_t TriggerListMemorySize(const std::vector<EventTrigger>& list, bool withoutNodes);
int64_t ActorMemorySize(const Actor& actor, bool withRecord, bool withoutNodes);
// A sound whose channel the audio layer does not know counts its record and
// its bytes.
int64_t SoundMemorySize(const Sound& sound, const ProfilerMedia& media);

// One row of the list.
struct ResourceProfile {
    QString name;
    QString type;
    int64_t memory = 0;
    int64_t save = 0;
    int64_t file = 0;
};

// Every listed kind, category and index in order (fonts; sprites 0 to 8 and
// 11, arms and sleeves counted with their body and shirt; effects; tile sets
// 0 to 2; doors; items; sounds; input sets; custom events; actor templates),
// then the row "Total". A file that is missing counts 0.
std::vector<ResourceProfile> ProfileResources(const ProfilerMedia& media);

// Columns 0 to 7: name, type, the three sizes shown, their three sort keys.
// The total row shows megabytes; every other size is shown in kilobytes, and
// every sort key holds kilobytes.
std::array<QString, 8> ProfileColumnTexts(const ResourceProfile& row, bool total, const QLocale& locale = QLocale());
// Kilobytes as eight integer digits and two decimals, so that text order is
// numeric order.
QString SizeSortKey(double kilobytes);

// The list's sorting: the column whose text orders the rows (the name, the
// type, or a size's hidden key column) and the direction.
struct ProfilerSort {
    bool sorted = false;
    int32_t key = 0;
    bool ascending = true;

    // A click on a column header (0 to 4).
    void ColumnClick(int32_t column);
};

// The list's text order.
bool ProfileTextLess(const QString& a, const QString& b);

}  // namespace tk
