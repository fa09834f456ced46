#pragma once

// The saved-game file: a compressed file (the Long uncompressed size U, then
// one zlib stream of U bytes) whose bytes are the version, the game state
// in its saved-game form, every map from the global map -1 on (a map known
// only by reference as its identifier alone; the global map as its objects
// alone), the waiting scripts and the timed changes.
//
// Reading is split into steps so that a loader can first read a whole save
// into scratch records (refusing a damaged one before anything of the
// running game is thrown away) and then read it again into the game,
// running its own steps between the maps.

#include "engine/base/types.h"
#include "engine/formats/fields.h"
#include "engine/io/byte_stream.h"
#include "engine/model/game_map.h"
#include "engine/model/script_state.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

// Versions from which the file holds what older saves lack.
inline constexpr int32_t SavedGameOldestVersion = 100300;
inline constexpr int32_t SavedHeadersVersion = 100469;        // each map's header and settings
inline constexpr int32_t SavedSettingsVersion = 100457;       // the settings, not two bytes
inline constexpr int32_t SavedSecondSettingsByte = 100447;    // the second of those bytes
inline constexpr int32_t SavedPlaceholdersVersion = 100539;   // NotLoaded and the identifier
// The first size of the buffer a save is written through.
inline constexpr size_t SavedGameBufferBytes = 131073;

// What the saved-game writer changes before it writes: each loaded map's
// SavedDisplayName becomes its DisplayName, and every map's spent bullets
// (SpentBulletMode) leave its list.
void PrepareSavedGame();

// Writes the running game (the version, the state, the maps from -1 to the
// upper bound of Maps, CallBacks and Lerps) in the current form, handing
// the bytes over after the state and after each loaded map, then once more
// at the end; a map that is not loaded stays in the buffer until the next
// hand-over. The state stores SaveCount + 1 (see WriteGameState).
void WriteSavedGame(const std::function<void(const Bytes&)>& handOver);
// The uncompressed bytes of the running game, as one buffer.
Bytes BuildSavedGameBytes();

// The uncompressed bytes of a saved-game file: U, then exactly U bytes
// inflated from the rest. A file shorter than 4 bytes, a negative size or a
// stream that does not inflate to U bytes fails, naming the file.
Bytes InflateSavedGame(const Bytes& file, const QString& fileName);

// What a reader of a save does between and around its parts. The reader
// reads each part into the records these give; every call looks the record
// up again (a step may append to Maps).
class SavedGameSteps {
public:
    virtual ~SavedGameSteps() = default;

    // After the game state is read into the globals.
    virtual void GameStateRead(int32_t /*version*/) {}
    // Before the maps: there will be maps -1 to upperBound.
    virtual void SizeMaps(int32_t upperBound) = 0;
    // The record map i is read into.
    virtual GameMap& MapAt(int32_t index) = 0;
    // Map i was known by reference only, with this identifier.
    virtual void Placeholder(int32_t index, const UniqueId& id) = 0;
    // The whole base file of a map, for saves that hold no headers (the
    // map's name and ".qmp", else ".qui"); empty when there is none.
    virtual std::optional<Bytes> BaseFile(const QString& name) = 0;
    // After the object lists of map i are read.
    virtual void MapRead(int32_t /*index*/) {}
    // After the last map.
    virtual void MapsRead() {}
    // The lists the waiting scripts and the timed changes are read into.
    virtual std::vector<CallBack>& CallBackList() = 0;
    virtual std::vector<Lerp>& LerpList() = 0;
};

// Reads a save's uncompressed bytes through the steps: the game state goes
// into the globals (as ReadGameState), the rest where the steps say. A save
// newer than the current version, older than SavedGameOldestVersion, short,
// corrupt, or followed by stray bytes fails with tk::Error naming the file,
// the record and the field. Returns the save's version.
int32_t ReadSavedGame(const Bytes& bytes, const QString& fileName, SavedGameSteps& steps,
                      const ReadContext& context = {});

// A save read into records of its own (the game state still goes into the
// globals): the maps by index + 1, the placeholders marked NotLoaded with
// their identifier.
struct SavedGameContents {
    int32_t Version = 0;
    std::vector<GameMap> Maps;
    std::vector<CallBack> CallBacks;
    std::vector<Lerp> Lerps;
};

// Reads a saved-game file (compressed, as it is stored) into contents; base
// files of old saves come from the game's files in force (GameFiles()).
SavedGameContents ReadSavedGameFile(const Bytes& file, const QString& fileName, const ReadContext& context = {});

// The base file of a map for saves that hold no headers, from the game's
// files in force: the map's name and ".qmp", else ".qui".
std::optional<Bytes> SavedGameBaseFile(const QString& name);

// A saved-game file as JSON: "Version", "GameState", "Maps" (each with
// NotLoaded, and its Id or its Name, header, settings and objects),
// "CallBacks" and "Lerps", every field under its name. The game state is
// read into the globals. Fails as ReadSavedGameFile does.
QString PrintSavedGameFile(const Bytes& file, const QString& fileName);

}  // namespace tk
