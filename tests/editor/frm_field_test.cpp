// The field dialog over CurrentObject's field, opened as the map editor
// opens it: typed into and chosen from, then OK, Cancel, Esc or the close
// box compared with the interface's stored fields.

#include "editor/dialogs/windows/frm_field.h"

#include "object_dialog_test_support.h"
#include "preview_dialog_test_support.h"

#include "editor/dialogs/field_rules.h"
#include "editor/dialogs/windows/field_links_page.h"
#include "editor/map/edit_commands.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_loop.h"
#include "editor/map/undo_ring.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/hooks/ports.h"
#include "engine/model/resources.h"
#include "engine/world/globals.h"
#include "engine/world/view_clamp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

// The angle test compares sums with this value exactly, so it stays a float; a double would round
// differently.
constexpr float TwoPi = 6.2831855f;

// Gives each test an interface with three stored fields and a working copy of one of them in
// CurrentObject. The dialog edits the copy, so tests check CurrentObject for what it wrote and
// Stored for what reached the interface.
class FrmFieldTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // The maps, settings and edited object are globals, so they are cleared both before and
        // after a test.
        Reset();
        MapTool = object_kind::Field;
        // The slots have to exist before the edited map is taken by reference below.
        Maps.Resize(PreviewMapSlot);
        MapExtent = {800, 600, 0};
        GameMap& map = Maps[EditedMapSlot];
        map.IsInterface = 1;
        map.Fields.resize(3);
        const char* names[] = {"Title", "Health", "Mana"};
        for (size_t i = 0; i < map.Fields.size(); ++i) {
            InterfaceField& f = map.Fields[i];
            f.Name = QString::fromLatin1(names[i]);
            f.Title = f.Name + QStringLiteral(" Field");
            // Field i sits at X = 10 * i, so field 0 shows as "0, 20, 1" in the position box.
            f.X = float(10 * i), f.Y = 20, f.Z = 1;
            f.Value = Variant(QStringLiteral("Hello"));
            f.Width = 100, f.Height = 30;
            // Entry 0 is the active colour and entries 1 to 4 belong to the state tabs. All values
            // differ, so a test can tell which entry was copied: a 4 in Color1[0] came from entry
            // 3.
            f.Color1 = {1, 2, 3, 4, 5};
            f.Color2 = {11, 12, 13, 14, 15};
            f.ShadowColor = {21, 22, 23, 24, 25};
        }
        // The map panel opens dialogs through this hook, and the registration supplies the one for
        // fields. Both are needed before EditSelectedObject can reach the dialog.
        MapPanel.showObjectDialog = [](int32_t kind) { return ShowObjectDialog(kind, nullptr); };
        RegisterFieldDialog();
        Edit(0);
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        test::ResetObjectDialogGroups();
        SettingsGlobals::Reset();
        Maps.Resize(-1);
    }
    // The reference points into the map's field vector and holds only until that vector is
    // resized.
    static InterfaceField& Stored(size_t i) { return Maps[EditedMapSlot].Fields[i]; }
    // The dialog on stored field i, as a double click in the object list opens it.
    static void Edit(int32_t i) {
        EditedObjectIndex = i;
        PlacingNewObject = false;
        // This is a copy, so later changes to the stored field do not show in CurrentObject. Tests
        // that alter stored fields do it before calling Edit.
        CurrentObject.field = Stored(size_t(i));
    }
    // The dialog run by the registered opener, the action inside once the
    // representation layout has run.
    static bool Run(std::function<void(frmField*)> action) {
        // The action has to be registered first, because ShowObjectDialog does not return until
        // the dialog closes. The action must therefore close the dialog itself; the result is true
        // after OK and false after a cancel.
        test::OnModal<frmField>([action](frmField* form) {
            // The wait is bounded at 200 rounds of events. If the layout never finishes, the test
            // fails but the action still runs and can close the dialog.
            for (int i = 0; i < 200 && !form->LayoutDone(); ++i) QCoreApplication::processEvents();
            EXPECT_TRUE(form->LayoutDone());
            action(form);
        });
        return ShowObjectDialog(object_kind::Field, nullptr);
    }
    static void Answer(bool proceed) {
        // Arms the reply to a warning that has not appeared yet, so call it before the step that
        // raises the warning.
        test::OnModal<frmWarning>([proceed](frmWarning* w) { (proceed ? w->cmdOK : w->cmdCancel)->click(); });
    }
};

// A double click in the object list: the typed position goes back into the
// interface's field with an undo step; every way of cancelling leaves it.
TEST_F(FrmFieldTest, OpenerCopiesBackOnlyOnOk) {
    ObjectListIndex = 1;
    test::OnModal<frmField>([](frmField* form) {
        test::Type(form->txtboxPos, QStringLiteral("100, 2000, 3.6"));
        // Y is limited to the interface's height, 2000 becoming 600, and Z is rounded, 3.6
        // becoming 4.
        EXPECT_EQ(form->txtboxPos->text(), QStringLiteral("100, 600, 4"));
        form->buttonOK->click();
    });
    EditSelectedObject();
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(Stored(1).X, 100);
    EXPECT_EQ(Stored(1).Y, 600);
    EXPECT_EQ(Stored(1).Z, 4);
    EXPECT_TRUE(CanUndo());

    // The button, the key press and the close event reach the dialog by different routes, and each
    // has to discard the edits.
    const std::pair<const char*, std::function<void(frmField*)>> closers[] = {
        {"Cancel", [](frmField* form) { form->buttonCancel->click(); }},
        {"Esc",
         [](frmField* form) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(form, &key);
         }},
        {"close box", [](frmField* form) { form->close(); }},
    };
    test::FakeScriptEditor scripts;  // accepts every script it is given
    for (const auto& [what, close] : closers) {
        // Without this flag, an opener that never showed the dialog would pass the checks below,
        // since they all expect nothing to have changed.
        bool shown = false;
        test::OnModal<frmField>([close, &shown](frmField* form) {
            shown = true;
            form->links->buttonScript_Click();
            test::Type(form->txtboxPos, QStringLiteral("5, 6, 7"));
            form->txtboxTitle->setText(QStringLiteral("changed"));
            test::Choose(form->listRepresentation, 2);
            close(form);
        });
        ObjectListIndex = 1;
        EditSelectedObject();
        EXPECT_TRUE(shown) << what;
        EXPECT_FALSE(DialogAccepted) << what;
        EXPECT_EQ(Stored(1).X, 100) << what;
        EXPECT_EQ(Stored(1).Title, QStringLiteral("Health Field")) << what;
        EXPECT_EQ(Stored(1).Kind, 0) << what;
        EXPECT_TRUE(Stored(1).Scripts[FieldActivated].Text.isEmpty()) << what;
    }
    // One call for each way of closing proves that a script was really edited each time, so the
    // empty stored script above means it was discarded.
    EXPECT_EQ(scripts.calls.size(), 3u);
}

// OK first takes what the focused box holds, the links' boxes as the dialog's own.
TEST_F(FrmFieldTest, OkChecksTheFocusedBox) {
    struct Case {
        const char* what;
        std::function<QLineEdit*(frmField*)> box;
        const char* rewritten;
        std::function<int32_t()> stored;
    };
    // The typed 40000 is beyond both limits, so the width ends as 10240 and the columns as 32, in
    // the box as well as in the field.
    const Case cases[] = {
        {"width", [](frmField* form) { return form->txtboxWidth; }, "10240",
         [] { return CurrentObject.field.Width; }},
        {"columns", [](frmField* form) { return form->links->txtboxCollectionColumns; }, "32",
         [] { return CurrentObject.field.CollectionColumns; }},
    };
    for (const Case& c : cases) {
        Edit(0);
        QString shown;
        EXPECT_TRUE(Run([&c, &shown](frmField* form) {
            QLineEdit* typed = c.box(form);
            typed->setFocus();
            // setText does not emit editingFinished, and a click made from code does not move the
            // focus. The number is therefore still unchecked when OK starts, and only OK itself
            // can bring it into range.
            typed->setText(QStringLiteral("40000"));
            form->buttonOK->click();
            shown = typed->text();
        })) << c.what;
        EXPECT_EQ(shown, QString::fromLatin1(c.rewritten)) << c.what;
        EXPECT_EQ(c.stored(), QString::fromLatin1(c.rewritten).toInt()) << c.what;
    }
}

TEST_F(FrmFieldTest, FillsFromTheRecord) {
    InterfaceField& f = CurrentObject.field;
    // 0b10101 sets bits 0, 2 and 4, so the even edge boxes are ticked; clicking box 1 later adds
    // bit 1 and gives 0b10111. Associated 2 selects list item 3, because item 0 is "(None)" and
    // the three fields follow it.
    f.NonExistent = 1, f.Selectable = 1, f.EdgeFlags = 0b10101, f.Associated = 2;
    Run([](frmField* form) {
        EXPECT_EQ(form->txtboxName->text(), QStringLiteral("Title"));
        EXPECT_EQ(form->txtboxTitle->text(), QStringLiteral("Title Field"));
        EXPECT_EQ(form->txtboxPos->text(), QStringLiteral("0, 20, 1"));
        // The box shows the opposite of the stored flag: NonExistent 1 leaves it unticked, and
        // ticking it stores 0.
        EXPECT_FALSE(form->checkExistent->isChecked());
        EXPECT_TRUE(form->checkSelectable->isChecked());
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(form->checkEdge[i]->isChecked(), i % 2 == 0) << i;
        ASSERT_EQ(form->listFields->count(), 4);
        EXPECT_EQ(form->listFields->itemText(0), QStringLiteral("(None)"));
        EXPECT_EQ(form->listFields->currentIndex(), 3);
        EXPECT_EQ(form->listRepresentation->count(), 6);  // no camera view
        EXPECT_TRUE(form->checkPixelCursor->isHidden());
        EXPECT_EQ(form->tabsState->currentIndex(), 0);
        form->checkEdge[1]->click();
        form->checkExistent->click();
        form->buttonOK->click();
    });
    EXPECT_EQ(CurrentObject.field.EdgeFlags, 0b10111);
    EXPECT_EQ(CurrentObject.field.NonExistent, 0);
}

// Units then back to Text / Graphic writes each one's defaults; opening a
// graph keeps its own value and size.
TEST_F(FrmFieldTest, RepresentationDefaultsOnTheDesignersChange) {
    Run([](frmField* form) {
        test::Choose(form->listRepresentation, 1);
        // The reference follows CurrentObject while the dialog is open, so the checks see each
        // choice written at once, before OK.
        const InterfaceField& f = CurrentObject.field;
        EXPECT_TRUE(f.Value.isNumber());
        EXPECT_EQ(f.Value.asDouble(), 5);
        EXPECT_EQ(f.MaxValue.asDouble(), 10);
        EXPECT_EQ(f.Width, 8);
        EXPECT_EQ(f.Height, 8);
        EXPECT_EQ(f.PixelCursor, 1);
        EXPECT_EQ(form->picBehavior->currentIndex(), 1);
        test::Choose(form->listRepresentation, 0);
        EXPECT_EQ(f.Kind, 0);
        EXPECT_EQ(FieldValueText(f.Value), QStringLiteral("Field"));
        EXPECT_TRUE(f.Value.isText());
        EXPECT_EQ(FieldValueText(f.MaxValue), QString());
        // Going back to text resets the width to 0 but leaves the height of 8 that Units wrote.
        EXPECT_EQ(f.Width, 0);
        EXPECT_EQ(f.Height, 8);
        EXPECT_EQ(f.PixelCursor, 0);
        EXPECT_FALSE(form->txtboxMax->isEnabled());
        form->buttonCancel->click();
    });

    InterfaceField& graph = CurrentObject.field;
    // The kind is set in the record, not chosen in the list. Filling the list on opening must not
    // count as a choice, or the graph would lose its 3, 7 and 20 x 40 to defaults.
    graph.Kind = 2, graph.Value = Variant(3.0), graph.MaxValue = Variant(7.0), graph.Width = 20, graph.Height = 40;
    Run([](frmField* form) {
        EXPECT_TRUE(form->txtboxMax->isEnabled());
        EXPECT_TRUE(form->listOrientation->isEnabled());
        form->buttonOK->click();
    });
    EXPECT_EQ(graph.Value.asDouble(), 3);
    EXPECT_EQ(graph.MaxValue.asDouble(), 7);
    EXPECT_EQ(graph.Width, 20);
    EXPECT_EQ(graph.Height, 40);
}

TEST_F(FrmFieldTest, ValueAndSizeBoxes) {
    CurrentObject.field.Kind = 1;
    Run([](frmField* form) {
        InterfaceField& f = CurrentObject.field;
        // In a units field, text becomes a number only when all of it reads as one: "12abc" stays
        // text, while "12.5" is stored as 12.5.
        form->txtboxValue->setText(QStringLiteral("12abc"));
        EXPECT_TRUE(f.Value.isText());
        form->txtboxValue->setText(QStringLiteral("12.5"));
        EXPECT_EQ(f.Value.asDouble(), 12.5);
        struct Case {
            QLineEdit* box;
            const char* typed;
            const int32_t* field;
            int32_t stored;
            const char* shown;
        };
        // The rows run in order on one open dialog: "abc" expects 1024 because the row before it
        // left that height. Players are shown from 1 but stored from 0, so 7 is stored as 6;
        // typing 0 shows 1 and stores 0, and 100000000 is cut to 99999999 and stored as 99999998.
        const Case cases[] = {
            {form->txtboxWidth, "10240", &f.Width, 10240, "10240"},
            {form->txtboxWidth, "10241", &f.Width, 10240, "10240"},
            {form->txtboxHeight, "2000", &f.Height, 1024, "1024"},
            {form->txtboxHeight, "abc", &f.Height, 1024, "1024"},
            {form->txtboxLineSpacing, "-3", &f.LineSpacing, 0, "0"},
            {form->txtboxPlayer, "0", &f.Player, 0, "1"},
            {form->txtboxPlayer, "7", &f.Player, 6, "7"},
            {form->txtboxPlayer, "100000000", &f.Player, 99999998, "99999999"},
        };
        for (const Case& c : cases) {
            test::Type(c.box, QString::fromLatin1(c.typed));
            EXPECT_EQ(*c.field, c.stored) << c.typed;
            EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown)) << c.typed;
        }
        form->buttonCancel->click();
    });
    // The same "12.5" stays text here, because field 0 is of kind 0, Text / Graphic.
    Edit(0);
    Run([](frmField* form) {
        form->txtboxValue->setText(QStringLiteral("12.5"));
        EXPECT_TRUE(CurrentObject.field.Value.isText());
        form->buttonCancel->click();
    });
}

TEST_F(FrmFieldTest, AnglesKeepTheArcEndAndEffectsSizeStaticEffects) {
    CurrentObject.field.Kind = 2;
    Effects.resize(1);
    Effects[0].DisplayName = QStringLiteral("Spark");
    Effects[0].Width = 48, Effects[0].Height = 32;
    Run([](frmField* form) {
        InterfaceField& f = CurrentObject.field;
        // A whole turn is added to or taken from the end angle: 0.5 with a start of 1 is stored as
        // about 6.78, and 7 with a start of 0 as about 0.72. The start is set first because the
        // end is judged against it.
        const std::array<std::array<float, 3>, 3> cases{{{0, 0.1f, 0.1f + TwoPi}, {1, 0.5f, 0.5f + TwoPi},
                                                          {0, 7, 7 - TwoPi}}};
        for (const auto& [start, end, stored] : cases) {
            form->angleStart->setValue(start);
            form->angleEnd->setValue(end);
            EXPECT_EQ(f.EndAngle, stored) << start << " " << end;
        }
        test::Choose(form->listEffects, 1);
        // Item 0 is not an effect, so item 1 stands for effect 0.
        EXPECT_EQ(f.EffectIndex, 0);
        EXPECT_EQ(f.Width, 100);  // a graph keeps its size
        test::Choose(form->listRepresentation, 5);
        // Item 1 is already selected, so going through item 0 makes the next choice a real change,
        // which then copies the effect's 48 x 32.
        test::Choose(form->listEffects, 0);
        test::Choose(form->listEffects, 1);
        EXPECT_EQ(f.Width, 48);
        EXPECT_EQ(f.Height, 32);
        form->buttonCancel->click();
    });
}

// Whatever tab shows at OK, the active colours are the Normal ones.
TEST_F(FrmFieldTest, OkMakesTheNormalColoursActive) {
    Run([](frmField* form) {
        form->tabsState->setCurrentIndex(2);
        // Tab 2 shows state entry 3, one past the tab index, so the active colour takes its value
        // of 4.
        EXPECT_EQ(CurrentObject.field.Color1[0], 4);
        form->sliderOpacity2->setValue(0x40);
        // The slider has to write the state's entry and the active one together, or the two would
        // drift apart while the tab is showing. The opacity is the top byte of the colour.
        EXPECT_EQ(CurrentObject.field.Color2[3], CurrentObject.field.Color2[0]);
        EXPECT_EQ(uint32_t(CurrentObject.field.Color2[3]) >> 24, 0x40u);
        form->buttonOK->click();
    });
    const InterfaceField& f = CurrentObject.field;
    // Tab 2 had made entry 3 active, so these equalities hold only if OK switched back to entry 1.
    EXPECT_EQ(f.Color1[0], f.Color1[1]);
    EXPECT_EQ(f.Color2[0], f.Color2[1]);
    EXPECT_EQ(f.ShadowColor[0], f.ShadowColor[1]);
}

TEST_F(FrmFieldTest, VisualSettingTakesTheProjectStyle) {
    GameSettings.StyleColors[1] = 0x00123456;  // the border colour
    Run([](frmField* form) {
        test::Choose(form->listVisualSetting, int(FieldStyle::Border));
        const InterfaceField& f = CurrentObject.field;
        EXPECT_FALSE(form->picVisual->isEnabled());
        // A project style overwrites all five entries, the active one included. Returning to
        // Custom unlocks the controls but does not bring back the old colours, so entry 2 still
        // holds the border colour below.
        for (size_t s = 0; s < 5; ++s) EXPECT_EQ(f.Color1[s], 0x00123456) << s;
        test::Choose(form->listVisualSetting, int(FieldStyle::Custom));
        EXPECT_TRUE(form->picVisual->isEnabled());
        EXPECT_EQ(f.Color1[2], 0x00123456);
        form->buttonCancel->click();
    });
}

// Each warning: Cancel keeps the dialog open, Continue goes on.
TEST_F(FrmFieldTest, ColourWarningsOnOk) {
    struct Case {
        const char* warning;
        std::function<void(InterfaceField&)> make;
    };
    // Each case makes just the colours its warning compares equal: entries 2 and 3 of both colour
    // sets for a selectable field, and the two sets' entry 1 for a units field.
    const Case cases[] = {
        {SelectableColorsWarning,
         [](InterfaceField& f) {
             f.Selectable = 1;
             f.Color1[3] = f.Color1[2];
             f.Color2[3] = f.Color2[2];
         }},
        {UnitsColorsWarning,
         [](InterfaceField& f) {
             f.Kind = 1;
             f.Color2[1] = f.Color1[1];
         }},
    };
    for (const Case& c : cases) {
        Edit(0);
        // This must follow Edit, which overwrites the whole working copy.
        c.make(CurrentObject.field);
        const bool accepted = Run([&c](frmField* form) {
            QString shown;
            test::OnModal<frmWarning>([&shown](frmWarning* w) {
                shown = w->lblText->text();
                w->cmdCancel->click();
            });
            form->buttonOK->click();
            EXPECT_EQ(shown, QString::fromLatin1(c.warning));
            EXPECT_TRUE(form->isVisible());
            // The first OK was stopped by Cancel in the warning, so a fresh reply is armed before
            // OK is tried again.
            Answer(true);
            form->buttonOK->click();
        });
        EXPECT_TRUE(accepted) << c.warning;
    }
}

TEST_F(FrmFieldTest, AssociateCycleKeepsTheDialogOpen) {
    struct Case {
        const char* what;
        std::array<int32_t, 3> stored;
        int associateItem;  // list item: field + 1
        bool cycle;
    };
    // The edited field is always field 0. In the first case item 2 picks field 1, which points
    // back: 0, 1, 0. In the third the chain runs 0, 1, 2, 1 and never returns to 0, so the check
    // has to stop on it and still accept. In the last, index 9 lies past the three fields and
    // simply ends the chain.
    const Case cases[] = {
        {"B points back", {-1, 0, -1}, 2, true},
        {"itself", {-1, -1, -1}, 1, true},
        {"a loop the field is not on", {-1, 2, 1}, 2, false},
        {"a stored index past the list", {-1, 9, -1}, 2, false},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < 3; ++i) Stored(i).Associated = c.stored[i];
        Edit(0);
        QString shown;
        const bool accepted = Run([&](frmField* form) {
            test::Choose(form->listFields, c.associateItem);
            // The message box is modal and blocks the click on OK, so its handler is set up
            // beforehand and only where a box is expected.
            if (c.cycle) test::NoteMessageBox(shown);
            form->buttonOK->click();
            // Without a cycle, OK has already closed the dialog; with one it is still open and
            // needs Cancel for Run to return.
            if (!c.cycle) return;
            EXPECT_TRUE(form->isVisible());
            form->buttonCancel->click();
        });
        EXPECT_EQ(accepted, !c.cycle) << c.what;
        EXPECT_EQ(shown, c.cycle ? QString::fromLatin1(AssociationErrorMessage) : QString()) << c.what;
    }
    // A new field is never checked.
    Stored(1).Associated = 0;
    // Field 1 now points to field 0 and the new field to field 1. With index -1, the new field has
    // no place in the list for a chain to come back to.
    EditedObjectIndex = -1;
    CurrentObject.field.Name = QStringLiteral("Fresh");
    CurrentObject.field.Associated = 1;
    EXPECT_TRUE(Run([](frmField* form) { form->buttonOK->click(); }));
}

// Stored data this dialog would not write opens without being rewritten.
TEST_F(FrmFieldTest, StoredDataOutsideTheDialogsRangesOpensAndStays) {
    InterfaceField& f = CurrentObject.field;
    f.Associated = 9;
    f.X = 900, f.Y = -4;  // outside the 800 x 600 interface
    f.StartAngle = 0, f.EndAngle = 0;
    EXPECT_TRUE(Run([](frmField* form) {
        // No list item matches index 9, so nothing is selected, and OK must not take that empty
        // selection for "(None)".
        EXPECT_EQ(form->listFields->currentIndex(), -1);
        EXPECT_EQ(form->txtboxPos->text(), QStringLiteral("900, -4, 1"));
        form->buttonOK->click();
    }));
    // OK writes back only what was edited; passing the untouched boxes through the range checks
    // would pull the position inside the interface.
    EXPECT_EQ(f.Associated, 9);
    EXPECT_EQ(f.X, 900);
    EXPECT_EQ(f.Y, -4);
    EXPECT_EQ(f.EndAngle, 0);
}

TEST_F(FrmFieldTest, ScriptingIdAsksOnceAndSpringsBackWhenDeclined) {
    Run([](frmField* form) {
        // The warning comes up inside setText, so the reply is armed first. Declining puts the old
        // ID back in the box and in the field.
        Answer(false);
        form->txtboxName->setText(QStringLiteral("Other"));
        EXPECT_EQ(form->txtboxName->text(), QStringLiteral("Title"));
        EXPECT_EQ(CurrentObject.field.Name, QStringLiteral("Title"));
        Answer(true);
        form->txtboxName->setText(QStringLiteral("Other"));
        EXPECT_EQ(CurrentObject.field.Name, QStringLiteral("Other"));
        // The earlier consent covers the rest of this dialog's life, so a further change must
        // bring up no modal window.
        test::ModalGuard guard;
        form->txtboxName->setText(QStringLiteral("Another"));
        EXPECT_EQ(guard.Shown(), 0);
        EXPECT_EQ(CurrentObject.field.Name, QStringLiteral("Another"));
        // Once agreed, the ID follows the display name.
        form->txtboxTitle->setText(QStringLiteral("Shown"));
        form->buttonOK->click();
    });
    EXPECT_EQ(CurrentObject.field.Name, QStringLiteral("Shown"));
    EXPECT_EQ(CurrentObject.field.Title, QStringLiteral("Shown"));

    // A new field whose ID may be edited freely follows its display name.
    EditedObjectIndex = -1;
    // With no stored index and the placing flag set, the name can change without the warning that
    // an existing field gets.
    PlacingNewObject = true;
    Run([](frmField* form) {
        test::ModalGuard guard;
        form->txtboxTitle->setText(QStringLiteral("Stamina"));
        EXPECT_EQ(guard.Shown(), 0);
        EXPECT_EQ(form->txtboxName->text(), QStringLiteral("Stamina"));
        form->buttonOK->click();
    });
    EXPECT_EQ(CurrentObject.field.Name, QStringLiteral("Stamina"));
}

// A camera view opens with its own list item and survives OK unchanged.
TEST_F(FrmFieldTest, CameraViewSurvivesOk) {
    InterfaceField& f = CurrentObject.field;
    f.Kind = uint8_t(FieldKind::CameraView);
    f.Value = Variant(QStringLiteral("5"));
    f.Width = 320, f.Height = 240, f.Player = 2, f.StartAngle = 0, f.EndAngle = 0, f.PixelCursor = 1;
    // The copy is taken before the dialog opens and is given the Normal colours, so any other
    // difference after OK is damage done by the dialog.
    InterfaceField before = f;
    ShowStateColors(before, 1);  // what OK does to every field
    EXPECT_TRUE(Run([](frmField* form) {
        // The seventh item exists only when the opened field is a camera view; other fields get
        // six.
        EXPECT_EQ(form->listRepresentation->count(), 7);
        EXPECT_EQ(form->listRepresentation->currentIndex(), 6);
        // The stored player 2 is shown as 3, and OK must not write the shown number back.
        EXPECT_EQ(form->txtboxPlayer->text(), QStringLiteral("3"));
        EXPECT_FALSE(form->txtboxValue->isEnabled());
        form->buttonOK->click();
    }));
    EXPECT_EQ(f.Kind, before.Kind);
    // "5" reads as a number, yet it has to remain text for this kind.
    EXPECT_TRUE(f.Value.isText());
    EXPECT_EQ(f.Value.asText(), QStringLiteral("5"));
    EXPECT_EQ(f.Width, before.Width);
    EXPECT_EQ(f.Height, before.Height);
    EXPECT_EQ(f.Player, before.Player);
    EXPECT_EQ(f.EndAngle, before.EndAngle);
    EXPECT_EQ(f.PixelCursor, before.PixelCursor);
    EXPECT_EQ(f.Color1, before.Color1);
    EXPECT_EQ(f.ShadowColor, before.ShadowColor);
}

// Runs the dialog with the live preview under it. No fields are stored here; the tests work on
// CurrentObject alone.
class FrmFieldPreviewTest : public test::PreviewDialogTest {
protected:
    void SetUp() override {
        PreviewDialogTest::SetUp();
        MapTool = object_kind::Field;
        Maps.Resize(PreviewMapSlot);
        MapExtent = {800, 600, 0};
        CurrentObject.field.Name = QStringLiteral("Gauge");
        CurrentObject.field.Width = 100;
        // A warning raised by OK would be a second modal window with no reply armed, and the
        // dialog would stay open behind it.
        CurrentObject.field.Color2 = {1, 1, 1, 1, 1};  // no warning about a units field's colours
    }
};

// The live preview runs under the dialog with its own camera; the
// representation changed meanwhile takes its defaults, and OK ends it.
TEST_F(FrmFieldPreviewTest, ThePreviewRunsUntilOk) {
    // The ports have to be in place before start() sets the preview going.
    InstallPreviewPorts();
    EditorMedia media;
    bool checked = false;
    test::OnModal<frmField>([&checked](frmField* form) {
        // The short delay lets the preview run for a while first, so the checks happen in the
        // middle of it and not before its first step.
        QTimer::singleShot(20, form, [form, &checked] {
            checked = true;
            EXPECT_TRUE(form->LayoutDone());
            // The origin of -64, -64 belongs to the preview's camera. The extra parentheses keep
            // the macro from splitting its arguments at the commas inside the braces.
            EXPECT_EQ((std::array{ViewOrigin.x, ViewOrigin.y}), (std::array{-64.0f, -64.0f}));
            test::Choose(form->listRepresentation, int(FieldKind::Units));
            EXPECT_EQ(CurrentObject.field.Width, 8);
            form->buttonOK->click();
        });
    });
    // The dialog is built directly so that it gets the media object, which is declared earlier and
    // so outlives it. start() comes before exec(), which blocks until OK.
    frmField form(&media);
    form.start();
    form.exec();
    // Shows that the delayed checks really ran before the dialog closed.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(CurrentObject.field.Kind, uint8_t(FieldKind::Units));
}

}  // namespace
}  // namespace tk
