// The node dialog's slider, dial and yes/no rows driven through their
// widgets: what they show, what moving them stores and OK writes, and the
// exits a "_GateRandom" node takes from its count.

#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/node_editing.h"

#include "editor_test_support.h"
#include "node_dialog_fixture.h"

#include "editor/script/object_model.h"
#include "editor/shell/controls/uc_angle.h"
#include "engine/base/conversions.h"
#include "engine/model/globals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tk {
namespace {

using test::Find;
using test::NodeOf;
using Texts = std::vector<QString>;

// Builds a small command table whose argument declarations decide which widgets the node dialog
// shows, then drives those widgets. The fixture loads the table before each test. EditAndAccept
// opens the dialog on a node, runs the test's lambda while it is open, accepts it and returns the
// stored argument texts, so widget checks sit in the lambda and checks of stored text follow the
// call. The last test goes through EditCanvasNode instead, because it needs the node's exits in
// CurrentScript.
std::unique_ptr<colObjectModel> DialModel() {
    // Each arguments string is a run of name and type pairs, and count must equal the number of
    // pairs: "Reverse BOOLR Named BOOL:On;Off" is two.
    const struct {
        const char* id;
        const char* arguments;
        int32_t count;
    } commands[] = {
        {"Stepped", "Level RANGE:0;1;10;0.5;2", 1},
        {"Exits", "Exits GATES:2;2;25", 1},
        {"Turn", "Angle ROTATION Facing DIRECTION:EIGHT Free DIRECTION", 3},
        {"Ask", "Reverse BOOLR Named BOOL:On;Off", 2},
        {"_GateRandom", "Exits NUMBER", 1},
    };
    auto model = std::make_unique<colObjectModel>();
    for (const auto& c : commands)
        model->Add(QStringLiteral("SYSTEM.") + QLatin1String(c.id), QLatin1String(c.id), ObjectModelStyle::Method,
                   QLatin1String(c.arguments), c.count);
    return model;
}

class NodeDialDialogTest : public test::NodeDialogFixture {
protected:
    void SetUp() override { NodeDialogFixture::SetUp(DialModel()); }
};

// Computes in double and narrows once at the end, in radians: Degrees(45) is about 0.7854.
float Degrees(double degrees) { return float(double{Pi} / 180.0 * degrees); }

TEST_F(NodeDialDialogTest, TheRangeSliderStandsOnItsGridAndMovingItStoresTheValue) {
    const Texts stored = EditAndAccept(NodeOf("Stepped", {QStringLiteral("0.7")}), [](frmScriptNode* d) {
        auto* slider = Find<QSlider>(d, "sldRANGE_1");
        auto* label = Find<QLabel>(d, "lblRANGE_1");
        EXPECT_TRUE(slider->isVisible());
        EXPECT_EQ(slider->minimum(), 0);
        // Slider positions count steps, not values: from 0 to 10 in steps of 0.5 makes 20
        // positions, and the page of 2 is 4 steps.
        EXPECT_EQ(slider->maximum(), 20);
        // 0.7 lies off the grid: 0.7 / 0.5 = 1.4, which lands on position 1, shown as 0.5.
        EXPECT_EQ(slider->value(), 1);
        EXPECT_EQ(slider->pageStep(), 4);
        EXPECT_EQ(slider->tickInterval(), 4);
        EXPECT_EQ(label->text(), QStringLiteral("0.5"));
        // Position 3 stands for 3 * 0.5 = 1.5, the text that is stored.
        slider->setValue(3);
        EXPECT_EQ(label->text(), QStringLiteral("1.5"));
    });
    EXPECT_EQ(stored, (Texts{"1.5"}));
}

TEST_F(NodeDialDialogTest, ARangeReferenceShowsInTheTextBoxInsteadOfTheSlider) {
    const Texts stored = EditAndAccept(NodeOf("Stepped", {QStringLiteral("Gold")}), [](frmScriptNode* d) {
        // "Gold" is no number, so the slider has no position for it; the text must come back
        // unchanged.
        EXPECT_FALSE(Find<QSlider>(d, "sldRANGE_1")->isVisible());
        EXPECT_TRUE(Find<QLabel>(d, "lblRANGE_1")->isVisible());
        auto* box = Find<QLineEdit>(d, "txtTEXT_1");
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("Gold"));
    });
    EXPECT_EQ(stored, (Texts{"Gold"}));
}

TEST_F(NodeDialDialogTest, TheGatesSliderWritesItsCountAtTheEndOfTheLabel) {
    const Texts stored = EditAndAccept(NodeOf("Exits", {QStringLiteral("4")}), [](frmScriptNode* d) {
        auto* slider = Find<QSlider>(d, "sldGATES_1");
        // A gates row writes its number into the parameter's own caption, where a range row has a
        // separate lblRANGE label.
        auto* label = Find<QLabel>(d, "lblParameter_1");
        EXPECT_EQ(slider->minimum(), 2);
        EXPECT_EQ(slider->maximum(), 25);
        EXPECT_EQ(slider->value(), 4);
        EXPECT_EQ(label->text(), QStringLiteral("Exits: 4"));
        EXPECT_EQ(slider->width(), d->Model().innerWidth - 173);
        slider->setValue(7);
        EXPECT_EQ(label->text(), QStringLiteral("Exits: 7"));
    });
    EXPECT_EQ(stored, (Texts{"7"}));
}

TEST_F(NodeDialDialogTest, AnglesRoundTripThroughTheDial) {
    // Unturned dials write their texts back as they came.
    EXPECT_EQ(EditAndAccept(NodeOf("Turn", {"1.5708", "1", "0.5236"}), [](frmScriptNode*) {}),
              (Texts{"1.5708", "1", "0.5236"}));

    // This time each dial is turned, so the stored texts come from the dials, in radians with up
    // to four decimals: 180 degrees gives 3.1416, 90 gives 1.5708 and 30 gives 0.5236.
    const Texts stored = EditAndAccept(NodeOf("Turn", {"1.5708", "1", "0"}), [](frmScriptNode* d) {
        auto* rotation = Find<ucAngle>(d, "angROTATION_1");
        auto* facing = Find<ucAngle>(d, "angROTATION_2");
        auto* free = Find<ucAngle>(d, "angROTATION_3");
        EXPECT_TRUE(rotation->Rotation());
        EXPECT_FALSE(facing->Rotation());
        EXPECT_FLOAT_EQ(rotation->value(), 1.5708f);
        EXPECT_EQ(facing->Snap(), 45);
        // One radian is about 57.3 degrees, and the nearest multiple of 45 is 45. The dial shows
        // the snapped angle, yet the edit above proves that an unturned dial keeps the text "1".
        EXPECT_FLOAT_EQ(facing->value(), Degrees(45));
        EXPECT_EQ(free->Snap(), 0);
        rotation->setValue(Degrees(180));
        facing->setValue(Degrees(90));
        free->setValue(Degrees(30));
    });
    EXPECT_EQ(stored, (Texts{"3.1416", "1.5708", "0.5236"}));
}

TEST_F(NodeDialDialogTest, YesNoOptionsShowTheirCaptionsBoldAndStoreTheirTags) {
    const Texts stored = EditAndAccept(NodeOf("Ask", {"1", "0"}), [](frmScriptNode* d) {
        auto* reverseYes = Find<QRadioButton>(d, "optBOOL_yes_1");
        auto* reverseNo = Find<QRadioButton>(d, "optBOOL_no_1");
        // BOOLR swaps the stored values: "1" checks No, and clicking Yes stores "0". The plain
        // BOOL row below checks Off for "0" and stores "1" for On.
        EXPECT_TRUE(reverseNo->isChecked());
        EXPECT_TRUE(reverseNo->font().bold());
        EXPECT_FALSE(reverseYes->font().bold());
        auto* on = Find<QRadioButton>(d, "optBOOL_yes_2");
        auto* off = Find<QRadioButton>(d, "optBOOL_no_2");
        EXPECT_EQ(on->text(), QStringLiteral("On"));
        EXPECT_EQ(off->text(), QStringLiteral("Off"));
        // Bold does not follow the check mark: On is bold while Off is checked. In both rows the
        // caption tested as bold belongs to the button that stands for "1".
        EXPECT_TRUE(on->font().bold());
        EXPECT_TRUE(off->isChecked());
        reverseYes->click();
        on->click();
        EXPECT_TRUE(reverseYes->isChecked());
        EXPECT_FALSE(reverseNo->isChecked());
    });
    EXPECT_EQ(stored, (Texts{"0", "1"}));
}

TEST_F(NodeDialDialogTest, AGateRandomNodeTakesTwoToTwentyFiveExitsFromItsCount) {
    const struct {
        const char* count;
        // The count is held between 2 and 25: 40 drops to 25 and 1 rises to 2. "Gold" is not a
        // number and falls back to 2.
        size_t exits;
    } cases[] = {{"3", 3}, {"40", 25}, {"1", 2}, {"Gold", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Starts each case from a fresh cluster, so exits made by the case before cannot carry
        // over.
        CurrentScript.NodeClusters.assign(1, NodeCluster{});
        CurrentScript.NodeClusters[0].Nodes = {NodeOf("_GateRandom", {QString::fromLatin1(c.count)})};
        // The node starts with two exits, the first linked to 4. Resizing must keep that link,
        // whatever the new count.
        CurrentScript.NodeClusters[0].Nodes[0].Outputs = {4, -1};
        // The handler has to be in place before EditCanvasNode, which does not return until the
        // dialog has been closed.
        test::OnModal<frmScriptNode>([](frmScriptNode* d) { Find<QPushButton>(d, "cmdOK")->click(); });
        ASSERT_TRUE(EditCanvasNode(CurrentScript, 0, 0, nullptr));
        const std::vector<int32_t>& outputs = CurrentScript.NodeClusters[0].Nodes[0].Outputs;
        EXPECT_EQ(outputs.size(), c.exits);
        EXPECT_EQ(outputs[0], 4) << "kept exits keep their links";
    }
}

}  // namespace
}  // namespace tk
