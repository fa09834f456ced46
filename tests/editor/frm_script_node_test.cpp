// The node dialog over the node editor's logic: its openers, the rows'
// widgets driven as a user would, OK's refusals and write-back, Cancel, a
// failed load, trigger arguments, the live location preview and the
// script canvas's double-click.

#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/node_editing.h"

#include "editor_test_support.h"
#include "node_dialog_fixture.h"
#include "object_dialog_test_support.h"
#include "render/render_fixture.h"
#include "widget_driving.h"

#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/editor_hooks.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_loop.h"
#include "editor/map/windows/frm_location.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/script_editor/windows/frm_script_object.h"
#include "editor/script_editor/windows/uc_script.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/system_colors.h"
#include "engine/hooks/ports.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/world/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tk {
namespace {

using test::ActivateWindow;
using test::Choose;
using test::Find;
using test::Focus;
using test::Message;
using test::NodeOf;
using test::OnPopup;
using test::PickFromMenu;
using test::PressTakingMessage;
using test::ResetNodeDialogGroups;
using test::Retype;
using test::TakeMessage;
using test::TypeKeys;

// The commands the cases open.
std::unique_ptr<colObjectModel> NodeModel() {
    // Each arguments string is a flat run of name and type pairs split by spaces, and count is the
    // number of pairs: "Amount NUMBER How OPERATOR Duration LERP" gives 3. Keep the two in step
    // when adding a command, since the count goes to Add on its own.
    const struct {
        const char* id;
        const char* arguments;
        int32_t count;
    } commands[] = {
        {"SayText", "Message TEXT", 1},
        {"SetAmount", "Amount NUMBER How OPERATOR Duration LERP", 3},
        {"Pause", "Time TIME", 1},
        {"Check", "A NUMBER How COMPARISON B NUMBER", 3},
        {"Flip", "Switch SWITCH State SWITCHVALUE", 2},
        {"Count", "Counter VARIABLE", 1},
        {"Place", "X LOCATION:X Y LOCATION:Y Z LOCATION:Z", 3},
        {"Heard", "Speaker NUMBER Words TEXT", 2},
        {"Nothing", "", 0},
        {"Compare", "A VARIANTA How COMPARISON B VARIANTB", 3},
        {"Spot", "X LOCATION:X2 Y LOCATION:Y2 A VARIANTA B VARIANTB", 4},
    };
    auto model = std::make_unique<colObjectModel>();
    // The id is reached through the SYSTEM. prefix, while the "Do " alias is what a dialog shows
    // as its caption, so SetAmount opens a window titled "Do SetAmount".
    for (const auto& c : commands)
        model->Add(QStringLiteral("SYSTEM.") + QLatin1String(c.id), QLatin1String(c.id), ObjectModelStyle::Method,
                   QLatin1String(c.arguments), c.count)
            .SetMAlias(QStringLiteral("Do ") + QLatin1String(c.id));
    // Forty NUMBER parameters, N1 to N40, make a dialog taller than the screen for the scrolling
    // test. That test asserts the height first, so a much taller screen needs more parameters
    // here.
    QStringList many;
    for (int k = 1; k <= 40; ++k) many << QStringLiteral("N%1 NUMBER").arg(k);
    model->Add(QStringLiteral("SYSTEM.Many"), QStringLiteral("Many"), ObjectModelStyle::Method, many.join(u' '), 40);
    // The NUMBER return type matters: typing this name into a VARIANTA box changes the type its
    // VARIANTB partner takes, which is how two of the tests force the rows to be built again.
    model->Add(QStringLiteral("SYSTEM.Level"), QStringLiteral("Level"), ObjectModelStyle::Function, {}, 0).ReturnType =
        QStringLiteral("NUMBER");
    // What a reference box's text is checked as the argument of.
    model->Add(QStringLiteral("SYSTEM.Return"), QStringLiteral("Return"), ObjectModelStyle::Function,
               QStringLiteral("Value VARIANT"), 1);
    return model;
}

// Runs the shared dialog fixture over the commands above. Tests that need another command add it
// to the global ObjectModel after SetUp, as the custom event test does.
class NodeDialogTest : public test::NodeDialogFixture {
protected:
    void SetUp() override { NodeDialogFixture::SetUp(NodeModel()); }
};

// One round through the dialog: node goes in, drive works the widgets, and the last three fields
// are what CurrentNode must hold after OK. drive must leave the window open, because the loop that
// runs the cases presses OK itself.
struct WriteBack {
    const char* name;
    ScriptNode node;
    std::function<void(frmScriptNode*)> drive;
    std::vector<QString> arguments;
    // Expected in the node's Tag: the number of the row whose Delay box was ticked, counted from
    // 1, or 0 for none. Ticking chkTIME_3 gives 3 and chkTIME_1 gives 1.
    int32_t delay;
    QString comment;
};

// Widget names end in the row's number, counted from 1, so txtTEXT_1 edits Arguments[0] and
// lstOPERATOR_2 edits Arguments[1]. The same numbering holds in the other tests.
TEST_F(NodeDialogTest, TheRowsWidgetsDrivenAndOKWriteTheNodeBack) {
    // One global variable, one variable of the script and one switch fill the lists that the cases
    // pick from. The VARIABLE list shows the global first, so Gold is index 0 and Score is index
    // 1.
    GlobalVariables.push_back({InternSymbol(u"Gold"), {}});
    CurrentScript.LocalVariables.push_back({InternSymbol(u"Score"), {}});
    Switches.push_back({InternSymbol(u"Lamp"), 0});
    // Text arguments are stored with their surrounding double quotes, so q + q is an empty text
    // and not a missing argument.
    const QString q = QStringLiteral("\"");
    const std::vector<WriteBack> cases{
        {"TEXT, a typed double quote and a comment",
         NodeOf("SayText", {q + q}),
         [](frmScriptNode* d) {
             // The box shows the text without its quotes and OK puts them back. As a double quote
             // would end the stored text early, each typed one becomes two single quotes: Hi "you"
             // is stored as "Hi ''you''".
             TypeKeys(Find<QLineEdit>(d, "txtTEXT_1"), QStringLiteral("Hi \"you\""));
             QLineEdit* comment = Find<QLineEdit>(d, "txtComment");
             // The placeholder is real text in the box, cleared when focus arrives. Without this
             // event the typed comment would be added to the word already there.
             Focus(comment, QEvent::FocusIn);
             EXPECT_EQ(comment->text(), QString()) << "the placeholder gives way";
             TypeKeys(comment, QStringLiteral("Note"));
             Focus(comment, QEvent::FocusOut);
         },
         {q + QStringLiteral("Hi ''you''") + q}, 0, QStringLiteral("Note")},
        {"NUMBER, its OPERATOR and a LERP with Delay",
         NodeOf("SetAmount", {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0")}),
         [](frmScriptNode* d) {
             // The stored form is normalised: .5 comes back as 0.5. In the same case, list index 1
             // is the + operator, and 2.5 in the first time box is stored as 2500, that is,
             // multiplied by 1000.
             Retype(Find<QLineEdit>(d, "txtTEXT_1"), QStringLiteral(".5"));
             Choose(Find<QComboBox>(d, "lstOPERATOR_2"), 1);
             ucTime* time = Find<ucTime>(d, "uctTIME_3");
             Retype(time->txtTime[0], QStringLiteral("2.5"));
             Find<QCheckBox>(d, "chkTIME_3")->click();
         },
         {QStringLiteral("0.5"), QStringLiteral("+"), QStringLiteral("2500")}, 3, {}},
        {"TIME with Delay",
         NodeOf("Pause", {QStringLiteral("1000")}),
         [](frmScriptNode* d) { Find<QCheckBox>(d, "chkTIME_1")->click(); },
         {QStringLiteral("1000")}, 1, {}},
        {"COMPARISON picked",
         NodeOf("Check", {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2")}),
         [](frmScriptNode* d) {
             QComboBox* list = Find<QComboBox>(d, "lstCOMPARISON_2");
             // The stored 0 is none of the listed comparisons, so the list opens with nothing
             // selected. Index 7 then writes the name StartsWith and not the index.
             EXPECT_EQ(list->currentIndex(), -1);
             Choose(list, 7);
         },
         {QStringLiteral("1"), QStringLiteral("StartsWith"), QStringLiteral("2")}, 0, {}},
        {"SWITCH and SWITCHVALUE",
         NodeOf("Flip", {QStringLiteral("0"), QStringLiteral("on")}),
         [](frmScriptNode* d) {
             // The stored word on selects the radio button of that name, and the clicked button's
             // word, toggle, is what goes back. The switch is likewise stored by its name, Lamp.
             EXPECT_TRUE(Find<QRadioButton>(d, "optSWITCHVALUE_on_2")->isChecked());
             Choose(Find<QComboBox>(d, "lstLIST_1"), 0);
             Find<QRadioButton>(d, "optSWITCHVALUE_toggle_2")->click();
         },
         {QStringLiteral("Lamp"), QStringLiteral("toggle")}, 0, {}},
        {"VARIABLE of the script",
         NodeOf("Count", {QStringLiteral("Gold")}),
         [](frmScriptNode* d) {
             QComboBox* list = Find<QComboBox>(d, "lstLIST_1");
             EXPECT_EQ(list->count(), 2);
             EXPECT_EQ(list->currentIndex(), 0);
             Choose(list, 1);
         },
         {QStringLiteral("Score")}, 0, {}},
        {"an emptied comment",
         NodeOf("Pause", {QStringLiteral("1000")}, "Old"),
         [](frmScriptNode* d) {
             QLineEdit* comment = Find<QLineEdit>(d, "txtComment");
             Focus(comment, QEvent::FocusIn);
             // Leaving the emptied box brings the word Comment back on screen, yet the case
             // expects an empty comment in the node. The placeholder must not be taken for
             // something the user typed.
             Retype(comment, QString());
             Focus(comment, QEvent::FocusOut);
             EXPECT_EQ(comment->text(), QStringLiteral("Comment"));
         },
         {QStringLiteral("1000")}, 0, {}},
    };
    for (const WriteBack& c : cases) {
        SCOPED_TRACE(c.name);
        // Edit returns once the dialog has closed, so its callback has to end the dialog by OK,
        // Cancel or close. The result says whether OK was accepted, and the edited node is then
        // read from CurrentNode.
        const bool accepted = Edit(c.node, [&c](frmScriptNode* dialog) {
            c.drive(dialog);
            Find<QPushButton>(dialog, "cmdOK")->click();
        });
        EXPECT_TRUE(accepted);
        EXPECT_EQ(CurrentNode.Arguments, c.arguments);
        EXPECT_EQ(CurrentNode.Tag, c.delay);
        EXPECT_EQ(CurrentNode.SecondText, c.comment);
        EXPECT_EQ(CurrentNode.X, 12.0f) << "the other fields go back as they came";
    }
}

TEST_F(NodeDialogTest, TheWindowShowsTheRowsAtTheirPlacesWithTheCommandsCaption) {
    ImageList images;
    // A magenta picture with one green corner pixel tells the two outcomes apart: pixel (20, 20)
    // must turn transparent, while (0, 0) must keep its exact colour.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(0xFFFF00FFu);
    picture.setPixel(0, 0, 0xFF00FF00u);
    images.Add(QStringLiteral("SetAmount"), picture);
    UseNodeImages(&images);
    Edit(NodeOf("SetAmount", {QStringLiteral("1 + 2")}), [](frmScriptNode* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Do SetAmount"));
        // The pixmap's own image format depends on the platform, so it is converted to ARGB32
        // before alpha and pixel values are compared.
        const QImage icon = d->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(qAlpha(icon.pixel(20, 20)), 0) << "magenta is transparent";
        EXPECT_EQ(icon.pixel(0, 0), 0xFF00FF00u);
        EXPECT_FALSE(d->windowIcon().pixmap(16, 16).isNull());

        QLabel* label = Find<QLabel>(d, "lblParameter_1");
        EXPECT_EQ(label->text(), QStringLiteral("Amount:"));
        EXPECT_EQ(label->geometry().topLeft(), QPoint(4, 28));
        QLineEdit* box = Find<QLineEdit>(d, "txtTEXT_1");
        EXPECT_EQ(box->geometry().left(), 168);
        EXPECT_EQ(box->text(), QStringLiteral("1 + 2"));
        // The stored "1 + 2" is an expression and not a plain number, so the box opens as a
        // reference with the button face colour. Adding " +" leaves the expression without its
        // last operand, which is what turns it red.
        EXPECT_EQ(box->palette().color(QPalette::Base), DisplayColor(SystemButtonFace, QGuiApplication::palette()));
        // A reference that does not parse turns red with white text.
        TypeKeys(box, QStringLiteral(" +"));
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::red));
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::white));
        const QRect screen = d->screen()->availableGeometry();
        EXPECT_EQ(d->width(), 361);
        // Centring goes by the frame's width, borders included, and the halving is integer
        // division. The test repeats the same formula so that an odd remainder rounds the same
        // way.
        EXPECT_EQ(d->x(), screen.left() + (screen.width() - d->frameGeometry().width()) / 2) << "centred";
        // A long text widens the window to its widest and centres it again.
        TypeKeys(box, QString(300, u'9'));
        // Three hundred digits would need far more room than this, so 784 is the width at which
        // growth stops.
        EXPECT_EQ(d->width(), 784);
        EXPECT_EQ(d->x(), screen.left() + (screen.width() - d->frameGeometry().width()) / 2);
        // The box starts at 168 and keeps 24 pixels free on its right, which makes the 192: at 784
        // wide it is 592, and at the normal 361 it is 169.
        EXPECT_EQ(box->width(), 784 - 192);
        QPushButton* ok = Find<QPushButton>(d, "cmdOK");
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_EQ(Find<QPushButton>(d, "cmdCancel")->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(d->Content()->height(), d->Model().innerHeight);
        // QRect::right() is left plus width minus 1, hence the added 1. With content 784 wide, OK
        // must end at 784 - 76 = 708, leaving room for Cancel and the gaps.
        EXPECT_EQ(ok->geometry().right() + 1, d->Content()->width() - 4 - 68 - 4) << "OK follows the width";
        Find<QPushButton>(d, "cmdCancel")->click();
    });
}

TEST_F(NodeDialogTest, RowsTallerThanTheScreenScroll) {
    Edit(NodeOf("Many", {}), [](frmScriptNode* d) {
        const QRect screen = d->screen()->availableGeometry();
        const int32_t inner = d->Model().innerHeight;
        // The checks below mean something only when the rows really exceed the screen, so this is
        // asserted before them.
        ASSERT_GT(inner, screen.height());
        EXPECT_EQ(d->height(), screen.height());
        EXPECT_EQ(d->Content()->height(), inner);
        // The bar takes its room beside the rows, which keep their width.
        EXPECT_EQ(d->Model().innerWidth, 361);
        // The window grows by the scroll bar's room while the rows are still laid out for 361, so
        // the last row's box is 361 - 192 = 169 wide, just as without a bar.
        EXPECT_GT(d->width(), 361);
        EXPECT_EQ(Find<QLineEdit>(d, "txtTEXT_40")->width(), 361 - 192);
        Find<QPushButton>(d, "cmdCancel")->click();
    });
}

TEST_F(NodeDialogTest, ARefusalKeepsTheWindowOpenAndCancelKeepsTheNode) {
    // Gold exists but the node names Gone, so the list has nothing selected when the dialog opens.
    // That is what makes OK refuse, and the message names the parameter, Counter.
    GlobalVariables.push_back({InternSymbol(u"Gold"), {}});
    const ScriptNode node = NodeOf("Count", {QStringLiteral("Gone")}, "Kept");
    Message refusal;
    bool stayed = false;
    const bool accepted = Edit(node, [&](frmScriptNode* d) {
        refusal = PressTakingMessage(Find<QPushButton>(d, "cmdOK"));
        stayed = d->isVisible();
        // A valid pick is made before Cancel, so the unchanged node afterwards proves that changes
        // stay in the dialog until OK and do not reach CurrentNode as they are made.
        Choose(Find<QComboBox>(d, "lstLIST_1"), 0);
        Find<QPushButton>(d, "cmdCancel")->click();
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(refusal.title, QStringLiteral("Error"));
    EXPECT_EQ(refusal.icon, QMessageBox::Information);
    EXPECT_EQ(refusal.text, QStringLiteral("You must specify something for the Counter option."));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(CurrentNode.Arguments, node.Arguments);
    EXPECT_EQ(CurrentNode.SecondText, QStringLiteral("Kept"));

    // Escape and the close box cancel as well.
    EXPECT_FALSE(Edit(node, [](frmScriptNode* d) {
        Retype(Find<QLineEdit>(d, "txtComment"), QStringLiteral("x"));
        d->close();
    }));
    EXPECT_EQ(CurrentNode.SecondText, QStringLiteral("Kept"));
}

TEST_F(NodeDialogTest, UseValuePicksAReferenceForTheRowOrGivesItBackItsValue) {
    GlobalVariables.push_back({InternSymbol(u"Gold"), {}});
    struct Case {
        const char* name;
        // The picker is opened once for each entry, in order, within the same dialog. The second
        // case thus checks that (None) undoes the earlier choice of Gold.
        std::vector<const char*> picks;  // the picker's items, by text
        QString box;
        TextBoxMode mode;
        QString stored;
    };
    // (None) returns the row to a literal 0, while (Value) leaves it a reference holding an empty
    // quoted text, even though the parameter is a NUMBER.
    const std::vector<Case> cases{
        {"a variable", {"Gold"}, QStringLiteral("Gold"), TextBoxMode::Reference, QStringLiteral("Gold")},
        {"(None) after it", {"Gold", "(None)"}, QStringLiteral("0"), TextBoxMode::Literal, QStringLiteral("0")},
        {"(Value)", {"(Value)"}, QStringLiteral("\"\""), TextBoxMode::Reference, QStringLiteral("\"\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString required;
        const bool accepted = Edit(NodeOf("SetAmount", {QStringLiteral("5")}), [&](frmScriptNode* d) {
            for (const char* pick : c.picks) {
                // The handler is set up before the button is clicked, because the click runs the
                // picker modally and does not return until it closes.
                test::OnModal<frmScriptObject>([&required, pick](frmScriptObject* picker) {
                    required = picker->RequiredType;
                    // The wanted items may sit below the top level of the tree, so the search has
                    // to be recursive. An exact match keeps a longer name from being taken
                    // instead.
                    const auto found = picker->treeObjects->findItems(QLatin1String(pick),
                                                                      Qt::MatchExactly | Qt::MatchRecursive);
                    ASSERT_FALSE(found.isEmpty()) << pick;
                    picker->treeObjects->setCurrentItem(found[0]);
                    picker->cmdOK->click();
                });
                Find<QPushButton>(d, "buttonOBJECT_1")->click();
            }
            QLineEdit* box = Find<QLineEdit>(d, "txtTEXT_1");
            EXPECT_EQ(box->text(), c.box);
            EXPECT_EQ(d->Model().rows[1].textMode, c.mode);
            if (c.mode == TextBoxMode::Literal) {
                // The restored 0 is selected, so the next key the user types replaces it rather
                // than being added to it.
                EXPECT_EQ(box->selectedText(), QStringLiteral("0"));
            }
            Find<QPushButton>(d, "cmdOK")->click();
        });
        EXPECT_TRUE(accepted);
        EXPECT_EQ(required, QStringLiteral("NUMBER"));
        ASSERT_FALSE(CurrentNode.Arguments.empty());
        EXPECT_EQ(CurrentNode.Arguments[0], c.stored);
    }
}

TEST_F(NodeDialogTest, TheEditButtonAsksLocalOrGlobalBelowItselfForVariablesOnly) {
    // Logs which editor was called and in what order: -1 stands for the local one, and other
    // values are the kind passed to the global one, 0 for variables and 1 for switches.
    std::vector<int32_t> edits;
    InstalledVariableEditors.editLocal = [&edits] {
        edits.push_back(-1);
        return false;
    };
    InstalledVariableEditors.editGlobal = [&edits](int32_t kind) {
        edits.push_back(kind);
        return false;
    };
    struct Case {
        const char* command;
        const char* choice;  // the popup's item, or none
        std::vector<int32_t> edits;
    };
    // Count without a choice must show the popup and call neither editor. Flip has no popup at all
    // and goes straight to the global editor with kind 1.
    for (const Case& c : {Case{"Count", "Global", {0}}, Case{"Count", "Local", {-1}}, Case{"Count", nullptr, {}},
                          Case{"Flip", nullptr, {1}}}) {
        SCOPED_TRACE(std::string(c.command) + (c.choice ? c.choice : ""));
        edits.clear();
        QPoint below, menuAt;
        bool popped = false;
        Edit(NodeOf(c.command, {}), [&](frmScriptNode* d) {
            QPushButton* edit = Find<QPushButton>(d, "cmdEdit_1");
            ASSERT_TRUE(edit->isVisible());
            // The bottom left corner of the button in screen coordinates. It is worked out before
            // the click, to be compared with the place where the menu opens.
            below = edit->mapToGlobal(QPoint(0, edit->height()));
            if (std::string(c.command) == "Count") {
                OnPopup([&](QMenu* menu) {
                    popped = true;
                    menuAt = menu->pos();
                    PickFromMenu(menu, c.choice ? QLatin1String(c.choice) : QString());
                });
            }
            edit->click();
            Find<QPushButton>(d, "cmdCancel")->click();
        });
        EXPECT_EQ(edits, c.edits);
        if (std::string(c.command) == "Count") {
            EXPECT_TRUE(popped);
            EXPECT_EQ(menuAt, below);
        }
    }
}

TEST_F(NodeDialogTest, ATypedReferenceOfAnotherTypeRebuildsTheRowsKeepingTheCaret) {
    // Kept to show that the row received a new box. After the typing the old box has been
    // destroyed, so this pointer may be compared but no longer used.
    QLineEdit* first = nullptr;
    const bool accepted = Edit(NodeOf("Compare", {QStringLiteral("Lev"), QStringLiteral("="), QStringLiteral("\"x\"")}),
                               [&first](frmScriptNode* d) {
        first = Find<QLineEdit>(d, "txtTEXT_1");
        EXPECT_EQ(Find<QLineEdit>(d, "txtTEXT_3")->text(), QStringLiteral("x"));
        // A box holds the focus only in the active window.
        ASSERT_TRUE(ActivateWindow(d));
        first->setFocus();
        // "Lev" names nothing in the model. The added "el" completes Level, which returns a
        // NUMBER, so the third row changes type and the rows are built again in the middle of the
        // typing.
        TypeKeys(first, QStringLiteral("el"));
        QLineEdit* again = Find<QLineEdit>(d, "txtTEXT_1");
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, first) << "the rows were built again";
        EXPECT_EQ(again->text(), QStringLiteral("Level"));
        EXPECT_TRUE(again->hasFocus());
        // The caret belongs after the last typed character, and "Level" has five. If it were lost,
        // the user's next key would land elsewhere in the text.
        EXPECT_EQ(again->cursorPosition(), 5);
        EXPECT_EQ(d->findChildren<QLineEdit*>(QStringLiteral("txtTEXT_1")).size(), 1) << "the old box is gone";
        // The third row now takes a number, so 4 must be stored bare. Had it stayed a text row,
        // the result would be "4" with quotes.
        Retype(Find<QLineEdit>(d, "txtTEXT_3"), QStringLiteral("4"));
        Find<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(CurrentNode.Arguments,
              (std::vector<QString>{QStringLiteral("Level"), QStringLiteral("="), QStringLiteral("4")}));
}

// A command the object model does not know is the one stored text part
// one's rows cannot fail to read: its load fails the same way.
TEST_F(NodeDialogTest, AFailedLoadTellsSoAndOffersCancelOnly) {
    Message failure;
    bool okEnabled = true;
    // Must be in place before the editor is opened, because the message comes from loading the
    // node and not from a button press.
    TakeMessage(failure);
    CurrentNode = NodeOf("Vanished", {QStringLiteral("1")});
    test::OnModal<frmScriptNode>([&](frmScriptNode* d) {
        // The checks run later, from the dialog's own event loop. With d as the timer's context,
        // the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(50, d, [&okEnabled, d] {
            okEnabled = Find<QPushButton>(d, "cmdOK")->isEnabled();
            // Clicking a disabled button does nothing in Qt, so the window must still be there
            // afterwards and Cancel is what closes it.
            Find<QPushButton>(d, "cmdOK")->click();
            EXPECT_TRUE(d->isVisible());
            Find<QPushButton>(d, "cmdCancel")->click();
        });
    });
    EXPECT_FALSE(ShowNodeEditor(NodeEditorOpening::Node, nullptr));
    EXPECT_EQ(failure.title, QStringLiteral("Error"));
    EXPECT_EQ(failure.icon, QMessageBox::Critical);
    EXPECT_EQ(failure.text, QStringLiteral("Failed to read an argument correctly.  It may be in your best interest to "
                                           "remove the node altogether."));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(CurrentNode.Arguments, std::vector<QString>{QStringLiteral("1")});
}

TEST_F(NodeDialogTest, TheTriggerListsPortEditsArgumentsThatMayBeLeftOut) {
    // The trigger list reaches this dialog through a port that stays empty until InstallNodeEditor
    // fills it, so both states are checked.
    EXPECT_FALSE(InstalledTriggerEditors.editArguments);
    InstallNodeEditor(nullptr, nullptr);
    ASSERT_TRUE(InstalledTriggerEditors.editArguments);
    struct Case {
        const char* name;
        std::function<void(frmScriptNode*)> drive;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases{
        {"as they came", [](frmScriptNode* d) {
             // In this mode an empty string means the argument is left out. From {3, empty} the
             // first row opens ticked and the second unticked, with its box disabled.
             EXPECT_TRUE(Find<QCheckBox>(d, "chkParameter_1")->isChecked());
             EXPECT_FALSE(Find<QCheckBox>(d, "chkParameter_2")->isChecked());
             EXPECT_FALSE(Find<QLineEdit>(d, "txtTEXT_2")->isEnabled());
             EXPECT_FALSE(Find<QLabel>(d, "lblParameter_1")->isVisible()) << "no labels in this mode";
             EXPECT_FALSE(Find<QLineEdit>(d, "txtComment")->isVisible());
         }, {QStringLiteral("3"), QString()}},
        {"one unticked, the other ticked", [](frmScriptNode* d) {
             // Unticking discards the 3 and stores an empty string. Ticking the text row stores a
             // pair of quotes, an empty text that is given, which differs from an argument left
             // out.
             Find<QCheckBox>(d, "chkParameter_1")->click();
             Find<QCheckBox>(d, "chkParameter_2")->click();
             EXPECT_TRUE(Find<QLineEdit>(d, "txtTEXT_2")->isEnabled());
         }, {QString(), QStringLiteral("\"\"")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The port edits this vector in place, so each case starts from a fresh copy. After Cancel
        // the vector must be unchanged, which the last call checks.
        std::vector<QString> arguments{QStringLiteral("3"), QString()};
        test::OnModal<frmScriptNode>([&c](frmScriptNode* d) {
            c.drive(d);
            Find<QPushButton>(d, "cmdOK")->click();
        });
        EXPECT_TRUE(InstalledTriggerEditors.editArguments(QStringLiteral("Heard"), arguments, 1, nullptr));
        EXPECT_EQ(arguments, c.expected);
    }
    std::vector<QString> kept{QStringLiteral("3"), QString()};
    test::OnModal<frmScriptNode>([](frmScriptNode* d) { Find<QPushButton>(d, "cmdCancel")->click(); });
    EXPECT_FALSE(InstalledTriggerEditors.editArguments(QStringLiteral("Heard"), kept, 1, nullptr));
    EXPECT_EQ(kept, (std::vector<QString>{QStringLiteral("3"), QString()}));
}

TEST_F(NodeDialogTest, AClickOnThePreviewPicksTheLocation) {
    bool opened = false;
    LocationPick picked;
    const bool accepted = Edit(NodeOf("Place", {QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("0")}),
                               [&](frmScriptNode* d) {
        test::OnModal<FrmLocation>([&](FrmLocation* picker) {
            opened = true;
            // The extra parentheses are needed: the preprocessor would otherwise split the macro's
            // arguments at the commas inside the braces.
            EXPECT_EQ((std::array{picker->Pick().x, picker->Pick().y}), (std::array{16, 32}));
            Find<QPushButton>(picker, "buttonClear")->click();
            Find<QPushButton>(picker, "buttonOK")->click();
            // Read after OK, so that the third argument is compared with the height the picker
            // really returned and not with a fixed number.
            picked = picker->Pick();
        });
        test::SendMouse(Find<QWidget>(d, "picMap_1"), QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton,
                        Qt::LeftButton);
        // The row's box already shows the picked value when the picker closes, before the node
        // dialog's own OK has been pressed.
        EXPECT_EQ(Find<QLineEdit>(d, "txtTEXT_2")->text(), QStringLiteral("0"));
        Find<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(CurrentNode.Arguments, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("0"),
                                                           QString::number(picked.z)}));
}

// The live preview inside the dialog's loop, with the engine's loop idle.
class NodePreviewTest : public test::RecordedDrawing {
protected:
    // Sets up by hand what the preview needs: the object model, the loop and host ports, a map -1
    // with one field, and the media. The ports point at members of this fixture.
    void SetUp() override {
        test::RecordedDrawing::SetUp();
        ResetNodeDialogGroups();
        WorldGlobals::ResetAll();
        // ObjectModel is a global that owns its model, so the current one is moved aside here and
        // moved back in TearDown.
        savedModel_ = std::move(ObjectModel);
        ObjectModel = NodeModel();
        InstallPort(&EnginePorts::loop, static_cast<LoopPort*>(&loop_));
        InstallPort(&EnginePorts::host, static_cast<HostPort*>(&host_));
        Maps[-1].Fields.resize(1);
        UseNodeEditorMedia(&media_);
    }
    void TearDown() override {
        // The ports are cleared first because they point at loop_ and host_, which are destroyed
        // with the fixture after TearDown.
        PortGlobals::Reset();
        ObjectModel = std::move(savedModel_);
        ResetNodeDialogGroups();
        WorldGlobals::ResetAll();
        test::RecordedDrawing::TearDown();
    }

    test::IdleLoop loop_;
    test::EventLoopHost host_;
    EditorMedia media_;
    std::unique_ptr<colObjectModel> savedModel_;
};

TEST_F(NodePreviewTest, ALocationRowRunsThePreviewUntilCancelOrTheCloseBoxEndsIt) {
    // Differs from the preview's own 0.25, so the test can tell a restored zoom from one that was
    // left as the preview set it.
    ViewZoom = 1.5f;
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        CurrentNode = NodeOf("Place", {QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("0")});
        int32_t depth = 0;
        float zoom = 0;
        bool waited = false;
        test::OnModal<frmScriptNode>([&](frmScriptNode* d) {
            // The delay lets the preview loop start and tick before depth and zoom are sampled.
            // They are copied out here because both are back to their old values by the time
            // ShowNodeEditor returns.
            QTimer::singleShot(30, d, [&, d] {
                depth = PreviewDepth;
                zoom = ViewZoom;
                EXPECT_TRUE(d->Model().PreviewStarted) << "the preview's first tick ran";
                if (closeBox) d->close();
                else Find<QPushButton>(d, "cmdCancel")->click();
                // The window goes once the loop has ended, not before.
                waited = d->isVisible();
            });
        });
        EXPECT_FALSE(ShowNodeEditor(NodeEditorOpening::Node, nullptr));
        EXPECT_EQ(depth, 1);
        EXPECT_EQ(zoom, 0.25f);
        EXPECT_TRUE(waited);
        // The depth must fall back to 0 on either way out. The second pass would otherwise start
        // from the first one's leftover and read 2 instead of 1.
        EXPECT_EQ(PreviewDepth, 0);
        EXPECT_EQ(ViewZoom, 1.5f) << "the editor's view is back";
    }
}

TEST_F(NodePreviewTest, RowsBuiltAgainDuringThePreviewKeepItsView) {
    CurrentNode = NodeOf("Spot", {QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("Lev"), QString()});
    bool kept = false;
    test::OnModal<frmScriptNode>([&](frmScriptNode* d) {
        QTimer::singleShot(30, d, [&, d] {
            QWidget* view = Find<QWidget>(d, "picMap_1");
            const int32_t generation = d->Model().generation;
            TypeKeys(Find<QLineEdit>(d, "txtTEXT_3"), QStringLiteral("el"));
            EXPECT_GT(d->Model().generation, generation) << "the rows were built again";
            // Text boxes are replaced when rows are built again, but the map view must stay the
            // same widget, since the running preview is still using it.
            kept = Find<QWidget>(d, "picMap_1") == view;
            Find<QPushButton>(d, "cmdCancel")->click();
        });
    });
    EXPECT_FALSE(ShowNodeEditor(NodeEditorOpening::Node, nullptr));
    EXPECT_TRUE(kept);
    EXPECT_EQ(PreviewDepth, 0);
}

// The canvas's double-click opens the node; OK writes it into the script.
class CanvasNodeEditTest : public NodeDialogTest {
protected:
    // Builds a script with a single node and a visible canvas, then joins the canvas's EditNode
    // signal to EditCanvasNode, so a double-click runs the whole path from mouse to stored node.
    void SetUp() override {
        NodeDialogTest::SetUp();
        UndoRedoCount = 20;
        CurrentScript.HasClusterList = true;
        CurrentScript.NodeClusters.assign(1, NodeCluster{});
        ScriptNode say = NodeOf("SayText", {QStringLiteral("\"hi\"")});
        say.X = 200, say.Y = 100, say.Width = 100, say.Height = 40;
        CurrentScript.NodeClusters[0].Nodes = {say};
        ucScript::SetMainWindow(&main_);
        window_ = std::make_unique<QWidget>();
        // Adding the canvas to the layout makes window_ its parent and owner, so the raw pointer
        // is not deleted here and is dead once window_ is reset.
        canvas_ = new ucScript;
        canvas_->State().PaintEnabled = false;
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(canvas_);
        window_->resize(800, 600);
        window_->show();
        QObject::connect(canvas_, &ucScript::EditNode, canvas_, [this](int32_t node, bool, bool) {
            edited_ = EditCanvasNode(CurrentScript, canvas_->State().ClusterIndex, node, window_.get());
        });
    }
    // The window goes first, taking the canvas with it, so that no canvas is left when the base
    // fixture takes down the state it works on.
    void TearDown() override {
        window_.reset();
        NodeDialogTest::TearDown();
    }

    mdiMain main_;
    std::unique_ptr<QWidget> window_;
    ucScript* canvas_ = nullptr;
    bool edited_ = false;
};

TEST_F(CanvasNodeEditTest, ADoubleClickedNodeIsEditedAndWrittenBack) {
    // The script's origin lies at the middle of the canvas. With a canvas of 800 by 600, the node
    // at (200, 100) is hit at 400 + 200 = 600 and 300 + 100 = 400.
    const QPointF at(canvas_->width() / 2.0 + 200, canvas_->height() / 2.0 + 100);
    test::OnModal<frmScriptNode>([](frmScriptNode* d) {
        Retype(Find<QLineEdit>(d, "txtTEXT_1"), QStringLiteral("hello"));
        Find<QPushButton>(d, "cmdOK")->click();
    });
    test::SendMouse(canvas_, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    // The signal is handled directly, so this call returns after the dialog has closed, and
    // edited_ and the script can be read at once.
    test::SendMouse(canvas_, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(edited_);
    const ScriptNode& node = CurrentScript.NodeClusters[0].Nodes[0];
    EXPECT_EQ(node.Arguments, std::vector<QString>{QStringLiteral("\"hello\"")});
    // An ordinary command has one exit, and -1 is the value of an exit that leads nowhere yet.
    EXPECT_EQ(node.Outputs, std::vector<int32_t>{-1});
}

TEST_F(NodeDialogTest, ACustomEventTakesItsExitsFromItsGatesArgument) {
    clsObjectModelNode& event = ObjectModel->Add(QStringLiteral("SYSTEM.Custom.Roll"), QStringLiteral("Roll"),
                                                 ObjectModelStyle::Method, QStringLiteral("Sides GATES:2;2;25"), 1);
    // Index into CustomEvents, where this event's parameters are set just below. The typed event
    // further down uses 1 for the second entry.
    event.Custom = 0;
    // The event's own parameters say which argument gives its exits.
    CustomEvents.resize(2);
    CustomEvents[0].Parameters = {{QStringLiteral("Sides"), QStringLiteral("GATES:2;2;25")}};
    // Written in small letters on purpose of the check: the gates type has to be recognised
    // whatever its case, as the model's own string has it in capitals.
    CustomEvents[1].Parameters = {{QStringLiteral("Sides"), QStringLiteral("gates:many")}};
    CurrentScript.NodeClusters.assign(1, NodeCluster{});
    CurrentScript.NodeClusters[0].Nodes = {NodeOf("Custom.Roll", {QStringLiteral("3")})};
    // Two exits are stored, but the argument asks for 3. The existing link to 4 must survive and
    // one unlinked exit be added, giving {4, -1, -1}.
    CurrentScript.NodeClusters[0].Nodes[0].Outputs = {4, -1};
    // Part one has no slider rows: the stored text goes back as it came.
    test::OnModal<frmScriptNode>([](frmScriptNode* d) { Find<QPushButton>(d, "cmdOK")->click(); });
    EXPECT_TRUE(EditCanvasNode(CurrentScript, 0, 0, nullptr));
    EXPECT_EQ(CurrentScript.NodeClusters[0].Nodes[0].Outputs, (std::vector<int32_t>{4, -1, -1}));
    EXPECT_FALSE(EditCanvasNode(CurrentScript, 0, 5, nullptr)) << "no such node";

    // A count typed past what a gate row offers, or below one, is held to 1 .. 25.
    clsObjectModelNode& typed = ObjectModel->Add(QStringLiteral("SYSTEM.Custom.Typed"), QStringLiteral("Typed"),
                                                 ObjectModelStyle::Method, QStringLiteral("Sides GATES:many"), 1);
    typed.Custom = 1;
    // The limit applies to the exits alone: 40 gives 25 exits and 0 gives 1, while the argument
    // keeps the text as it was stored.
    for (const auto& [stored, exits] : {std::pair{"40", 25}, std::pair{"0", 1}}) {
        CurrentScript.NodeClusters[0].Nodes = {NodeOf("Custom.Typed", {QLatin1String(stored)})};
        test::OnModal<frmScriptNode>([](frmScriptNode* d) { Find<QPushButton>(d, "cmdOK")->click(); });
        ASSERT_TRUE(EditCanvasNode(CurrentScript, 0, 0, nullptr));
        EXPECT_EQ(CurrentScript.NodeClusters[0].Nodes[0].Arguments[0], QLatin1String(stored));
        EXPECT_EQ(CurrentScript.NodeClusters[0].Nodes[0].Outputs.size(), size_t(exits)) << stored;
    }
}

}  // namespace
}  // namespace tk
