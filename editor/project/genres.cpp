/*
 * Fills the list of genres from a built-in table and answers tag questions about the open project.
 * The project is tied to a genre by the key in GameSettings, and its tags are looked up in Genres
 * on each call. The list must be filled before that, or the project counts as having no tags.
 */
#include "editor/project/genres.h"

#include "editor/project/translation.h"
#include "engine/base/globals_group.h"
#include "engine/model/game_state.h"

namespace tk {

// One list drives both the definition and Reset, so a global added here gets both.
#define TK_GENRE_GLOBALS(X) X(Genres)

TK_GENRE_GLOBALS(TK_DEFINE_GLOBAL)

void GenreGlobals::Reset() { TK_GENRE_GLOBALS(TK_RESET_GLOBAL) }

void AddGenre(const QString& name, const QString& key, const QString& tags, const QString& description,
              bool noResources) {
    // The values are positional: their order must follow Genre's fields, and swapping two of the
    // strings would still compile.
    Genres.push_back(Genre{name, key, tags, description, noResources, {}});
}

void AddStandardGenres() {
    struct Standard {
        const char* key;
        const char* name;
        const char* description;
        const char* tags;
        bool noResources;
    };
    static constexpr Standard standard[] = {
        {"RPG Pro", "Action / RPG (Pro)",
         "Player can interact with other characters, purchase items and equipment, and fight monsters.",
         "Base General Action Pro", false},
        {"RPG Indie", "Action / RPG (MS Paint)",
         "Same as the previous, except this template contains indie art, making it easier to create new graphics.",
         "Base General Action Indie", false},
        {"Platformer", "Platformer Game",
         "Using a flat front view, the player can jump from platform to platform and interact with traps and "
         "obstacles.",
         "Base General Platformer", true},
        {"Blank", "Blank Template",
         "Designed for advanced users only. You will need to create your own art, set-up your own controls, and "
         "design your own interfaces.",
         "Base Blank", true},
    };
    Genres.clear();
    for (const Standard& genre : standard) {
        const QString key = QString::fromLatin1(genre.key);
        // The name of "Platformer" is looked up under "windows.mdiMain.genres.Platformer.name", so
        // changing a key also changes where its translations are found.
        const QString prefix = QStringLiteral("windows.mdiMain.genres.") + key;
        AddGenre(TranslateOrDefault(prefix + QStringLiteral(".name"), QString::fromLatin1(genre.name)), key,
                 QString::fromLatin1(genre.tags),
                 TranslateOrDefault(prefix + QStringLiteral(".description"), QString::fromLatin1(genre.description)),
                 genre.noResources);
    }
}

QString GetGenreTags() {
    for (const Genre& genre : Genres) {
        if (genre.key == GameSettings.GenreKey) return genre.tags;
    }
    return {};
}

bool GenreHasTag(const QString& tag) {
    // Splitting makes the match whole-word: "Base Blank" has "Blank" but not "Bla". An empty tag
    // is refused because splitting an empty tag list yields one empty entry.
    const QStringList tags = GetGenreTags().split(QLatin1Char(' '));
    return !tag.isEmpty() && tags.contains(tag, Qt::CaseSensitive);
}

}  // namespace tk
