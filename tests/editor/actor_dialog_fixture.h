#pragma once

// A small project for the actor dialog: two bodies (a hero drawn in the four
// main directions, with default parts and colours, and a flat robot the
// guard may not use), faces and hair with their body connections (the smile
// shares the body colour, the frown fits no body), two effects, a statistic,
// an equipment area and three templates: the soldier, the guard inheriting
// from it and the locked statue. No widget: the rules' tables use it too.

#include "engine/model/actor.h"
#include "engine/model/resources.h"

namespace tk::test {

enum FixtureBody : int32_t { BodyHero = 0, BodyRobot = 1 };
enum FixtureFace : int32_t { FaceSmile = 0, FaceFrown = 1 };
enum FixtureHair : int32_t { HairCurly = 0, HairBald = 1 };
enum FixtureActorTemplate : int32_t { TemplateSoldierIndex = 0, TemplateGuardIndex = 1, TemplateStatueIndex = 2 };

inline constexpr uint8_t SpriteFlatOption = 4, SpriteShareOption = 8;

inline SpriteSet FixtureSprite(const char* name, uint8_t idByte) {
    SpriteSet sprite;
    sprite.Name = QString::fromLatin1(name);
    sprite.DisplayName = sprite.Name + QStringLiteral(" Look");
    sprite.Id.bytes[0] = idByte;
    sprite.FittingBodies = {1, 1};
    sprite.AllowedTemplates = {1, 1, 1};
    return sprite;
}

inline void FillActorDialogProject() {
    SpriteSet hero = FixtureSprite("hero", 0x10);
    hero.Poses.resize(1);
    for (int32_t direction : {0, 2, 4, 6}) hero.Poses[0].Directions[size_t(direction)].Graphics[1].tgKind = 1;
    hero.DefaultParts[PartFace] = FaceSmile;
    hero.DefaultParts[PartHair] = HairBald;
    hero.DefaultParts[PartHat] = 7;  // no longer in its category
    for (size_t part = 0; part < hero.DefaultPartColors.size(); ++part)
        hero.DefaultPartColors[part] = int32_t(0x102030 + part);  // red in the high byte
    SpriteSet robot = FixtureSprite("robot", 0x11);
    robot.Options = SpriteFlatOption;
    robot.AllowedTemplates = {1, 0};  // not for the guard; the statue holds no flag
    SpriteSets[PartBody] = {hero, robot};

    SpriteSet smile = FixtureSprite("smile", 0x20);
    smile.Options = SpriteShareOption;
    SpriteSet frown = FixtureSprite("frown", 0x21);
    frown.FittingBodies = {0, 0};
    SpriteSets[PartFace] = {smile, frown};
    SpriteSet curly = FixtureSprite("curly", 0x30);
    curly.FittingBodies = {0, 1};
    SpriteSet bald = FixtureSprite("bald", 0x31);
    bald.FittingBodies = {1};  // holds no flag for the robot
    bald.Options = SpriteShareOption;
    SpriteSets[PartHair] = {curly, bald};

    Effects.resize(2);
    Effects[0].Name = QStringLiteral("sparks");
    Effects[0].DisplayName = QStringLiteral("Sparks");
    Effects[1].Name = QStringLiteral("smoke");
    Effects[1].DisplayName = QStringLiteral("Smoke");
    Effects[1].Id.bytes[0] = 0x62;
    Statistics.resize(1);
    Statistics[0].Title = QStringLiteral("Health");
    EquipmentAreas.resize(1);
    EquipmentAreas[0].Title = QStringLiteral("Hand");

    ActorTemplates.resize(3);
    ActorTemplate& soldier = ActorTemplates[TemplateSoldierIndex];
    soldier.Name = QStringLiteral("Soldier");
    soldier.BaseActor.SpritePartIndex[PartBody] = BodyHero;
    soldier.BaseActor.Triggers.resize(1);
    soldier.BaseActor.Triggers[0].Event = 3;
    ActorTemplate& guard = ActorTemplates[TemplateGuardIndex];
    guard.Name = QStringLiteral("Guard");
    guard.BaseActor.TemplateIndex = TemplateSoldierIndex;
    guard.BaseActor.SpritePartIndex[PartBody] = -3;
    ActorTemplate& statue = ActorTemplates[TemplateStatueIndex];
    statue.Name = QStringLiteral("Statue");
    statue.Changeable = 0;
    statue.BaseActor.TemplateIndex = TemplateSoldierIndex;
}

}  // namespace tk::test
