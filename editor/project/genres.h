#pragma once

// The genres a new project is made from, in the order the new-project dialog
// offers them (the last is the blank template), and the tags of the open
// project's genre that switch genre-specific editor features on.

#include <QString>
#include <QVariant>

#include <vector>

namespace tk {

struct Genre {
    QString name;         // shown, translated
    QString key;          // stored in the project ("RPG Pro")
    QString tags;         // template folder names separated by blanks, applied in order
    QString description;  // shown, translated
    bool noResources = false;  // the template has no resources of its own yet
    QVariant picture;     // the new-project dialog's picture; empty until it loads one
};

extern std::vector<Genre> Genres;

struct GenreGlobals {
    static void Reset();
};

// Appends one genre; its picture stays empty.
void AddGenre(const QString& name, const QString& key, const QString& tags, const QString& description,
              bool noResources);

// Replaces Genres by the four standard genres ("RPG Pro", "RPG Indie",
// "Platformer", "Blank"), names and descriptions in the loaded language.
void AddStandardGenres();

// The tag list of the open project's genre (the first genre whose key equals
// the project's genre key, letter case included). A genre the editor does not
// know (a project of a custom genre) has no tags.
QString GetGenreTags();

// Whether the open project's genre carries the tag (letter case included).
bool GenreHasTag(const QString& tag);

}  // namespace tk
