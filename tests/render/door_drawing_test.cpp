// Doors on the recording device: the quads of every opening style at the
// openings 0, 0.5, 1 and -1, flipped cells, the flattened shadow form, which
// pictures are drawn in which colour, and the editor's own animation of a
// closed door.

#include "render_fixture.h"

#include "engine/model/resources.h"
#include "engine/render/door_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/world/game_loop.h"

#include <cmath>
#include <vector>

namespace tk::test {
namespace {

// One expected quad: its left and right vertical edges, bottom and top, and
// the texture coordinates of its left, right, top and bottom edges.
struct Quad {
    // The edges stay upright, so one x and y per edge is enough. Left and right follow the picture
    // and not the coordinates: a turned door can have both at the same x.
    float leftX, leftY, rightX, rightY, bottom, top;
    // A flipped cell is written by swapping the ends, so uLeft may be larger than uRight and vTop
    // larger than vBottom.
    float uLeft, uRight, vTop, vBottom;
};

// The door of every case: at (100, 200, 10), 32 wide and 64 high, cell
// column 2, row 1 (u 0.25 to 0.375, v 0.25 to 0.5).
DoorPlacement Door(int32_t style, float opening, bool flipU = false, bool flipV = false) {
    DoorPlacement door;
    door.X = 100, door.Y = 200, door.Z = 10;
    // The texture is divided into 8 columns and 4 rows: column 2 starts at 2/8 and is 1/8 wide,
    // row 1 starts at 1/4 and is 1/4 high.
    door.U1 = 0.25f, door.V1 = 0.25f, door.U2 = 0.375f, door.V2 = 0.5f;
    // The two colours differ in every byte, so a vertex tells which of the two passes drew it.
    door.Color = 0x11223344, door.SecondColor = 0x55667788, door.Specular = 0x0A0B0C0D;
    door.Style = style, door.Opening = opening, door.FlipU = flipU, door.FlipV = flipV;
    door.Width = 32, door.Height = 64;
    return door;
}

// The door at rest: x from 100 to 100 + 32, z from 10 to 10 + 64, with the whole cell on it. It is
// also the starting point for working out the other cases.
constexpr Quad Closed{100, 200, 132, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f};
// 32 cos(pi/4).
constexpr float Diagonal = 22.627417f;

struct Draw {
    // Kept as an address, since the tests only ask which texture object was bound.
    const void* texture;
    std::vector<WorldVertex> vertices;
};

// Gives door set 1 three separate textures and turns recorded draw calls back into vertices. Tests
// clear the recorded calls before each door, so Draws holds that door's quads alone.
class DoorDrawing : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // Outside play a closed door is animated, which would change the closed cases.
        PlayingFlag = true;
        // Set 1 is the one drawn. Set 2 is therefore the first index out of range, which a later
        // test relies on.
        DoorSets.resize(2);
        // Picture 0 is the full door used for the flattened form, 1 the part drawn in Color and 2
        // the part drawn in SecondColor. Separate textures make a mix-up visible.
        for (size_t i = 0; i < 3; ++i) {
            pictures[i] = std::make_shared<gfx::MemoryTexture>();
            ASSERT_TRUE(pictures[i]->Init(8, 8, 1, gfx::FormatA8R8G8B8));
            DoorSets[1].Pictures[i].tgTexture = AddTexture(pictures[i]);
        }
    }

    std::vector<Draw> Draws() const {
        std::vector<Draw> draws;
        for (const auto& call : device->CallsNamed("DrawPrimitiveUP")) {
            // A strip of two triangles has four vertices, so each quad is its own draw call.
            EXPECT_EQ(call.args, (std::vector<uint32_t>{gfx::TriangleStrip, 2, sizeof(WorldVertex)}));
            std::vector<WorldVertex> v(call.data.size() / sizeof(WorldVertex));
            // The recorded data is raw bytes, so it is copied into real vertices and not read
            // through a cast pointer.
            std::memcpy(v.data(), call.data.data(), v.size() * sizeof(WorldVertex));
            draws.push_back({call.object, v});
        }
        return draws;
    }

    // The vertices of a quad in strip order: bottom left, top left, bottom
    // right, top right; flattened, each y grows by its z and z becomes the
    // door's bottom.
    static void ExpectVertices(const std::vector<WorldVertex>& v, const Quad& q, bool flattened) {
        // Leaves before the loop could index past a short list.
        ASSERT_EQ(v.size(), 4u);
        const struct {
            float x, y, z, u, v;
        } expected[4] = {{q.leftX, q.leftY, q.bottom, q.uLeft, q.vBottom},
                         {q.leftX, q.leftY, q.top, q.uLeft, q.vTop},
                         {q.rightX, q.rightY, q.bottom, q.uRight, q.vBottom},
                         {q.rightX, q.rightY, q.top, q.uRight, q.vTop}};
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const auto& e = expected[i];
            EXPECT_NEAR(v[i].x, e.x, 1e-4);
            // The top left corner of a closed door, at y 200 and z 74, lands at y 274 and z 10;
            // the bottom left lands at y 210.
            EXPECT_NEAR(v[i].y, flattened ? e.y + e.z : e.y, 1e-4);
            // The 10 is the Z given by Door, so the helper fits doors made there and no others.
            EXPECT_NEAR(v[i].z, flattened ? 10 : e.z, 1e-4);
            EXPECT_FLOAT_EQ(v[i].u, e.u);
            EXPECT_FLOAT_EQ(v[i].v, e.v);
        }
    }

    std::array<std::shared_ptr<gfx::MemoryTexture>, 3> pictures;
};

struct StyleCase {
    const char* what;
    int32_t style;
    float opening;
    bool flipU, flipV;
    // Empty when nothing may be drawn; split styles list two.
    std::vector<Quad> quads;
};

// Turning uses a quarter circle per unit of opening, so 0.5 gives 45 degrees. Half open, squeezing
// shrinks the quad to 16 and keeps the whole cell; hiding also shrinks it but cuts the texture, u
// starting at 0.25 + 0.125 / 2 = 0.3125; sliding keeps size and texture and moves both edges by
// 16, to 84 and 116. Splitting treats each half as its own door: of 16 units, half open hiding
// leaves 8 on each side, 100 to 108 and 124 to 132.
const std::vector<StyleCase> NormalCases = {
    {"none", 0, 0.5f, false, false, {Closed}},
    {"rotate left closed", 1, 0, false, false, {Closed}},
    {"rotate left half", 1, 0.5f, false, false,
     {{100, 200, 100 + Diagonal, 200 + Diagonal, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"rotate left open", 1, 1, false, false, {{100, 200, 100, 232, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"rotate left open the other way", 1, -1, false, false,
     {{100, 200, 100, 168, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"rotate left down only", 4, 1, false, false, {{100, 200, 100, 232, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"rotate right closed", 2, 0, false, false, {Closed}},
    {"rotate right half", 2, 0.5f, false, false,
     {{132 - Diagonal, 200 + Diagonal, 132, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"rotate right open", 2, 1, false, false, {{132, 232, 132, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"rotate right up only, the other way", 5, -1, false, false,
     {{132, 168, 132, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"squeeze left", 7, 0.5f, false, false, {{100, 200, 116, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"squeeze left open", 7, 1, false, false, {{100, 200, 100, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"squeeze up", 8, 0.5f, false, false, {{100, 200, 132, 200, 42, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"squeeze right", 9, 0.5f, false, false, {{116, 200, 132, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"squeeze down open keeps its bottom", 10, 1, false, false,
     {{100, 200, 132, 200, 10, 10, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"hide left", 11, 0.5f, false, false, {{100, 200, 116, 200, 10, 74, 0.3125f, 0.375f, 0.25f, 0.5f}}},
    {"hide left flipped", 11, 0.5f, true, false, {{100, 200, 116, 200, 10, 74, 0.3125f, 0.25f, 0.25f, 0.5f}}},
    {"hide up", 12, 0.5f, false, false, {{100, 200, 132, 200, 42, 74, 0.25f, 0.375f, 0.375f, 0.5f}}},
    {"hide up flipped", 12, 0.5f, false, true, {{100, 200, 132, 200, 42, 74, 0.25f, 0.375f, 0.375f, 0.25f}}},
    {"hide right", 13, 0.5f, false, false, {{116, 200, 132, 200, 10, 74, 0.25f, 0.3125f, 0.25f, 0.5f}}},
    {"hide down", 14, 0.5f, false, false, {{100, 200, 132, 200, 10, 42, 0.25f, 0.375f, 0.25f, 0.375f}}},
    {"hide down open", 14, 1, false, false, {{100, 200, 132, 200, 10, 10, 0.25f, 0.375f, 0.25f, 0.25f}}},
    {"slide left", 15, 0.5f, false, false, {{84, 200, 116, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"slide left open", 15, 1, false, false, {{68, 200, 100, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"slide up", 16, 0.5f, false, false, {{100, 200, 132, 200, 42, 106, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"slide right open", 17, 1, false, false, {{132, 200, 164, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    {"hide split vertical", 18, 0.5f, false, false,
     {{100, 200, 132, 200, 58, 74, 0.25f, 0.375f, 0.3125f, 0.375f},
      {100, 200, 132, 200, 10, 26, 0.25f, 0.375f, 0.375f, 0.4375f}}},
    {"hide split vertical flipped", 18, 0.5f, false, true,
     {{100, 200, 132, 200, 58, 74, 0.25f, 0.375f, 0.4375f, 0.375f},
      {100, 200, 132, 200, 10, 26, 0.25f, 0.375f, 0.375f, 0.3125f}}},
    {"hide split horizontal", 19, 0.5f, false, false,
     {{100, 200, 108, 200, 10, 74, 0.28125f, 0.3125f, 0.25f, 0.5f},
      {124, 200, 132, 200, 10, 74, 0.3125f, 0.34375f, 0.25f, 0.5f}}},
    {"hide split horizontal flipped", 19, 0.5f, true, false,
     {{100, 200, 108, 200, 10, 74, 0.34375f, 0.3125f, 0.25f, 0.5f},
      {124, 200, 132, 200, 10, 74, 0.3125f, 0.28125f, 0.25f, 0.5f}}},
    {"slide split horizontal closed", 20, 0, false, false,
     {{100, 200, 116, 200, 10, 74, 0.25f, 0.3125f, 0.25f, 0.5f},
      {116, 200, 132, 200, 10, 74, 0.3125f, 0.375f, 0.25f, 0.5f}}},
    {"slide split horizontal", 20, 0.5f, false, false,
     {{92, 200, 108, 200, 10, 74, 0.25f, 0.3125f, 0.25f, 0.5f},
      {124, 200, 140, 200, 10, 74, 0.3125f, 0.375f, 0.25f, 0.5f}}},
    {"a style past the last", 21, 0.5f, false, false, {}},
};

// The unaffected picture follows the same quads as the affected one; only texture and diffuse
// colour change, while the specular colour is shared.
TEST_F(DoorDrawing, EveryStyleGivesItsQuadsInTheAffectedThenTheUnaffectedPicture) {
    for (const StyleCase& c : NormalCases) {
        SCOPED_TRACE(c.what);
        device->ClearCalls();
        DrawDoor(1, Door(c.style, c.opening, c.flipU, c.flipV));
        const auto draws = Draws();
        // Twice the quads, one pass for each picture. For style 21 this is 0, so an unknown style
        // draws nothing. It is fatal because the loop below takes a remainder by the quad count.
        ASSERT_EQ(draws.size(), 2 * c.quads.size());
        for (size_t n = 0; n < draws.size(); ++n) {
            // All quads of the first picture come before any of the second: with a split style,
            // draws 0 and 1 use picture 1 and draws 2 and 3 use picture 2. The remainder below
            // maps both passes onto the same expected quads.
            const bool second = n >= c.quads.size();
            EXPECT_EQ(draws[n].texture, pictures[second ? 2 : 1].get());
            ExpectVertices(draws[n].vertices, c.quads[n % c.quads.size()], false);
            for (const WorldVertex& v : draws[n].vertices) {
                EXPECT_EQ(v.diffuse, second ? 0x55667788u : 0x11223344u);
                EXPECT_EQ(v.specular, 0x0A0B0C0Du);
            }
        }
    }
}

// A shadow is drawn in one pass with picture 0 and Color alone, so there are half as many draws as
// for the upright door.
TEST_F(DoorDrawing, TheFlattenedFormLaysTheFullPictureOntoTheGroundAndSlidesAsItHides) {
    // A sliding shadow is cut at the frame and does not move past it: slide left at 0.5 covers 100
    // to 116 with u from 0.3125, where the upright door covers 84 to 116. Fully open, slide right
    // still issues its quad, with both edges at 132 and both u at 0.25.
    const std::vector<StyleCase> cases = {
        {"none", 0, 0, false, false, {Closed}},
        {"rotate left open", 1, 1, false, false, {{100, 200, 100, 232, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
        {"slide left as hide left", 15, 0.5f, false, false,
         {{100, 200, 116, 200, 10, 74, 0.3125f, 0.375f, 0.25f, 0.5f}}},
        {"slide up as hide up", 16, 0.5f, false, false,
         {{100, 200, 132, 200, 42, 74, 0.25f, 0.375f, 0.375f, 0.5f}}},
        {"slide right as hide right", 17, 1, false, false,
         {{132, 200, 132, 200, 10, 74, 0.25f, 0.25f, 0.25f, 0.5f}}},
        {"slide split as hide split", 20, 0.5f, false, false,
         {{100, 200, 108, 200, 10, 74, 0.28125f, 0.3125f, 0.25f, 0.5f},
          {124, 200, 132, 200, 10, 74, 0.3125f, 0.34375f, 0.25f, 0.5f}}},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.what);
        device->ClearCalls();
        DoorPlacement door = Door(c.style, c.opening);
        door.Flattened = true;
        DrawDoor(1, door);
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), c.quads.size());
        for (size_t n = 0; n < draws.size(); ++n) {
            EXPECT_EQ(draws[n].texture, pictures[0].get());
            // The quads are listed upright and the helper flattens them, so these rows can be
            // compared directly with the upright cases.
            ExpectVertices(draws[n].vertices, c.quads[n], true);
            for (const WorldVertex& v : draws[n].vertices) EXPECT_EQ(v.diffuse, 0x11223344u);
        }
    }
}

TEST_F(DoorDrawing, AMissingPictureIsSkippedAndAMissingFullPictureLeavesNoShadow) {
    // A texture number of 0 means that there is no picture.
    DoorSets[1].Pictures[1].tgTexture = 0;
    DrawDoor(1, Door(0, 0));
    auto draws = Draws();
    // The other pass still runs with its own texture and colour; it does not take over those of
    // the skipped one.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, pictures[2].get());
    EXPECT_EQ(draws[0].vertices[0].diffuse, 0x55667788u);

    device->ClearCalls();
    // Picture 2 is still there, so this shows that a shadow does not fall back on it.
    DoorSets[1].Pictures[0].tgTexture = 0;
    DoorPlacement shadow = Door(0, 0);
    shadow.Flattened = true;
    DrawDoor(1, shadow);
    // With two sets, 2 is just past the end and -1 just before the start; both must be turned away
    // before the sets are indexed.
    DrawDoor(2, Door(0, 0));
    DrawDoor(-1, Door(0, 0));
    // Looks at calls of every kind, so not even a texture or state may be set for a door that is
    // not drawn.
    EXPECT_TRUE(device->Calls().empty());
}

// The animation depends only on the last frame's tick and the style, and needs a door whose
// opening is exactly 0.
TEST_F(DoorDrawing, OutsidePlayAClosedDoorCyclesOnceASecondByItsStyle) {
    PlayingFlag = false;
    // A quarter of the way through a second.
    LastFrameTick = 3601250;
    // 3601250 modulo 1000 is 250, so the phase is 0.25. A door that turns both ways is at -1 + 2 *
    // 0.25 = -0.5, or 45 degrees upward. One that only turns up is at -0.25, an angle of -0.125
    // pi. The squeezed door is at 0.25 and keeps 32 * 0.75 = 24, ending at x 124. The last door
    // has its own opening of 0.5 and stays at 116.
    const std::vector<StyleCase> cases = {
        {"rotate left swings from -1 to 1", 1, 0, false, false,
         {{100, 200, 100 + Diagonal, 200 - Diagonal, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
        {"rotate left up only runs to -1", 3, 0, false, false,
         {{100, 200, 100 + 32 * std::cos(-0.125f * 3.14159265f), 200 + 32 * std::sin(-0.125f * 3.14159265f), 10, 74,
           0.25f, 0.375f, 0.25f, 0.5f}}},
        {"squeeze left runs to 1", 7, 0, false, false, {{100, 200, 124, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
        {"an open door keeps its opening", 7, 0.5f, false, false,
         {{100, 200, 116, 200, 10, 74, 0.25f, 0.375f, 0.25f, 0.5f}}},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.what);
        device->ClearCalls();
        DrawDoor(1, Door(c.style, c.opening));
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 2u);
        // The first draw is enough here, as the earlier test shows both passes sharing their
        // quads.
        ExpectVertices(draws[0].vertices, c.quads[0], false);
    }

    // Without a timed frame, and while playing, a closed door stays closed.
    for (const auto& [playing, tick] : {std::pair{false, 0}, std::pair{true, 3601250}}) {
        // Each pair lifts one condition: first not playing but with tick 0, then a usable tick
        // while playing. Either alone must stop the animation.
        PlayingFlag = playing, LastFrameTick = tick;
        device->ClearCalls();
        DrawDoor(1, Door(7, 0));
        // Style 7 at phase 0.25 would end at x 124, so a match with the closed quad shows that
        // nothing moved. If no draw was recorded, at throws and the test fails.
        ExpectVertices(Draws().at(0).vertices, Closed, false);
    }
}

}  // namespace
}  // namespace tk::test
