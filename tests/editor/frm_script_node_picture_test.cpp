// The node dialog's tile, colour and movement rows driven as a user does:
// the tile button through the tile picker and its refusals, Use Value's
// "(None)" giving a tile row back its button, the colour button through
// the colour chooser and the opacity slider, and the movement buttons
// through their dialogs.

#include "editor/script_editor/windows/frm_script_node.h"

#include "editor_test_support.h"
#include "editor_map/tile_sheets.h"
#include "node_dialog_fixture.h"

#include "editor/dialogs/windows/frm_auto_movement.h"
#include "editor/dialogs/windows/frm_movement_list.h"
#include "editor/map/tile_palette.h"
#include "editor/map/windows/frm_tile_picker.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/windows/frm_script_object.h"
#include "editor/shell/system_colors.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tk {
namespace {

using test::Find;
using test::NodeOf;

// Drives rows whose values are picked in further dialogs: tiles, colours and movements. The
// fixture installs a command table and two painted tile sets, and each test passes a node to Edit,
// works the dialog in a lambda and reads CurrentNode afterwards. Every nested dialog blocks the
// click that opens it, so its OnModal handler is registered just before that click. Tiles carry
// computed colours, which lets one pixel of a button reveal the chosen set and tile.
const QString Q = QStringLiteral("\"");
// Names are stored with the quotes as part of the text, while tile numbers and expressions such as
// Level stand bare.
QString Quote(const char* text) { return Q + QLatin1String(text) + Q; }

// Gives each tile its own colour: set 1, tile 5 is (20, 40, 200). qRgb keeps eight bits per
// channel, so colours stay distinct up to tile 63 and set 6 and repeat beyond that.
QRgb TileColour(int32_t set, int32_t tile) { return qRgb(tile * 4, set * 40, 200); }

// Each command takes as many arguments as its list names.
std::unique_ptr<colObjectModel> PictureModel() {
    const QStringList commands = {
        QStringLiteral("Tile Layer ENUM:TILESETTYPE Set ENUM:TILESET Tile TILE"),
        QStringLiteral("TileX Layer ENUM:TILESETTYPE Set ENUM:TILESETX Tile TILE"),
        QStringLiteral("Tint Tint COLOR:ARGB"),
        QStringLiteral("Paint Paint COLOR:RGB"),
        QStringLiteral("Routes First COMPLEXFLAG:CHARMOVE Second COMPLEXFLAG:CHARMOVE"),
        QStringLiteral("Roam Roam COMPLEXFLAG:AUTOMOVE Other COMPLEXFLAG:AUTOMOVE Odd COMPLEXFLAG:OTHER"),
    };
    auto model = std::make_unique<colObjectModel>();
    for (const QString& command : commands) {
        // The first blank ends the command's name; the rest is its argument list.
        const qsizetype blank = command.indexOf(u' ');
        const QString id = command.left(blank), arguments = command.mid(blank + 1);
        // The words alternate between name and type, so half of them is the argument count: "Layer
        // ENUM:TILESETTYPE Set ENUM:TILESET Tile TILE" has 5 blanks, hence 6 words and 3
        // arguments.
        model->Add(QStringLiteral("SYSTEM.") + id, id, ObjectModelStyle::Method, arguments,
                   int32_t(arguments.count(u' ') + 1) / 2);
    }
    // Level has no arguments and returns a number, which lets a tile row hold it in place of a
    // literal tile.
    model->Add(QStringLiteral("SYSTEM.Level"), QStringLiteral("Level"), ObjectModelStyle::Function, {}, 0).ReturnType =
        QStringLiteral("NUMBER");
    model->Add(QStringLiteral("SYSTEM.Return"), QStringLiteral("Return"), ObjectModelStyle::Function,
               QStringLiteral("Value VARIANT"), 1);
    return model;
}

TileSet ColouredTileSet(const char* name, int32_t set) {
    return test::SheetTileSet(QString::fromLatin1(name), 0, test::TileSheet([set](int x, int y) {
                                  return TileColour(set, y / 32 * 8 + x / 32);
                              }));
}

// The middle of what a button shows: its icon's, else its face's.
QRgb IconMiddle(QPushButton* button) {
    const QImage icon = button->icon().pixmap(32, 32).toImage();
    // 0 is fully transparent, while qRgb makes opaque colours, so a button without an icon can
    // never match a TileColour.
    return icon.isNull() ? 0 : icon.pixel(16, 16);
}
QRgb FaceMiddle(QWidget* widget) {
    // Renders the widget and reads the result, which works for a colour painted on the button
    // itself, where there is no icon to ask.
    return widget->grab().toImage().pixel(widget->width() / 2, widget->height() / 2);
}

class NodePictureDialogTest : public test::NodeDialogFixture {
protected:
    void SetUp() override {
        NodeDialogFixture::SetUp(PictureModel());
        // The order fixes the set numbers used in the checks: Grass is 0 and Sand is 1, matching
        // the number painted into their colours.
        TileSets[0] = {ColouredTileSet("Grass", 0), ColouredTileSet("Sand", 1)};
    }
};

// ---- Tile rows ----

TEST_F(NodePictureDialogTest, TheTileButtonShowsTheTileAndPicksAnotherThroughThePicker) {
    // The row stores the set by name, so the dialog has to find "Sand" at index 1 before it can
    // draw tile 5.
    const bool accepted = Edit(NodeOf("Tile", {Quote("Floor"), Quote("Sand"), "5"}), [](frmScriptNode* d) {
        QPushButton* button = Find<QPushButton>(d, "cmdTILE_3");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->geometry(), QRect(168, Find<QWidget>(d, "lblParameter_3")->y() - 2, 37, 37));
        EXPECT_EQ(IconMiddle(button), TileColour(1, 5));
        EXPECT_FALSE(Find<QLineEdit>(d, "txtTEXT_3")->isVisible());

        // Cancelled: nothing changes.
        test::OnModal<frmTile>([](frmTile* picker) { picker->buttonCancel->click(); });
        button->click();
        EXPECT_EQ(IconMiddle(button), TileColour(1, 5));

        test::OnModal<frmTile>([](frmTile* picker) {
            // The picker opens on the row's current choice, handed over in the Picked globals: set
            // 1 is Sand.
            EXPECT_EQ(PickedType, 0);
            EXPECT_EQ(PickedTileSet, 1);
            EXPECT_EQ(PickedTile, 5);
            EXPECT_EQ(picker->tabsToolTiles->count(), 1) << "this layer only";
            EXPECT_TRUE(picker->listTiles->isHidden()) << "this set only";
            // The picker shows the whole sheet: tile 7 ends the first line.
            test::SendMouse(picker->picTiles, QEvent::MouseButtonPress, QPointF(7 * 32 + 16, 16), Qt::LeftButton,
                            Qt::LeftButton);
            picker->buttonOK->click();
        });
        button->click();
        EXPECT_EQ(IconMiddle(button), TileColour(1, 7));
        Accept(d);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(CurrentNode.Arguments, (std::vector<QString>{Quote("Floor"), Quote("Sand"), "7"}));
}

TEST_F(NodePictureDialogTest, AnotherTileSetPickedInTheListResetsTheTile) {
    const bool accepted = Edit(NodeOf("Tile", {Quote("Floor"), Quote("Grass"), "9"}), [](frmScriptNode* d) {
        QPushButton* button = Find<QPushButton>(d, "cmdTILE_3");
        EXPECT_EQ(IconMiddle(button), TileColour(0, 9));
        auto* sets = Find<QListWidget>(d, "lvwENUM_2");
        ASSERT_EQ(sets->count(), 2);
        // Changing the set in row 2 must reach row 3: tile 9 of Grass is not carried over, and the
        // button shows tile 0 of Sand.
        sets->setCurrentRow(1);
        EXPECT_EQ(IconMiddle(button), TileColour(1, 0));
        EXPECT_TRUE(button->isVisible());
        Accept(d);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(CurrentNode.Arguments, (std::vector<QString>{Quote("Floor"), Quote("Sand"), "0"}));
}

TEST_F(NodePictureDialogTest, TheTileButtonRefusesAnEmptyTileSet) {
    test::Message message;
    Edit(NodeOf("TileX", {Quote("Floor"), Q + Q, "4"}), [&](frmScriptNode* d) {
        // The "(None)" set leaves the number in its box and the button
        // disabled; enabled by hand, its click tells why.
        EXPECT_TRUE(Find<QLineEdit>(d, "txtTEXT_3")->isVisible());
        QPushButton* button = Find<QPushButton>(d, "cmdTILE_3");
        EXPECT_FALSE(button->isEnabled());
        // click() does nothing on a disabled button, so without this the refusal could not be
        // reached.
        button->setEnabled(true);
        message = test::PressTakingMessage(button);
        Find<QPushButton>(d, "cmdCancel")->click();
    });
    EXPECT_EQ(message.title, QStringLiteral("Error"));
    EXPECT_EQ(message.icon, QMessageBox::Information);
    EXPECT_EQ(message.text, QStringLiteral("You must pick a tile-set if you want to select a specific tile."));
}

TEST_F(NodePictureDialogTest, NoneInTheValuePickerGivesATileRowItsButtonBack) {
    const bool accepted = Edit(NodeOf("Tile", {Quote("Floor"), Quote("Grass"), "Level"}), [](frmScriptNode* d) {
        QPushButton* button = Find<QPushButton>(d, "cmdTILE_3");
        QLineEdit* box = Find<QLineEdit>(d, "txtTEXT_3");
        EXPECT_FALSE(button->isVisible());
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("Level"));
        // Taken while the row still shows its text box, to measure how much the dialog grows when
        // the button returns.
        const int height = d->Model().innerHeight;
        test::OnModal<frmScriptObject>([](frmScriptObject* picker) {
            // Without MatchRecursive, findItems looks at top-level items alone and would miss an
            // entry inside a branch.
            const auto found = picker->treeObjects->findItems(QStringLiteral("(None)"),
                                                              Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            picker->treeObjects->setCurrentItem(found[0]);
            picker->cmdOK->click();
        });
        Find<QPushButton>(d, "buttonOBJECT_3")->click();
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(box->isVisible());
        // The reference is replaced by tile 0, drawn from the set that row 2 still names, Grass.
        EXPECT_EQ(IconMiddle(button), TileColour(0, 0));
        // The tile button needs a taller row than the text box, so the dialog's inner height must
        // follow the switch.
        EXPECT_EQ(d->Model().innerHeight, height + 18);
        Accept(d);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(CurrentNode.Arguments[2], QStringLiteral("0"));
}

// ---- Colour rows ----

TEST_F(NodePictureDialogTest, TheColourButtonAndSliderMakeOneArgbNumber) {
    // -16777216 is 0xFF000000 read as a signed 32-bit number: opacity 255 in the top byte, then
    // black.
    const bool accepted = Edit(NodeOf("Tint", {"-16777216"}), [](frmScriptNode* d) {
        QPushButton* button = Find<QPushButton>(d, "cmdCOLOR_1");
        QSlider* slider = Find<QSlider>(d, "sldCOLOR_1");
        EXPECT_EQ(button->geometry(), QRect(168, 28 - 2, 101, 21));
        EXPECT_EQ(slider->geometry(), QRect(272, 28 - 2, 65, 21));
        EXPECT_EQ(FaceMiddle(button), qRgb(0, 0, 0));
        EXPECT_EQ(slider->value(), 255);
        EXPECT_EQ(slider->maximum(), 255);
        EXPECT_EQ(slider->pageStep(), 8);
        EXPECT_EQ(slider->tickInterval(), 32);
        slider->setValue(128);
        // Opacity 128 over black is 0x80000000, which as a signed number is -2147483648, the
        // lowest value an int32_t holds.
        EXPECT_EQ(d->Model().ArgumentValues[0], QStringLiteral("-2147483648"));

        // A cancelled chooser keeps the colour.
        test::OnModal<QColorDialog>([](QColorDialog* chooser) { chooser->reject(); });
        button->click();
        EXPECT_EQ(d->Model().ArgumentValues[0], QStringLiteral("-2147483648"));

        test::OnModal<QColorDialog>([](QColorDialog* chooser) {
            EXPECT_EQ(chooser->currentColor(), QColor(0, 0, 0)) << "it starts on the button's colour";
            chooser->setCurrentColor(QColor(255, 0, 0));
            chooser->accept();
        });
        button->click();
        EXPECT_EQ(FaceMiddle(button), qRgb(255, 0, 0));
        // The colour set in the chooser is itself opaque, yet the row keeps the slider's opacity
        // and takes over just red, green and blue.
        EXPECT_EQ(slider->value(), 128);
        Accept(d);
    });
    EXPECT_TRUE(accepted);
    // 0x80FF0000 as a signed number: -2147483648 + 16711680 = -2130771968.
    EXPECT_EQ(CurrentNode.Arguments, std::vector<QString>{"-2130771968"});
}

TEST_F(NodePictureDialogTest, AColourWithoutOpacityHasNoSliderAndIsStoredOpaque) {
    // 16711680 is 0x00FF0000, red with a zero top byte. The button still shows plain red, since
    // this row ignores opacity.
    const bool accepted = Edit(NodeOf("Paint", {"16711680"}), [](frmScriptNode* d) {
        QPushButton* button = Find<QPushButton>(d, "cmdCOLOR_1");
        EXPECT_FALSE(Find<QSlider>(d, "sldCOLOR_1")->isVisible());
        EXPECT_EQ(FaceMiddle(button), qRgb(255, 0, 0));
        test::OnModal<QColorDialog>([](QColorDialog* chooser) {
            chooser->setCurrentColor(QColor(0, 0, 255));
            chooser->accept();
        });
        button->click();
        Accept(d);
    });
    EXPECT_TRUE(accepted);
    // The new blue is stored with a full top byte: 0xFF0000FF reads as -16776961 when signed.
    EXPECT_EQ(CurrentNode.Arguments, std::vector<QString>{QString::number(int32_t(0xFF0000FFu))});
}

// ---- Movement rows ----

TEST_F(NodePictureDialogTest, EachMovementButtonEditsItsOwnList) {
    // Filled inside the nested dialogs and checked after the node dialog has closed, so they are
    // declared out here and captured by reference.
    QStringList firstList, secondList;
    const auto texts = [](FrmCharMove* form) {
        QStringList shown;
        for (int i = 0; i < form->listMovements->count(); ++i) shown << form->listMovements->item(i)->text();
        return shown;
    };
    const bool accepted = Edit(NodeOf("Routes", {"5, 7", "17"}), [&](frmScriptNode* d) {
        QPushButton* first = Find<QPushButton>(d, "cmdCOMPLEXFLAG_1");
        EXPECT_EQ(first->text(), QStringLiteral(". . ."));
        EXPECT_EQ(first->geometry().left(), 168);
        // With its left edge at 168, this width ends the button 5 short of the inner width,
        // however wide the dialog is.
        EXPECT_EQ(first->width(), d->Model().innerWidth - 173);
        // Opened and closed without a change: the same text.
        test::OnModal<FrmCharMove>([&](FrmCharMove* form) {
            firstList = texts(form);
            form->buttonOK->click();
        });
        first->click();
        EXPECT_EQ(d->Model().ArgumentValues[0], QStringLiteral("5, 7"));

        test::OnModal<FrmCharMove>([&](FrmCharMove* form) {
            secondList = texts(form);
            // "17" is a single step, so removing row 0 leaves just the empty entry and the
            // argument becomes an empty text.
            form->listMovements->setCurrentRow(0);
            form->buttonRemove->click();
            form->buttonOK->click();
        });
        Find<QPushButton>(d, "cmdCOMPLEXFLAG_2")->click();
        EXPECT_EQ(d->Model().ArgumentValues[1], QString());
        // An empty list is refused; the first row keeps its own.
        test::OnModal<QMessageBox>([](QMessageBox* box) {
            EXPECT_EQ(box->text(), QStringLiteral("You must specify at least one movement for the Second option."));
            box->accept();
        });
        // This first attempt is refused and the node dialog stays open, which is what lets the
        // steps below go on in the same dialog.
        Accept(d);
        test::OnModal<FrmCharMove>([](FrmCharMove* form) {
            form->buttonMove[2]->click();
            form->buttonCancel->click();
        });
        Find<QPushButton>(d, "cmdCOMPLEXFLAG_2")->click();
        EXPECT_EQ(d->Model().ArgumentValues[1], QString()) << "Cancel leaves the list as it was";
        test::OnModal<FrmCharMove>([](FrmCharMove* form) {
            // The same button as in the cancelled try, now confirmed, so the step reaches the
            // argument as "19".
            form->buttonMove[2]->click();
            form->buttonOK->click();
        });
        Find<QPushButton>(d, "cmdCOMPLEXFLAG_2")->click();
        Accept(d);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(firstList.size(), 3) << "two steps and the empty entry";
    EXPECT_EQ(secondList.size(), 2);
    EXPECT_EQ(CurrentNode.Arguments, (std::vector<QString>{"5, 7", "19"}));
}

TEST_F(NodePictureDialogTest, AnAutoMovementButtonDescribesItsValueAndEditsIt) {
    // The value is a sum of flags: 19 = 1 + 2 + 16 reads "Walk Up".
    const bool accepted = Edit(NodeOf("Roam", {"19", "", "7"}), [](frmScriptNode* d) {
        QPushButton* roam = Find<QPushButton>(d, "cmdCOMPLEXFLAG_1");
        QPushButton* other = Find<QPushButton>(d, "cmdCOMPLEXFLAG_2");
        EXPECT_EQ(roam->text(), QStringLiteral("Walk Up"));
        EXPECT_EQ(other->text(), QStringLiteral(". . ."));
        test::OnModal<FrmCharAutoMovement>([](FrmCharAutoMovement* form) {
            EXPECT_TRUE(form->optFlag[3]->isChecked()) << "it opens on the row's value";
            // Replaces the direction and leaves the other flags: 16 gives way to 64, so 19 becomes
            // 1 + 2 + 64 = 67, "Walk Right". Closing the form is enough to store it.
            form->optFlag[5]->click();
            form->close();
        });
        roam->click();
        EXPECT_EQ(roam->text(), QStringLiteral("Walk Right"));
        // The other row opens on its own value, which is no number: the
        // dialog keeps the value it holds.
        test::OnModal<FrmCharAutoMovement>([](FrmCharAutoMovement* form) {
            // The value still held is the 67 left by the first row, so the same direction is
            // checked.
            EXPECT_TRUE(form->optFlag[5]->isChecked());
            // Takes away the 1: 67 becomes 2 + 64 = 66, and the caption changes from "Walk" to
            // "Face".
            form->chkFlag[0]->click();
            form->close();
        });
        other->click();
        EXPECT_EQ(other->text(), QStringLiteral("Face Right"));
        // Another kind opens nothing.
        test::ModalGuard guard;
        // This row is declared COMPLEXFLAG:OTHER, neither of the two movement kinds, so its click
        // shows no dialog and its "7" is stored as it came.
        Find<QPushButton>(d, "cmdCOMPLEXFLAG_3")->click();
        EXPECT_EQ(guard.Shown(), 0);
        Accept(d);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(CurrentNode.Arguments,
              (std::vector<QString>{QString::number(1 + 2 + 64), QString::number(2 + 64), "7"}));
}

}  // namespace
}  // namespace tk
