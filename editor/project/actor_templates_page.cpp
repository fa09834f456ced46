/*
 * Edits the global ActorTemplates array, in which a template has an index that shifts on removal
 * and an identifier that stays with it. A new template is appended first and then filled by
 * InitNewActorTemplate. Removal runs in a fixed order: MoveTemplatesDown, the caller's shrinking
 * of the array, then RelinkActorTemplates. Saving rests on what those steps leave behind, the
 * Changed marks and the array's length.
 */
#include "editor/project/actor_templates_page.h"

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/formats/actor_template_file.h"
#include "engine/load/linking.h"
#include "engine/model/resources.h"
#include "engine/world/targets.h"

#include <QDir>

#include <algorithm>
#include <limits>
#include <utility>

namespace tk {

namespace {

constexpr int32_t Inherited = -3;

int32_t TemplateCount() { return static_cast<int32_t>(ActorTemplates.size()); }

// The number of a file named digits + "." + extension; -1 for any other name.
int64_t FileNumber(const QString& name, const QString& extension) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 means no digits at all, which the digit test below would let pass as an
    // empty range.
    if (dot < 1 || name.mid(dot + 1).compare(extension, Qt::CaseInsensitive) != 0) return -1;
    const QStringView digits = QStringView(name).left(dot);
    // Checked by hand because toULongLong would also take a sign or blanks. Leading zeros pass, so
    // "007" counts as 7.
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return -1;
    bool ok = false;
    const qulonglong n = digits.toULongLong(&ok);
    // Too many digits to count still names a file past any end.
    return ok && n <= qulonglong(std::numeric_limits<int64_t>::max()) ? int64_t(n)
                                                                       : std::numeric_limits<int64_t>::max();
}

}  // namespace

ParentChoices TemplateParentChoices(int32_t shown) {
    ParentChoices choices;
    if (shown < 0 || shown >= TemplateCount()) return choices;
    const int32_t parent = ActorTemplates[size_t(shown)].Parent();
    if (parent == DeletedParent) choices.entries.push_back({QStringLiteral("(Deleted)"), DeletedParent});
    choices.entries.push_back({QStringLiteral("(None)"), -1});
    // Position 0 is right for both cases without a live parent: "(Deleted)" when it was put first,
    // else "(None)".
    choices.selected = 0;
    for (int32_t t = 0; t < TemplateCount(); ++t) {
        // InheritsTemplate ends on a chain that loops without reaching shown.
        if (t != parent && InheritsTemplate(t, shown)) continue;
        // Taken before the entry is added, so the size is its position. With templates 0 to 2,
        // shown 1 and parent 2, the list is "(None)", 0, 2 and selected is 2.
        if (t == parent) choices.selected = int32_t(choices.entries.size());
        choices.entries.push_back({ActorTemplates[size_t(t)].DisplayName, t});
    }
    return choices;
}

// "_12" gives 12, while "_" and "_-4" give -1. The index is not compared with the number of
// templates.
int32_t TemplateOfNodeKey(const QString& key) {
    if (!key.startsWith(QLatin1Char('_'))) return -1;
    bool ok = false;
    const int32_t index = key.mid(1).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

QString TemplateNodeKey(int32_t index) { return QStringLiteral("_%1").arg(index); }

// Fields not set here keep what the actor held, so InitNewActorTemplate copies the parent's actor
// before calling this.
void MakeInheritingActor(Actor& actor) {
    actor.Interface.Kind = Inherited;
    actor.SpritePartIndex.fill(Inherited);
    for (EquipmentSlot& slot : actor.Equipment) slot.ItemIndex = Inherited;
    actor.ActionIconIndex = Inherited;
    actor.DeadActionIconIndex = Inherited;
    for (StatisticValue& value : actor.StatisticValues) value = StatisticValue{};
    actor.Triggers.clear();
    actor.Variables.clear();
}

void InitNewActorTemplate(int32_t index, int32_t parent) {
    ActorTemplate& made = ActorTemplates.at(size_t(index));
    made = DefaultActorTemplate;
    // Must follow the copy of the default record, which would overwrite the new identifier.
    NewUniqueId(made.Id);
    // A template named as its own parent is treated as having none.
    if (parent < 0 || parent >= TemplateCount() || parent == index) {
        made.BaseActor = ActorDefaults;
        made.DefaultActor = ActorDefaults;
        return;
    }
    const ActorTemplate& from = ActorTemplates[size_t(parent)];
    for (Actor* actor : {&made.BaseActor, &made.DefaultActor}) {
        *actor = from.DefaultActor;
        MakeInheritingActor(*actor);
    }
    // The index serves until templates move; the identifier lets linking find the parent again
    // afterwards.
    made.BaseActor.TemplateIndex = parent;
    made.BaseActor.TemplateId = from.Id;
}

void MoveTemplatesDown(int32_t removed) {
    if (removed < 0 || removed >= TemplateCount()) return;
    for (int32_t k = removed + 1; k < TemplateCount(); ++k) {
        ActorTemplates[size_t(k - 1)] = std::move(ActorTemplates[size_t(k)]);
        // Files are named by index, so a moved template has to be written under its new number.
        // Removing 1 of 0 to 3 marks the new 1 and 2; the old slot 3 is left moved from, for the
        // caller to drop.
        ActorTemplates[size_t(k - 1)].Changed = true;
    }
    for (SpriteSet& body : SpriteSets[0]) {
        std::vector<uint8_t>& flags = body.AllowedTemplates;
        // A body's flags may be fewer than the templates; a list that ends before the removed one
        // has nothing to shift.
        if (size_t(removed) < flags.size()) flags.erase(flags.begin() + removed);
    }
}

// Run this after the array has shrunk, or the emptied last slot is linked too.
void RelinkActorTemplates() {
    for (int32_t t = 0; t < TemplateCount(); ++t) LinkActorTemplate(t);
}

QStringList NumberedFilesFrom(const QString& folder, const QString& extension, int32_t first) {
    std::vector<std::pair<int64_t, QString>> found;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const int64_t n = FileNumber(name, extension);
        // Other names come back as -1, so first must be 0 or more to keep them out.
        if (n >= first) found.emplace_back(n, name);
    }
    // Sorts by number, so 10 follows 9; equal numbers such as "7" and "07" fall back to the name.
    std::sort(found.begin(), found.end());
    QStringList files;
    for (const auto& [n, name] : found) files.push_back(QDir(folder).filePath(name));
    return files;
}

TemplateSavePlan PlanTemplateSave(const QString& folder) {
    TemplateSavePlan plan;
    for (int32_t t = 0; t < TemplateCount(); ++t)
        if (ActorTemplates[size_t(t)].Changed) plan.writes.push_back(t);
    // With three templates and files 0 to 4, files 3 and 4 are listed. Nothing is written or
    // deleted here.
    plan.deletes = NumberedFilesFrom(folder, ActorTemplateExtension, TemplateCount());
    return plan;
}

QString TemplateFilePath(const QString& folder, int32_t index) {
    return QDir(folder).filePath(QStringLiteral("%1.%2").arg(index).arg(ActorTemplateExtension));
}

}  // namespace tk
