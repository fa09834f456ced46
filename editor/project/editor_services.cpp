/*
 * Leaves the asking to callbacks and applies only the answers, so that panels can share the rules
 * for resizing a list and for filling and naming an actor without sharing a window.
 */
#include "editor/project/editor_services.h"

#include "engine/formats/resource_package.h"
#include "engine/load/actor_linking.h"
#include "engine/model/resources.h"

#include <QList>

namespace tk {

// The caller learns the old bound from the return value, since count may already hold the new one.
// With count 9, which is ten entries, the answer "7" gives entries 7 and chosen 6; the question
// then speaks of 3 deleted and 7 left.
int32_t AskNewCount(int32_t& count, const QString& what, int32_t minimum, int32_t maximum,
                    const CountQuestions& questions) {
    const int32_t previous = count;
    const QString title = QStringLiteral("New number of ") + what + QLatin1Char('.');
    const std::optional<QString> answer = questions.askNumber(
        QStringLiteral("Please specify new number of ") + what + QLatin1Char('.'), title, QString::number(int64_t{previous} + 1));
    if (!answer || answer->isEmpty()) return previous;

    // Text that is no number keeps the present number of entries.
    QString text = *answer;
    int32_t entries = previous + 1;
    questions.readNumber(text, entries, minimum, maximum);
    const int32_t chosen = entries - 1;
    count = chosen;
    if (chosen < previous) {
        const QString question = QStringLiteral("You decreased the number of ") + what +
                                 QStringLiteral(".  Are you sure you wish to proceed?  Doing so will delete ") +
                                 QString::number(int64_t{previous} - chosen) + QLatin1Char(' ') + what +
                                 QStringLiteral("; thus, resulting in ") + QString::number(int64_t{chosen} + 1) +
                                 QLatin1Char(' ') + what + QStringLiteral(" left.");
        // count was lowered before the question, so a refusal has to put it back.
        if (!questions.confirm(question, title)) count = previous;
    }
    return previous;
}

bool PickActorTemplate(Actor& actor, bool addNumber, const ActorTemplatePicker& pick) {
    if (ActorTemplates.empty()) return true;
    const std::optional<int32_t> picked = pick();
    // Cancelling returns before the actor is touched.
    if (!picked) return false;
    ActorFromTemplate(actor, *picked, true);
    // Set after the fill, which could otherwise replace the name.
    if (addNumber) actor.Name = ActorTemplates[static_cast<size_t>(*picked)].Name + QStringLiteral(" 0");
    return true;
}

QString ActorListName(const Actor& actor) {
    // The range test comes first, so an index such as -1 falls through to the title instead of
    // reading outside the list.
    const int32_t index = actor.TemplateIndex;
    if (index >= 0 && index < static_cast<int32_t>(ActorTemplates.size()) &&
        ActorTemplates[static_cast<size_t>(index)].Changeable == 0)
        return actor.Name;
    return actor.Title;
}

void AppendResourcePackageEntry(ByteStream& package, const QString& name, const Bytes& data) {
    WriteResourcePackageEntry(package, name, data);
}

}  // namespace tk
