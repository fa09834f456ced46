#pragma once

// What the actor templates panel does with ActorTemplates apart from its
// controls: the parents a template may take, a new template on its own or
// inheriting from another, removal with the per-template flags that follow
// it, and which numbered files Save writes and deletes.

#include "engine/model/actor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tk {

// A parent index that matches no template: its identifier is kept.
inline constexpr int32_t DeletedParent = -2;

struct ParentChoice {
    QString text;
    int32_t data = -1;
};

struct ParentChoices {
    std::vector<ParentChoice> entries;
    // The position of the entry of the current parent.
    int32_t selected = 0;
};

// The parent list of template shown: "(Deleted)" first while its parent
// matches no template, "(None)", then every template in array order except
// shown and the templates that inherit from it; the current parent is
// listed whatever it is.
ParentChoices TemplateParentChoices(int32_t shown);

// The template of a tree node key "_n"; -1 for the root and any other key.
int32_t TemplateOfNodeKey(const QString& key);
QString TemplateNodeKey(int32_t index);

// Every reference a child takes from its parent set to -3 (inherited), and
// nothing of its own: zero statistics, no triggers, no variables.
void MakeInheritingActor(Actor& actor);

// Fills ActorTemplates(index), just appended, as a new template: the default
// template record with a new identifier; with a parent (0 or more) both
// actors are inheriting copies of the parent's default actor and the base
// actor names the parent.
void InitNewActorTemplate(int32_t index, int32_t parent);

// Moves every template after removed down one place, marking each changed,
// and the per-template flags of the bodies with them. The caller then
// shrinks the array by one and links the templates again.
void MoveTemplatesDown(int32_t removed);

// Links both actor records of every template, so that parents follow their
// identifiers; one whose parent is gone gets DeletedParent.
void RelinkActorTemplates();

// The project folder's files n.ext with n from first on (any letter case of
// the extension, n without sign or blanks), in the order of n.
QStringList NumberedFilesFrom(const QString& folder, const QString& extension, int32_t first);

// Save: the templates to write, and the numbered files past the last
// template, which are deleted.
struct TemplateSavePlan {
    std::vector<int32_t> writes;
    QStringList deletes;
};
TemplateSavePlan PlanTemplateSave(const QString& folder);

// The path of template n's file in the folder.
QString TemplateFilePath(const QString& folder, int32_t index);

}  // namespace tk
