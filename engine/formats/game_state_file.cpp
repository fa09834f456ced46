/*
 * Runs one description of the game state through a writer, a reader or a printer, each built with
 * the form that GameStateForm picks for a saved game or a project. Saving a project file compiles
 * scripts first, then writes into memory, trims the buffer and replaces the file on disk. Printing
 * first reads the bytes into the globals and then prints those globals, so it overwrites the state
 * that was loaded.
 */
#include "engine/formats/game_state_file.h"

#include "engine/base/error.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/fields.h"
#include "engine/formats/trigger_list.h"
#include "engine/io/project_files.h"
#include "engine/model/game_map.h"

#include <algorithm>

namespace tk {

namespace {

FieldForm GameStateForm(bool savedGame, const ReadContext& context = {}) {
    return {FormatVersion, savedGame ? StoredForm::Saved : StoredForm::Project, context};
}

}  // namespace

void WriteGameState(ByteStream& stream, bool savedGame, const ReadContext& context) {
    if (context.Playing && !savedGame) {
        Fail(QStringLiteral("Internal error: the game state cannot be written in its project form while a game is playing."));
    }
    // A saved game is written only while playing.
    ReadContext writing = context;
    if (savedGame) writing.Playing = true;
    FieldWriter writer(stream, GameStateForm(savedGame, writing));
    DescribeGameState(writer);
}

void PrepareGameStateForSave(const ReadContext& context) {
    for (EventScript& script : GlobalScripts) PrepareEventScriptForSave(script, context);
    // The project form stores actor k of the global map for member k of each party.
    size_t members = 0;
    // The largest party decides how many actors are prepared. Parties of 2 and 4 members give
    // actors 0 to 3, or fewer when the global map, index -1, holds fewer.
    for (const Player& player : Players) members = std::max(members, player.Party.size());
    std::vector<Actor>& actors = Maps[-1].Actors;
    for (size_t k = 0; k < members && k < actors.size(); ++k) PrepareTriggerListForSave(actors[k].Triggers, context);
}

void WriteGameStateFile(const QString& path, const ReadContext& context) {
    PrepareGameStateForSave(context);
    ByteStream stream;
    WriteGameState(stream, false, context);
    stream.Trim();
    SaveFileAtomic(path, stream.buffer);
}

void ReadGameState(ByteStream& stream, bool savedGame, const QString& fileName, bool skipUpgrades,
                   const ReadContext& context) {
    FieldReader reader(stream, GameStateForm(savedGame, context), fileName);
    DescribeGameState(reader, skipUpgrades);
}

QString PrintGameStateFile(const Bytes& bytes, const QString& fileName) {
    ByteStream stream(bytes);
    ReadGameState(stream, false, fileName);
    // The globals have already been replaced when this check fails; the error does not bring the
    // old state back.
    if (!stream.atEnd()) {
        Fail(QStringLiteral("%1: %2 bytes follow the game state.").arg(fileName).arg(stream.remaining()));
    }
    JsonWriter out;
    // The printer walks the form of FormatVersion whatever version was read, so an older state is
    // shown as the reader upgraded it.
    FieldPrinter printer(out, GameStateForm(false));
    out.BeginObject();
    DescribeGameState(printer);
    out.EndObject();
    return out.text();
}

}  // namespace tk
