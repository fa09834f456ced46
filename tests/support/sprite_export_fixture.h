#pragma once

// The sprite sets of the export tests: two bodies with their arms, a hat
// and a shirt with its sleeves, all from the default sprite set, each named
// apart; and a file read back whole.

#include "editor/project/default_records.h"
#include "engine/base/types.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace tk::test {

inline void AddSpriteSet(int32_t category, const char* name, std::vector<uint8_t> fits) {
    SpriteSet set = DefaultSpriteSet;
    set.DisplayName = QString::fromLatin1(name);
    set.FittingBodies = std::move(fits);
    SpriteSets[size_t(category)].push_back(std::move(set));
}

// From fresh globals: the bodies "Knight" and "Ogre" with their arms, the
// hat "Cap" and the shirt "Tunic" with its sleeves, fitting the bodies as
// given.
inline void BuildSpriteExportSets(std::vector<uint8_t> hatFits, std::vector<uint8_t> shirtFits) {
    GameDataGlobals::Reset();
    DefaultRecordGlobals::Reset();
    BuildDefaultRecords();
    AddSpriteSet(0, "Knight", {});
    AddSpriteSet(0, "Ogre", {});
    AddSpriteSet(9, "Knight arms", {});
    AddSpriteSet(9, "Ogre arms", {});
    AddSpriteSet(4, "Cap", std::move(hatFits));
    AddSpriteSet(8, "Tunic", shirtFits);
    AddSpriteSet(10, "Tunic sleeves", std::move(shirtFits));
}

// The file's bytes; none when it cannot be read.
inline Bytes FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray stored = file.readAll();
    return Bytes(stored.begin(), stored.end());
}

}  // namespace tk::test
