// The Scripting ID check of the object dialogs on the fixture map: empty IDs
// refused, clashes with another object of the kind warned about.

#include "editor/map/scripting_id_check.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_view_state.h"
#include "editor_map/fixture_map.h"
#include "engine/base/error.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Records the message boxes shown and answers the OK/Cancel one as told.
struct Prompts {
    // Both counters and the last text are kept, so a test can tell which box was shown, how often
    // and with what wording.
    int32_t notices = 0;
    int32_t confirms = 0;
    QString last;
    // False stands for Cancel, so a test that wants OK has to set it before the check runs.
    bool answerOk = false;

    // The lambdas capture this object, so the Prompts must outlive the port. In the second one the
    // comma operator counts, stores the text and then yields answerOk as the answer.
    ScriptingIdPrompts Port() {
        return {[this](const QString& text) { ++notices, last = text; },
                [this](const QString& text) { return ++confirms, last = text, answerOk; }};
    }
};

// Reads the name back out of the object being edited, the reverse of the transfer with which the
// table test writes it.
QString ObjectScriptingIdOfCurrent(int32_t kind) {
    return TransferMapObject(object_place::Value, -1, object_area::None, Variant(), object_place::Current, -1,
                             object_area::Name, kind)
        .asText();
}

using ScriptingIdCheck = FixtureMapTest;

TEST_F(ScriptingIdCheck, Table) {
    struct Case {
        const char* name;
        int32_t kind;
        const char* id;
        int32_t selected;
        bool answerOk;
        bool keepsOpen;
        // Expected number of boxes. Counting both kinds shows that no row gets a second box or the
        // wrong one.
        int32_t notices, confirms;
    };
    // Door 0 is "Door", door 1 "Door 2", door 2 "Door" as well.
    const Case cases[] = {
        {"empty", object_kind::Door, "", 0, true, true, 1, 0},
        {"spaces", object_kind::Door, "  ", 0, true, false, 0, 0},
        {"unchanged, no scan", object_kind::Door, "Door", 0, false, false, 0, 0},
        {"clash, Cancel", object_kind::Door, "Door 2", 0, false, true, 0, 1},
        {"clash, OK", object_kind::Door, "Door 2", 0, true, false, 0, 1},
        {"new object clashes", object_kind::Door, "Door", -1, false, true, 0, 1},
        {"case counts", object_kind::Door, "door 2", 0, false, false, 0, 0},
        {"other kinds do not count", object_kind::Light, "Door 2", -1, false, false, 0, 0},
        {"route tool checks actors", object_kind::ActorRoute, "Guard", 1, false, true, 0, 1},
    };
    // The second "Door" gives the unchanged row its meaning: a scan from door 0 would meet door 2
    // and ask, so zero confirms prove that the stored name was compared first.
    Maps[0].Doors[2].Name = QStringLiteral("Door");
    for (const Case& c : cases) {
        // CheckScriptingId is given no kind, so the tool has to be set for each row.
        MapTool = c.kind;
        TransferMapObject(object_place::Current, -1, object_area::Name, Variant(c.id), object_place::Value, -1,
                          object_area::None, c.kind);
        Prompts prompts;
        prompts.answerOk = c.answerOk;
        // True means the dialog stays open, as on an empty ID or a Cancel.
        EXPECT_EQ(CheckScriptingId(c.selected, prompts.Port()), c.keepsOpen) << c.name;
        EXPECT_EQ(prompts.notices, c.notices) << c.name;
        EXPECT_EQ(prompts.confirms, c.confirms) << c.name;
        if (c.notices > 0) {
            EXPECT_EQ(prompts.last, QString::fromLatin1(EmptyScriptingIdMessage));
        }
        if (c.confirms > 0) {
            EXPECT_EQ(prompts.last, QString::fromLatin1(DuplicateScriptingIdMessage));
        }
        // The typed ID stays as it was typed.
        EXPECT_EQ(ObjectScriptingIdOfCurrent(c.kind), QString::fromLatin1(c.id)) << c.name;
    }
}

TEST_F(ScriptingIdCheck, NoObjectsOfTheKindPasses) {
    MapTool = object_kind::Door;
    // The typed name equals a door's name on the fixture map, but with the list empty there is
    // nothing to clash with, even for a new object (-1).
    Maps[0].Doors.clear();
    CurrentObject.door.Name = QStringLiteral("Door");
    Prompts prompts;
    EXPECT_FALSE(CheckScriptingId(-1, prompts.Port()));
    EXPECT_EQ(prompts.confirms, 0);
}

TEST_F(ScriptingIdCheck, KindsWithoutIdsReachTheCaller) {
    MapTool = object_kind::PickUp;
    Prompts prompts;
    // Caught by hand instead of with EXPECT_THROW so that the error's text can be compared as
    // well.
    try {
        CheckScriptingId(0, prompts.Port());
        ADD_FAILURE() << "no refusal";
    } catch (const Error& error) {
        EXPECT_EQ(error.text, QStringLiteral("Name is not available for pick-ups."));
    }
}

}  // namespace
}  // namespace tk
