/*
 * Brings an existing list of choices into line with a resource table by changing only the entries
 * that differ, instead of clearing and refilling it. Each filler describes its table as a
 * ResourceListSource, giving a count, a way to name an index and sometimes a filter, and hands it
 * to FillResourceList with the stored value to select. That function walks the list and the table
 * together, so it relies on a fixed order: the special entries first, then indexes ascending.
 */
#include "editor/project/resource_list_fillers.h"

#include "engine/load/map_references.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/value_ops.h"

#include <vector>

namespace tk {

namespace {

int32_t Size(size_t size) { return static_cast<int32_t>(size); }

// A position past the end counts as no match, so callers may ask about it freely.
bool HasEntry(const ResourceListSink& list, int32_t position, int32_t value) {
    return position < list.Count() && list.Value(position) == value;
}

// Removes the entry at the position when it holds the value.
void Drop(ResourceListSink& list, int32_t position, int32_t value) {
    if (HasEntry(list, position, value)) list.Remove(position);
}

template <typename Record>
ResourceListSource DisplayNames(const std::vector<Record>& table) {
    ResourceListSource source;
    source.count = Size(table.size());
    // The table is held by reference, so the source must not outlive it; here the tables are
    // globals and the source lasts for one fill.
    source.name = [&table](int32_t index) { return table[static_cast<size_t>(index)].DisplayName; };
    return source;
}

}  // namespace

void FillResourceList(ResourceListSink& list, int32_t stored, const ResourceListSource& source) {
    // The position of the next entry to settle. Everything before it is final, so each entry that
    // is kept or inserted must move it on by one.
    int32_t p = 0;
    // The deleted entry exists only while it is the stored value, and goes at the next fill after
    // another choice is stored.
    if (stored != ListValueDeleted) {
        Drop(list, p, ListValueDeleted);
    } else {
        if (!HasEntry(list, p, ListValueDeleted)) list.Insert(0, QStringLiteral("(Deleted)"), ListValueDeleted);
        list.Select(p);
        ++p;
    }

    if (!HasEntry(list, p, ListValueNone)) list.Insert(p, source.noneText, ListValueNone);
    ++p;
    // Selects the none entry, which is at 0 when there is no deleted entry. A later match
    // overrides it, so a stored index that matches nothing shows as none.
    if (stored != ListValueDeleted) list.Select(0);

    if (!source.showTemplate) {
        Drop(list, p, ListValueTemplate);
    } else {
        if (!HasEntry(list, p, ListValueTemplate)) {
            // An inherited index outside the table cannot be named, so the general text is used.
            const bool named = source.inherited >= 0 && source.inherited < source.count;
            list.Insert(p, named ? QLatin1Char('(') + source.name(source.inherited) + QLatin1Char(')')
                                 : QStringLiteral("(Template)"),
                        ListValueTemplate);
        }
        if (stored == ListValueTemplate) list.Select(p);
        ++p;
    }

    // Suppose the list holds 0, 1 and 2 and the filter now refuses 1. At index 2 the entry for 1
    // is smaller and is removed, and the entry for 2 is then found in place and kept. Whatever
    // lies beyond the last settled position is removed at the end.
    for (int32_t i = 0; i < source.count; ++i) {
        // The stored resource stays listed even when the filter refuses it, so the current choice
        // remains visible.
        if (source.listed && i != stored && !source.listed(i)) continue;
        // Entries of resources that no longer exist, and entries that the
        // filter now leaves out.
        while (p < list.Count() && list.Value(p) < i) list.Remove(p);
        const QString name = source.name(i);
        if (HasEntry(list, p, i)) {
            // The text is set only when it differs, which spares the list needless changes.
            if (list.Text(p) != name) list.SetText(p, name);
        } else {
            list.Insert(p, name, i);
        }
        if (stored == i) list.Select(p);
        ++p;
    }
    while (list.Count() > p) list.Remove(list.Count() - 1);
}

void FillEffectList(ResourceListSink& list, int32_t stored, bool showTemplate, int32_t inherited) {
    ResourceListSource source = DisplayNames(Effects);
    source.showTemplate = showTemplate;
    source.inherited = inherited;
    FillResourceList(list, stored, source);
}

void FillFontList(ResourceListSink& list, int32_t stored) {
    ResourceListSource source;
    // The upper bound is the highest index, so the count is one more.
    source.count = Fonts.UpperBound() + 1;
    source.name = [](int32_t index) { return Fonts[index].DisplayName; };
    FillResourceList(list, stored, source);
}

void FillItemList(ResourceListSink& list, int32_t stored, const QString& noneText) {
    ResourceListSource source = DisplayNames(Items);
    // The caller gives the bare word and the parentheses are added here: "Nothing" becomes
    // "(Nothing)".
    source.noneText = QLatin1Char('(') + noneText + QLatin1Char(')');
    FillResourceList(list, stored, source);
}

void FillEquipmentAreaList(ResourceListSink& list, int32_t stored) {
    ResourceListSource source;
    source.count = Size(EquipmentAreas.size());
    source.name = [](int32_t index) { return EquipmentAreas[static_cast<size_t>(index)].Title; };
    FillResourceList(list, stored, source);
}

void FillSoundList(ResourceListSink& list, int32_t stored, bool samples) {
    ResourceListSource source = DisplayNames(Sounds);
    // With samples true only sample sounds pass; with false, only the other kinds.
    source.listed = [samples](int32_t index) {
        return (Sounds[static_cast<size_t>(index)].Kind == SoundSample) == samples;
    };
    FillResourceList(list, stored, source);
}

void FillMapList(ResourceListSink& list, int32_t stored) { FillResourceList(list, stored, DisplayNames(MapEntries)); }

void FillInterfaceList(ResourceListSink& list, int32_t stored, bool showTemplate, int32_t inherited) {
    ResourceListSource source = DisplayNames(InterfaceEntries);
    source.showTemplate = showTemplate;
    source.inherited = inherited;
    FillResourceList(list, stored, source);
}

void FillInputSetList(ResourceListSink& list, int32_t stored) {
    FillResourceList(list, stored, DisplayNames(InputSets));
}

void FillSpriteList(ResourceListSink& list, int32_t category, int32_t bodyIndex, int32_t stored) {
    // Checked before the category is used as an index, so a bad one raises an error and leaves the
    // list unchanged.
    if (category < 0 || category >= SpriteCategoryCount) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    const std::vector<SpriteSet>& sprites = SpriteSets[static_cast<size_t>(category)];
    ResourceListSource source = DisplayNames(sprites);
    // Bodies fit no body; a part without an entry for the body does not fit it.
    if (category != PartBody && bodyIndex >= 0 && bodyIndex < Size(SpriteSets[PartBody].size())) {
        source.listed = [&sprites, bodyIndex](int32_t index) {
            const std::vector<uint8_t>& fits = sprites[static_cast<size_t>(index)].FittingBodies;
            return bodyIndex < Size(fits.size()) && fits[static_cast<size_t>(bodyIndex)] != 0;
        };
    }
    // With no valid body given, no filter is set and every sprite of the category is listed.
    FillResourceList(list, stored, source);
}

void FillActorTemplateList(ResourceListSink& list, int32_t stored) {
    FillResourceList(list, stored, DisplayNames(ActorTemplates));
}

void FillTeamList(ResourceListSink& list, int32_t stored) {
    ResourceListSource source;
    // Teams are listed by Name, so DisplayNames is not used.
    source.count = Size(Teams.size());
    source.name = [](int32_t index) { return Teams[static_cast<size_t>(index)].Name; };
    FillResourceList(list, stored, source);
}

}  // namespace tk
