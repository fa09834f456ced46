#pragma once

// A project for the items panel's tests: three statistics (the second with
// a relationship), two body sprites, a shirt and a hat that fit both, two
// sounds and two effects, each with a distinct identifier; and the bytes
// of a written file.

#include "editor/project/default_records.h"
#include "engine/base/conversions.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QFile>
#include <QString>

#include <cstdint>

namespace tk::item_fixture {

inline void FillProject() {
    BuildDefaultRecords();
    const char* statistics[] = {"HP", "Strength", "Defence"};
    for (int32_t i = 0; i < 3; ++i) {
        Statistic statistic;
        statistic.Name = statistic.Title = QString::fromLatin1(statistics[i]);
        if (i == 1) statistic.Relationship = QStringLiteral("HP * 2");
        NewUniqueId(statistic.Id);
        Statistics.push_back(statistic);
    }
    for (int32_t body = 0; body < 2; ++body) {
        SpriteSet set = DefaultSpriteSet;
        set.Name = set.DisplayName = QStringLiteral("Body%1").arg(body);
        NewUniqueId(set.Id);
        SpriteSets[PartBody].push_back(set);
        SpriteSets[PartArms].push_back(DefaultSpriteSet);
    }
    for (int32_t part : {int32_t(PartShirt), int32_t(PartHat)}) {
        SpriteSet set = DefaultSpriteSet;
        set.Name = set.DisplayName = part == PartShirt ? QStringLiteral("Shirt") : QStringLiteral("Hat");
        set.FittingBodies = {1, 1};
        NewUniqueId(set.Id);
        SpriteSets[size_t(part)].push_back(set);
        if (part == PartShirt) SpriteSets[PartSleeves].push_back(DefaultSpriteSet);
    }
    for (int32_t i = 0; i < 2; ++i) {
        Sound sound = DefaultSound;
        sound.Name = sound.DisplayName = QStringLiteral("Sound%1").arg(i);
        sound.NoData = false;
        sound.Data = {uint8_t(i + 1), 2, 3};
        NewUniqueId(sound.Id);
        Sounds.push_back(sound);
        Effect effect = DefaultEffect;
        effect.Name = effect.DisplayName = QStringLiteral("Effect%1").arg(i);
        NewUniqueId(effect.Id);
        Effects.push_back(effect);
    }
}

inline Bytes ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

inline void ResetProject() {
    GameDataGlobals::Reset();
    DefaultRecordGlobals::Reset();
}

}  // namespace tk::item_fixture
