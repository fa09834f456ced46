#pragma once

// Helpers of the loading-layer tests: distinct identifiers, load services
// that keep every call, game files held in memory that count their reads,
// and a fixture that empties the game's lists around each test.

#include "engine/base/settings.h"
#include "engine/load/globals.h"
#include "engine/base/types.h"
#include "engine/io/game_files.h"
#include "engine/load/world_port.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace tk::testing {

// An identifier no other n gives: bytes n, n + 1, ... with a marker byte.
inline UniqueId Id(uint8_t n) {
    UniqueId id;
    for (size_t i = 0; i < id.bytes.size(); ++i) id.bytes[i] = static_cast<uint8_t>(n + i);
    id.bytes[15] = 0xA5;
    return id;
}

// Gives records with these identifiers to a list.
template <typename Record>
void FillIds(std::vector<Record>& list, const std::vector<UniqueId>& ids) {
    list.clear();
    list.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) list[i].Id = ids[i];
}

class RecordingLoadServices : public NullWorldPort {
public:
    void EnableInputSet(int32_t player, int32_t inputSet, bool enabled) override {
        enabledSets.emplace_back(player, inputSet, enabled);
    }
    void RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) override {
        registered.emplace_back(mapIndex, actorIndex);
    }
    std::vector<std::tuple<int32_t, int32_t, bool>> enabledSets;
    std::vector<std::pair<int32_t, int32_t>> registered;
};

// Files held in memory, in the order they were added; counts every read.
class MemoryGameFiles : public GameFileSource {
public:
    void Add(const QString& name, Bytes bytes) { files.emplace_back(name, std::move(bytes)); }

    int32_t LastNumberedFile(const QString& pattern) override {
        const QString tail = pattern.mid(1);
        int32_t n = 0;
        while (Find(QString::number(n) + tail)) ++n;
        return n - 1;
    }
    QStringList FilesLike(const QString& pattern) override {
        ++listings;
        const QString tail = pattern.mid(1);
        QStringList names;
        for (const auto& file : files) {
            if (file.first.endsWith(tail, Qt::CaseInsensitive)) names.push_back(file.first);
        }
        return names;
    }
    std::optional<Bytes> ReadFile(const QString& name, int32_t count) override {
        reads.push_back({name, count});
        const Bytes* bytes = Find(name);
        if (!bytes) return std::nullopt;
        Bytes result = *bytes;
        if (count >= 0 && size_t(count) < result.size()) result.resize(size_t(count));
        return result;
    }

    struct Read {
        QString name;
        int32_t count;
    };
    std::vector<std::pair<QString, Bytes>> files;
    std::vector<Read> reads;
    int32_t listings = 0;

private:
    const Bytes* Find(const QString& name) const {
        for (const auto& file : files) {
            if (file.first.compare(name, Qt::CaseInsensitive) == 0) return &file.second;
        }
        return nullptr;
    }
};

class LoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadGlobals::ResetAll();
        CurrentHost = HostProgram::Player;
        InstallPorts({.world = &services});
    }
    void TearDown() override {
        InstallPorts({});
        LoadGlobals::ResetAll();
    }
    RecordingLoadServices services;
};

}  // namespace tk::testing
