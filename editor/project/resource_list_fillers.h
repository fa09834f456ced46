#pragma once

// Drop-down lists of project resources brought up to date in place, entry by
// entry, with the selection on the stored value (-1 none, -2 deleted, -3 the
// actor template's).

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

// The list a filler works on; the widget layer adapts a combo box.
class ResourceListSink {
public:
    virtual ~ResourceListSink() = default;
    virtual int32_t Count() const = 0;
    virtual QString Text(int32_t position) const = 0;
    virtual int32_t Value(int32_t position) const = 0;
    virtual void Insert(int32_t position, const QString& text, int32_t value) = 0;
    virtual void Remove(int32_t position) = 0;
    virtual void SetText(int32_t position, const QString& text) = 0;
    virtual void Select(int32_t position) = 0;
};

// The item values of the entries that stand for no resource.
inline constexpr int32_t ListValueNone = -1;
inline constexpr int32_t ListValueDeleted = -2;
inline constexpr int32_t ListValueTemplate = -3;

// What one filler lists: the table's size and names, an optional filter,
// the text of the -1 entry and the optional template entry.
struct ResourceListSource {
    int32_t count = 0;
    std::function<QString(int32_t index)> name;
    // Empty lists every index.
    std::function<bool(int32_t index)> listed;
    QString noneText = QStringLiteral("(None)");
    bool showTemplate = false;
    // The inherited resource's index; negative (or outside the table) shows
    // "(Template)".
    int32_t inherited = -1;
};

// The one algorithm of every filler below.
void FillResourceList(ResourceListSink& list, int32_t stored, const ResourceListSource& source);

void FillEffectList(ResourceListSink& list, int32_t stored, bool showTemplate, int32_t inherited);
// The project's fonts from index 0 (the program's own below 0 are not listed).
void FillFontList(ResourceListSink& list, int32_t stored);
// noneText: the caller's word for -1 ("None", "Self"), shown in brackets.
void FillItemList(ResourceListSink& list, int32_t stored, const QString& noneText);
void FillEquipmentAreaList(ResourceListSink& list, int32_t stored);
// samples: only sounds of the sample kind, else only the other kinds; the
// stored sound is listed either way.
void FillSoundList(ResourceListSink& list, int32_t stored, bool samples);
void FillMapList(ResourceListSink& list, int32_t stored);
void FillInterfaceList(ResourceListSink& list, int32_t stored, bool showTemplate, int32_t inherited);
void FillInputSetList(ResourceListSink& list, int32_t stored);
// The sprites of a category (0 to 11; another raises tk::Error 9 before the
// list is touched) that fit the body of sprite category 0 at bodyIndex, and
// the stored one. A body index outside the bodies filters nothing.
void FillSpriteList(ResourceListSink& list, int32_t category, int32_t bodyIndex, int32_t stored);
void FillActorTemplateList(ResourceListSink& list, int32_t stored);
void FillTeamList(ResourceListSink& list, int32_t stored);

}  // namespace tk
