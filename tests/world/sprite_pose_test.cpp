// The direction, pose and frame a character's sprite parts show, and the
// layers of its portrait.

#include "world/world_test.h"

#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/world/sprite_pose.h"

#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace tk {
namespace {

using testing::WorldTest;
constexpr float Pi = std::numbers::pi_v<float>;

// Never drawn: the choice only asks whether a texture is there.
calvix::TextureHandle Texture() { return 1; }

// Indices run clockwise on the map, with y growing southward. A counter-clockwise search therefore
// counts down and wraps from 0 to 7. Facing angles start at 0 for east and reach south at Pi / 2.
enum : int32_t { West = 0, NorthWest = 1, North = 2, NorthEast = 3, East = 4, South = 6 };

// A set of 16 poses of 8 frames of 100 ms; each (pose, direction) listed
// has a texture in one of its layers (alternately the first and the second).
using Shown = std::vector<std::pair<int32_t, int32_t>>;

SpriteSet SetWith(const Shown& shown, uint8_t options = 0) {
    SpriteSet set;
    set.Options = options;
    set.Poses.resize(16);
    for (SpritePose& pose : set.Poses) {
        pose.FrameCount = 8;
        pose.FrameDuration = 100;
    }
    size_t layer = 0;
    for (const auto& [pose, direction] : shown) {
        // A picture may sit in either layer, so code that looked at the first one alone would miss
        // every second entry of the list.
        set.Poses[size_t(pose)].Directions[size_t(direction)].Graphics[layer].tgTexture = Texture();
        layer = 1 - layer;
    }
    return set;
}

class SpritePoseTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Starts from an empty list so that the map appended below gets index 0, the one A() and
        // the calls in the tests rely on.
        Maps = MapList();
        GameMap map;
        map.Actors.resize(1);
        Maps.Append(std::move(map));
        SpriteSets[PartBody].resize(1);
        SpriteSets[PartArms].resize(1);
        // Three sets make 0 to 2 the valid hair and hat indices; the layer test uses 3 as an index
        // just past the end.
        SpriteSets[PartHair].resize(3);
        SpriteSets[PartHat].resize(3);
        // Body and arms share index 0. A paired part is looked up under the same index in the
        // other category, so the arms can lend pictures to this body.
        A().SpritePartIndex[PartBody] = 0;
        A().SpritePartIndex[PartArms] = 0;
    }
    Actor& A() { return Maps[0].Actors[0]; }
    SpriteSet& Body() { return SpriteSets[PartBody][0]; }

    // The body's pose and frame in the direction, as the map drawer asks
    // for it (paired with the arms).
    std::pair<int32_t, int32_t> BodyPose(int32_t direction = East) {
        // -7 is neither a pose nor a frame, so an output that was left unwritten shows up in the
        // comparison.
        int32_t pose = -7, frame = -7;
        ChooseSpritePose(0, 0, PartBody, 0, direction, pose, frame, PartArms);
        return {pose, frame};
    }

    int32_t AddItem(const std::function<void(Item&)>& make) {
        Items.emplace_back();
        // The reference is good only during the call, since a later AddItem may move the items.
        // Tests keep the returned index instead.
        make(Items.back());
        return int32_t(Items.size()) - 1;
    }
    // Replaces what was worn before and keeps the given order, which matters because poses are
    // chosen slot by slot. An index of -1 stands for an empty slot.
    void Equip(std::initializer_list<int32_t> items) {
        A().Equipment.clear();
        for (const int32_t item : items) {
            EquipmentSlot slot;
            slot.ItemIndex = item;
            A().Equipment.push_back(slot);
        }
    }
};

struct DirectionCase {
    std::string name;
    std::function<void(Actor&, SpriteSet& body, SpriteSet& arms)> make;
    int32_t expected;
};

TEST_F(SpritePoseTest, TheDirectionSearchTurnsCounterClockwiseAndFallsBackToItsStart) {
    const std::vector<DirectionCase> cases = {
        {"no body: the facing", [](Actor& a, SpriteSet&, SpriteSet&) {
             a.SpritePartIndex[PartBody] = -1;
             a.Direction = Pi / 2;
         }, South},
        {"no body, leaving a vehicle: south", [](Actor& a, SpriteSet&, SpriteSet&) {
             a.SpritePartIndex[PartBody] = -1;
             a.LifeState = 1;
         }, South},
        {"the facing when it has pictures", [](Actor& a, SpriteSet& b, SpriteSet&) {
             b = SetWith({{0, North}, {0, West}, {0, NorthEast}});
             a.Direction = -Pi / 2;
         }, North},
        {"counter-clockwise: west before north-east", [](Actor& a, SpriteSet& b, SpriteSet&) {
             // From north (2) the search tries 1 and then 0, which is west. North-east (3) is the
             // nearer neighbour on the other side, but it would be tried last.
             b = SetWith({{0, West}, {0, NorthEast}});
             a.Direction = -Pi / 2;
         }, West},
        {"all the way round to north-east", [](Actor& a, SpriteSet& b, SpriteSet&) {
             // The longest search: 2, 1, 0, 7, 6, 5, 4 and finally 3.
             b = SetWith({{0, NorthEast}});
             a.Direction = -Pi / 2;
         }, NorthEast},
        {"the arms of the same index count", [](Actor& a, SpriteSet& b, SpriteSet& arms) {
             // The body set has poses but no pictures, so the arms set with the same index
             // decides.
             b = SetWith({});
             arms = SetWith({{0, East}});
             a.Direction = -Pi / 2;
         }, East},
        {"one direction: east whatever the facing", [](Actor& a, SpriteSet& b, SpriteSet&) {
             b = SetWith({{0, East}, {0, West}}, 4);
             a.Direction = Pi;
         }, East},
        {"one direction without pictures: still east", [](Actor& a, SpriteSet& b, SpriteSet&) {
             // Option 4 skips the search: the picture in the west is not looked for, and east is
             // returned without one.
             b = SetWith({{0, West}}, 4);
             a.Direction = Pi;
         }, East},
        {"rotating with the facing is not one direction", [](Actor& a, SpriteSet& b, SpriteSet&) {
             // 20 is 16 + 4, and the 16 takes back the single direction of the 4. The normal
             // search then runs from east (4) down to west (0).
             b = SetWith({{0, West}}, 20);
             a.Direction = 0;
         }, West},
        {"dead: the dying pictures first", [](Actor& a, SpriteSet& b, SpriteSet&) {
             // The whole circle is searched for dying pictures before any walking one counts. West
             // therefore wins, although the walking picture in the north-west is a step closer to
             // north.
             b = SetWith({{13, West}, {0, NorthWest}});
             a.LifeState = 3;
             a.Direction = -Pi / 2;
         }, West},
        {"dead without a dying pose: the walking pictures", [](Actor& a, SpriteSet& b, SpriteSet&) {
             // Pose 13 has no picture in any direction, so the search starts over with pose 0 and
             // meets north-west first.
             b = SetWith({{0, West}, {0, NorthWest}});
             a.LifeState = 3;
             a.Direction = -Pi / 2;
         }, NorthWest},
        {"alive: the dying pictures do not count", [](Actor& a, SpriteSet& b, SpriteSet&) {
             b = SetWith({{13, North}, {0, West}});
             a.Direction = -Pi / 2;
         }, West},
        {"no pictures at all: the start", [](Actor& a, SpriteSet& b, SpriteSet&) {
             b = SetWith({});
             a.LifeState = 3;
             a.Direction = -Pi / 2;
         }, North},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Actor and both sets are cleared before make runs; otherwise pictures or a life state
        // from the previous row would decide this one.
        A() = Actor();
        A().SpritePartIndex[PartBody] = 0;
        Body() = SpriteSet();
        SpriteSets[PartArms][0] = SpriteSet();
        c.make(A(), Body(), SpriteSets[PartArms][0]);
        EXPECT_EQ(ChooseSpriteDirection(0, 0), c.expected);
    }
}

TEST_F(SpritePoseTest, ATriedPoseIsTakenFromThePartOrItsPairedCategory) {
    Body() = SetWith({{3, East}});
    SpriteSets[PartArms][0] = SetWith({{6, East}});
    // The output is written only on success. The checks of pose after a failed try rely on that,
    // so a caller can try one pose after another and keep the last that worked.
    int32_t pose = -5;
    EXPECT_TRUE(TrySpritePose(3, PartBody, -1, 0, East, pose));
    EXPECT_EQ(pose, 3);
    EXPECT_FALSE(TrySpritePose(6, PartBody, -1, 0, East, pose));
    EXPECT_EQ(pose, 3);
    EXPECT_TRUE(TrySpritePose(6, PartBody, PartArms, 0, East, pose));
    EXPECT_EQ(pose, 6);
    // Four ways to fail without touching pose: no picture in that direction, a pose past the 16, a
    // sprite index past the single set, and a direction past 7.
    EXPECT_FALSE(TrySpritePose(3, PartBody, PartArms, 0, West, pose));
    EXPECT_FALSE(TrySpritePose(20, PartBody, PartArms, 0, East, pose));
    EXPECT_FALSE(TrySpritePose(3, PartBody, PartArms, 1, East, pose));
    EXPECT_FALSE(TrySpritePose(3, PartBody, PartArms, 0, 8, pose));
    EXPECT_EQ(pose, 6);
}

struct PoseCase {
    std::string name;
    Shown shown;  // in the east
    std::function<void(Actor&)> make;
    int32_t expected;
};

TEST_F(SpritePoseTest, ThePoseFollowsLifeActionMotionEquipmentAndHurt) {
    const int32_t wave = InternSymbol(u"Wave");
    const int32_t firearm = AddItem([](Item& i) { i.ProjectileCount = 1; });
    const int32_t sword = AddItem([](Item& i) { i.SlashDistance = 20; });
    // Type 1 makes an item magic, and that decides before its projectile count does: it casts with
    // pose 5 instead of shooting with pose 3.
    const int32_t spell = AddItem([](Item& i) {
        i.Type = 1;
        i.ProjectileCount = 1;
    });
    const int32_t grenade = AddItem([](Item& i) {
        i.ProjectileCount = 1;
        i.ProjectileReaction = 1;
    });
    // Differs from the grenade only in having ammunition, which turns throwing (pose 4) into
    // shooting (pose 3) and the other wield pose (8) into the firearm one (6).
    const int32_t bow = AddItem([](Item& i) {
        i.ProjectileCount = 1;
        i.ProjectileReaction = 1;
        i.AmmunitionItem.Index = 0;
    });
    const int32_t ring = AddItem([](Item&) {});
    // Rows that picture several poses show which one wins: dying over hurt, a named action over an
    // attack, and hurt over both attack and jump. A pose without pictures is passed over, leaving
    // the choice made before it. Vertical speeds from -0.1 to 0 count as neither jumping nor
    // falling.
    const std::vector<PoseCase> cases = {
        {"no idle pictures: walking while standing", {{0, East}}, [](Actor&) {}, 0},
        {"no pictures at all: walking", {}, [](Actor&) {}, 0},
        {"idle while standing", {{0, East}, {9, East}}, [](Actor&) {}, 9},
        {"walking while the walking clock runs", {{0, East}, {9, East}}, [](Actor& a) { a.WalkTime = 30; }, 0},
        {"idle when walking has no pictures", {{9, East}}, [](Actor& a) { a.WalkTime = 30; }, 9},
        {"dead: dying", {{13, East}, {12, East}}, [](Actor& a) {
             a.LifeState = 3;
             a.HurtPoseTime = 50;
         }, 13},
        {"dead without a dying pose", {{9, East}}, [](Actor& a) { a.LifeState = 3; }, 9},
        {"a custom action: the last pose of that name", {{14, East}, {15, East}, {3, East}},
         [&](Actor& a) {
             // Poses 14 and 15 both carry the name and the higher index wins. The running use
             // timer would otherwise give the firearm's attack, pose 3.
             a.PoseSymbol = wave;
             a.UseTimer = 100;
         }, 15},
        {"jumping above 0", {{10, East}, {11, East}}, [](Actor& a) { a.VelocityZ = 0.01f; }, 10},
        {"vertical speed 0: neither", {{10, East}, {11, East}, {9, East}}, [](Actor& a) { a.VelocityZ = 0; }, 9},
        {"vertical speed -0.05: neither", {{10, East}, {11, East}, {9, East}},
         [](Actor& a) { a.VelocityZ = -0.05f; }, 9},
        {"falling below -0.1", {{10, East}, {11, East}}, [](Actor& a) { a.VelocityZ = -0.2f; }, 11},
        {"a firearm held", {{6, East}, {3, East}}, [](Actor&) {}, 6},
        {"a firearm used", {{6, East}, {3, East}}, [](Actor& a) { a.UseTimer = 10; }, 3},
        {"attacking without the pictures keeps the wield pose", {{6, East}}, [](Actor& a) { a.UseTimer = 10; }, 6},
        {"attacking and hurt: hurting", {{6, East}, {3, East}, {12, East}}, [](Actor& a) {
             a.UseTimer = 10;
             a.HurtPoseTime = 10;
         }, 12},
        {"hurt without the pictures", {{3, East}}, [](Actor& a) {
             a.UseTimer = 10;
             a.HurtPoseTime = 10;
         }, 3},
        {"hurt in the air", {{10, East}, {12, East}}, [](Actor& a) {
             a.VelocityZ = 1;
             a.HurtPoseTime = 10;
         }, 12},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        A() = Actor();
        A().SpritePartIndex[PartBody] = 0;
        Body() = SetWith(c.shown);
        // SetWith builds a new set for each row, so the names have to be given again after it.
        Body().Poses[14].PoseName = wave;
        Body().Poses[15].PoseName = wave;
        // The firearm is held in all rows, but its poses 6 and 3 can show only where a row
        // pictures them.
        Equip({firearm});
        c.make(A());
        EXPECT_EQ(BodyPose().first, c.expected);
    }

    struct ItemCase {
        std::string name;
        std::vector<int32_t> items;
        bool attacking;
        int32_t expected;
    };
    // Slots are walked in order. The first wield pose is kept against later ones, but an attack
    // pose replaces it and stops the walk: for ring, sword and firearm, the ring gives 8, the
    // sword turns it into 2, and the firearm's 3 is not reached.
    const std::vector<ItemCase> items = {
        {"melee wields", {sword}, false, 7},
        {"melee attacks", {sword}, true, 2},
        {"magic wields other", {spell}, false, 8},
        {"magic casts", {spell}, true, 5},
        {"a bouncing item without ammunition is thrown", {grenade}, true, 4},
        {"and wields other", {grenade}, false, 8},
        {"with ammunition it shoots", {bow}, true, 3},
        {"and wields a firearm", {bow}, false, 6},
        {"neither reach nor projectiles: wielding other", {ring}, true, 8},
        {"the first wield pose wins", {-1, firearm, sword}, false, 6},
        {"an attack pose ends the walk", {ring, sword, firearm}, true, 2},
    };
    for (const ItemCase& c : items) {
        SCOPED_TRACE(c.name);
        A() = Actor();
        A().SpritePartIndex[PartBody] = 0;
        A().UseTimer = c.attacking ? 10 : 0;
        // Poses 2 to 8 are all pictured, so the item alone decides the result and no fallback can
        // hide a wrong choice.
        Body() = SetWith({{2, East}, {3, East}, {4, East}, {5, East}, {6, East}, {7, East}, {8, East}});
        A().Equipment.clear();
        for (const int32_t item : c.items) {
            EquipmentSlot slot;
            slot.ItemIndex = item;
            A().Equipment.push_back(slot);
        }
        EXPECT_EQ(BodyPose().first, c.expected);
    }
}

TEST_F(SpritePoseTest, APairedPartLendsItsPicturesButIdleIsAskedOfThePartAlone) {
    Body() = SetWith({});
    // The body itself has no pictures, so whatever pose other than 0 comes out was lent by the
    // arms.
    SpriteSets[PartArms][0] = SetWith({{9, East}, {6, East}});
    Equip({AddItem([](Item& i) { i.ProjectileCount = 1; })});
    EXPECT_EQ(BodyPose().first, 6);
    int32_t pose = -1, frame = -1;
    // Without a paired category the firearm pose has no picture, and the choice falls back to
    // walking.
    ChooseSpritePose(0, 0, PartBody, 0, East, pose, frame, -1);
    EXPECT_EQ(pose, 0);
    A().Equipment.clear();
    // The arms are paired again and do have an idle picture, but idle needs one in the part
    // itself, so the result is 0 and not 9.
    EXPECT_EQ(BodyPose().first, 0);
}

struct FrameCase {
    std::string name;
    Shown shown;
    int32_t count;
    int32_t duration;
    std::function<void(Actor&)> make;
    int32_t pose;
    int32_t frame;
};

TEST_F(SpritePoseTest, EachPoseHasItsFrameFormulaAndAnEmptyPoseShowsFrameZero) {
    const int32_t wave = InternSymbol(u"Wave");
    const int32_t gun = AddItem([](Item& i) {
        i.ProjectileCount = 1;
        i.UseTime = 400;
    });
    // Looping poses take clock / duration modulo the frame count: idle at 1250 gives 12 % 8 = 4. A
    // negative clock gives 0, since a C++ remainder would be negative. Hurting counts from the
    // pose's full length, 8 * 100 = 800: with 250 left, (800 - 250) / 100 is 5, and with 1000 left
    // it would be negative and is held at 0.
    const std::vector<FrameCase> cases = {
        {"attack: share of the use done", {{3, East}}, 8, 100, [](Actor& a) { a.UseTimer = 300; }, 3, 2},
        {"attack: scaled by the attack speed factor", {{3, East}}, 8, 100, [](Actor& a) {
             // The factor stretches the use to 400 * 2 = 800, of which 500 are done: 8 * 500 / 800
             // = 5. Without it, 100 of 400 give frame 2.
             a.UseTimer = 300;
             a.WeaponInterval = 2;
         }, 3, 5},
        {"attack: a factor of 0 divides nothing", {{3, East}}, 8, 100, [](Actor& a) {
             a.UseTimer = 300;
             a.WeaponInterval = 0;
         }, 3, 0},
        {"attack: a timer past the scaled use", {{3, East}}, 8, 100, [](Actor& a) {
             // The scaled use lasts 200, less than the 300 on the timer, so the share done is
             // negative and frame 0 is shown.
             a.UseTimer = 300;
             a.WeaponInterval = 0.5f;
         }, 3, 0},
        {"idle: the animation clock", {{9, East}}, 8, 100, [](Actor& a) { a.AliveTime = 1250; }, 9, 4},
        {"idle: a negative clock", {{9, East}}, 8, 100, [](Actor& a) { a.AliveTime = -1250; }, 9, 0},
        {"hurting: counts up as the time runs out", {{12, East}}, 8, 100, [](Actor& a) { a.HurtPoseTime = 250; },
         12, 5},
        {"hurting: the last millisecond", {{12, East}}, 8, 100, [](Actor& a) { a.HurtPoseTime = 1; }, 12, 7},
        {"hurting: longer than the pose", {{12, East}}, 8, 100, [](Actor& a) { a.HurtPoseTime = 1000; }, 12, 0},
        {"dying: the first frame", {{13, East}}, 8, 100, [](Actor& a) {
             a.LifeState = 3;
             a.DyingTime = 800;
         }, 13, 0},
        {"dying: over", {{13, East}}, 8, 100, [](Actor& a) {
             // All 800 ms have passed, which would be frame 8; the pose stops on its last frame,
             // 7, and does not start over.
             a.LifeState = 3;
             a.DyingTime = 0;
         }, 13, 7},
        {"dead without a dying pose: frame 0", {{0, East}}, 8, 100, [](Actor& a) {
             // The body borrows the walking pose but stands still in it: the walking clock of 300
             // has no effect.
             a.LifeState = 3;
             a.WalkTime = 300;
         }, 0, 0},
        {"walking: the clock times speed over 0.2", {{0, East}}, 1000, 1, [](Actor& a) {
             // A thousand frames of 1 ms make the frame number equal to the scaled clock: 1000 *
             // 0.1 / 0.2 = 500.
             a.WalkTime = 1000;
             a.Speed = 0.1f;
         }, 0, 500},
        {"walking: cycles", {{0, East}}, 8, 100, [](Actor& a) {
             a.WalkTime = 1900;
             a.Speed = 0.2f;
         }, 0, 3},
        {"wielding runs on the walking clock", {{6, East}}, 8, 100, [](Actor& a) {
             // The two clocks would give different frames: 350 gives 3, while 990 on the idle
             // clock would give 9 % 8 = 1.
             a.WalkTime = 350;
             a.AliveTime = 990;
         }, 6, 3},
        {"custom: the action clock", {{14, East}}, 3, 100, [&](Actor& a) {
             // 450 / 100 is 4, and 4 % 3 = 1. The walking clock's 600 would land on frame 0.
             a.PoseSymbol = wave;
             a.PoseTime = 450;
             a.WalkTime = 600;
         }, 14, 1},
        {"no frames: frame 0", {{9, East}}, 0, 100, [](Actor& a) { a.AliveTime = 1250; }, 9, 0},
        {"no frame time: frame 0", {{9, East}}, 8, 0, [](Actor& a) { a.AliveTime = 1250; }, 9, 0},
        {"no frame time while hurt", {{12, East}}, 8, 0, [](Actor& a) { a.HurtPoseTime = 5; }, 12, 0},
        {"no frame time while walking", {{0, East}}, 8, 0, [](Actor& a) { a.WalkTime = 5; }, 0, 0},
        {"no frame time in a custom pose", {{14, East}}, 8, 0, [&](Actor& a) {
             // A duration of 0 would be a division by zero in each of these formulas, so frame 0
             // has to be settled before dividing.
             a.PoseSymbol = wave;
             a.PoseTime = 450;
         }, 14, 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        A() = Actor();
        A().SpritePartIndex[PartBody] = 0;
        Body() = SetWith(c.shown);
        Body().Poses[14].PoseName = wave;
        SpritePose& shown = Body().Poses[size_t(c.pose)];
        // Overrides the 8 frames of 100 ms from SetWith, for the expected pose only.
        shown.FrameCount = c.count;
        shown.FrameDuration = c.duration;
        Equip({gun});
        c.make(A());
        EXPECT_EQ(BodyPose(), std::make_pair(c.pose, c.frame));
    }
}

TEST_F(SpritePoseTest, AHatHidesTheOwnHairButNotTheHairItemsPutOn) {
    A().SpritePartIndex[PartHair] = 1;
    A().SpritePartIndex[PartArms] = 0;
    // Each source has its own colour, and 0x22 marks layers that belong to the actor. Layers put
    // on by items carry 0 there, so the expected lists show where a layer came from.
    A().SpritePartColor[PartHair] = 0x11;
    A().Specular = 0x22;
    const int32_t cap = AddItem([](Item& i) {
        i.ClothingSprites.resize(1);
        // The cap's body and arms entries add no layers: the lists below hold the actor's own body
        // and arms once.
        i.ClothingSprites[0].Sprites[PartHat] = 2;
        i.ClothingSprites[0].Sprites[PartBody] = 0;
        i.ClothingSprites[0].Sprites[PartArms] = 0;
        i.ClothingColors[PartHat] = 0x33;
    });
    const int32_t wig = AddItem([](Item& i) {
        i.ClothingSprites.resize(1);
        i.ClothingSprites[0].Sprites[PartHair] = 2;
        i.ClothingColors[PartHair] = 0x44;
    });
    const int32_t body = DefaultSpritePartColors[PartBody];
    const int32_t arms = DefaultSpritePartColors[PartArms];

    // With no hat, both hairs show, the actor's own beneath the wig.
    Equip({wig});
    EXPECT_EQ(ChooseCharacterLayers(0, 0), (std::vector<CharacterLayer>{{PartBody, 0, body, 0x22},
                                                                          {PartHair, 1, 0x11, 0x22},
                                                                          {PartHair, 2, 0x44, 0},
                                                                          {PartArms, 0, arms, 0x22}}));
    // The cap's hat removes hair 1 but not the wig's. The cap is worn first, yet hair still comes
    // before hat, so layers are ordered by part and not by slot.
    Equip({cap, -1, wig});
    EXPECT_EQ(ChooseCharacterLayers(0, 0), (std::vector<CharacterLayer>{{PartBody, 0, body, 0x22},
                                                                          {PartHair, 2, 0x44, 0},
                                                                          {PartHat, 2, 0x33, 0},
                                                                          {PartArms, 0, arms, 0x22}}));
    Equip({wig});
    // A hat of the actor's own hides the hair just as the cap did, but keeps the actor's 0x22.
    A().SpritePartIndex[PartHat] = 1;
    A().SpritePartColor[PartHat] = 0x55;
    EXPECT_EQ(ChooseCharacterLayers(0, 0), (std::vector<CharacterLayer>{{PartBody, 0, body, 0x22},
                                                                          {PartHair, 2, 0x44, 0},
                                                                          {PartHat, 1, 0x55, 0x22},
                                                                          {PartArms, 0, arms, 0x22}}));
    // A hat index that names no sprite set still hides the hair; only -1
    // shows it.
    A().SpritePartIndex[PartHat] = -2;
    EXPECT_EQ(ChooseCharacterLayers(0, 0), (std::vector<CharacterLayer>{{PartBody, 0, body, 0x22},
                                                                          {PartHair, 2, 0x44, 0},
                                                                          {PartArms, 0, arms, 0x22}}));
    // Just past the three hat sets, the layer is still listed: the choice does not check the upper
    // end of the range.
    A().SpritePartIndex[PartHat] = 3;
    EXPECT_EQ(ChooseCharacterLayers(0, 0), (std::vector<CharacterLayer>{{PartBody, 0, body, 0x22},
                                                                          {PartHair, 2, 0x44, 0},
                                                                          {PartHat, 3, 0x55, 0x22},
                                                                          {PartArms, 0, arms, 0x22}}));
    // Without a body an item puts nothing on, and its hat hides nothing.
    A().SpritePartIndex[PartHat] = -1;
    // The cap is worn but yields no hat layer, so the actor's own hair is back.
    A().SpritePartIndex[PartBody] = -1;
    A().SpritePartIndex[PartArms] = -1;
    Equip({cap});
    EXPECT_EQ(ChooseCharacterLayers(0, 0), (std::vector<CharacterLayer>{{PartHair, 1, 0x11, 0x22}}));
}

}  // namespace
}  // namespace tk
