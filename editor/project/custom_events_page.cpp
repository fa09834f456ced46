/*
 * Maintains the global CustomEvents list and mirrors it to numbered files, where an event's
 * position is its file number. Edits only change memory and set Changed marks; SaveCustomEvents
 * then normalises the names, writes the marked events and removes leftover files, in that order.
 * Removing an event therefore costs a rewrite of those behind it.
 */
#include "editor/project/custom_events_page.h"

#include "editor/project/default_records.h"
#include "editor/project/name_utilities.h"
#include "engine/base/conversions.h"
#include "engine/formats/custom_event_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>

namespace tk {

int32_t AddCustomEvent() {
    CustomEvent event = DefaultCustomEvent;
    // The copy carries the default event's Id, so it needs one of its own before it joins the
    // list.
    NewUniqueId(event.Id);
    CustomEvents.push_back(std::move(event));
    return int32_t(CustomEvents.size()) - 1;
}

void RemoveCustomEvent(int32_t index) {
    if (index < 0 || size_t(index) >= CustomEvents.size()) return;
    CustomEvents.erase(CustomEvents.begin() + index);
    // Removing event 1 of four puts the old 2 and 3 at 1 and 2, both marked. The next save
    // rewrites 1.qce and 2.qce and deletes 3.qce as surplus.
    for (size_t k = size_t(index); k < CustomEvents.size(); ++k) CustomEvents[k].Changed = true;
}

int32_t AddCustomEventParameter(CustomEvent& event) {
    event.Parameters.push_back({QStringLiteral("Parameter"), QStringLiteral("TEXT")});
    return int32_t(event.Parameters.size()) - 1;
}

void RemoveCustomEventParameter(CustomEvent& event, int32_t index) {
    if (index < 0 || size_t(index) >= event.Parameters.size()) return;
    event.Parameters.erase(event.Parameters.begin() + index);
}

void MatchScriptParameters(CustomEvent& event) {
    // The list is rebuilt whole, so nothing of the earlier script variables survives. Adding or
    // removing a parameter with the functions above does not touch it.
    event.Script.Parameters.assign(event.Parameters.size(), ScriptVariable{});
    for (size_t k = 0; k < event.Parameters.size(); ++k)
        event.Script.Parameters[k].Symbol = InternSymbol(event.Parameters[k].Name);
}

namespace {

// True when the text changed.
bool MakeIdentifierIn(QString& text, const colObjectModel* model) {
    const QString before = text;
    MakeIdentifier(text, model);
    return text != before;
}

}  // namespace

bool MakeCustomEventIdentifiers(const colObjectModel* model) {
    bool any = false;
    for (CustomEvent& event : CustomEvents) {
        bool changed = MakeIdentifierIn(event.Name, model);
        for (CustomEventParameter& parameter : event.Parameters) {
            if (parameter.Name.isEmpty()) {
                parameter.Name = QStringLiteral("Parameter");
                // MakeIdentifierIn compares with the name already filled in, so this replacement
                // has to be recorded here.
                changed = true;
            }
            // The call stands left of "||" so that it runs for every parameter, even after an
            // earlier change.
            changed = MakeIdentifierIn(parameter.Name, model) || changed;
        }
        if (changed) event.Changed = true;
        any = any || changed;
    }
    return any;
}

QStringList DuplicateCustomEventIds() {
    QSet<QString> seen;
    QStringList duplicates;
    QSet<QString> reported;
    for (const CustomEvent& event : CustomEvents) {
        const QString key = event.Name.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key);
        } else if (!reported.contains(key)) {
            reported.insert(key);
            // The spelling listed is that of the second holder: "Hit", "HIT", "hit" gives "HIT"
            // once.
            duplicates << event.Name;
        }
    }
    return duplicates;
}

QString CustomEventFilePath(const QString& folder, int32_t index) {
    return QDir(folder).filePath(QString::number(index) + u'.' + CustomEventExtension);
}

QStringList SurplusCustomEventFiles(const QString& folder, int32_t count) {
    // Names with leading zeros, such as 007.qce, do not match and are left alone.
    static const QRegularExpression numbered(QStringLiteral("^(0|[1-9]\\d{0,8})\\.qce$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Numeric keys put 9 before 10, which sorting by name would not. A multimap keeps both 5.qce
    // and 5.QCE where the file system tells letter case apart.
    std::multimap<int64_t, QString> found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = numbered.match(name);
        if (!match.hasMatch()) continue;
        const int64_t index = match.captured(1).toLongLong();
        if (index >= count) found.emplace(index, dir.filePath(name));
    }
    QStringList paths;
    for (const auto& [index, path] : found) paths << path;
    return paths;
}

void SaveCustomEvents(const QString& folder, const colObjectModel* model) {
    // This comes first because it marks the events whose names it alters, and the loop below
    // writes only marked ones.
    MakeCustomEventIdentifiers(model);
    for (size_t k = 0; k < CustomEvents.size(); ++k) {
        if (!CustomEvents[k].Changed) continue;
        WriteCustomEventFile(CustomEventFilePath(folder, int32_t(k)), int32_t(k));
        CustomEvents[k].Changed = false;
        // From now on scripts may refer to it.
        CustomEvents[k].IdEditable = false;
    }
    // Deleting comes after all writes, so an event that moved down is stored under its new number
    // before its old file goes.
    for (const QString& path : SurplusCustomEventFiles(folder, int32_t(CustomEvents.size()))) QFile::remove(path);
}

}  // namespace tk
