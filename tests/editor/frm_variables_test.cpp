// The variables dialog driven offscreen through its openers: rows, typing,
// the count button, closing, and the program's installed openers.

#include "editor/script_editor/windows/frm_variables.h"

#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_editor_globals.h"
#include "editor/map/map_properties.h"
#include "editor/map/windows/frm_map.h"
#include "editor/project/editor_state.h"
#include "editor/project/default_records.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/node_editor_model.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/script_editor/windows/node_editing.h"
#include "editor_test_support.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "widget_driving.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

namespace tk::test {
namespace {

// Fills the engine's and editor's global variable lists, opens the variables dialog on them and
// checks both the widgets shown and what the lists hold afterwards. Opening the dialog blocks, so
// each test first hands OnModal a handler that inspects, edits and closes the dialog, and only
// then calls the opener. Expectations inside the handler look at the live dialog, and those after
// the opener look at the data written back. The opener's return value tells whether the list was
// changed. The fixture resets the shared globals around each test, because dialog and tests meet
// only through them.
int32_t Sym(const char* name) { return InternSymbol(QString::fromLatin1(name)); }
QString Name(int32_t symbol) { return KnownSymbolName(symbol); }

// The count button answered with the number of rows (and OK on the
// decrease question).
void AnswerCount(frmVariables* dialog, const char* rows) {
    // The handler has to be queued before the click below, since the click runs the input box
    // modally and comes back only once that box is closed.
    OnModal<QInputDialog>([rows](QInputDialog* box) {
        box->setTextValue(QString::fromLatin1(rows));
        // The question appears after the count is accepted, so its handler is queued before
        // accept(). It is queued for "0" only, which means a smaller count other than zero would
        // need its own answer here.
        if (std::string(rows) == "0") OnModal<QMessageBox>([](QMessageBox* ask) { ask->button(QMessageBox::Ok)->click(); });
        box->accept();
    });
    dialog->buttonMax->click();
}

// Counts visible boxes instead of taking the vector's size, because a box can outlive its row:
// with no rows left the dialog still keeps one hidden box. isVisible() also needs the window
// itself to be shown, so call this only while the dialog is open.
int VisibleRows(const std::vector<QLineEdit*>& names) {
    int shown = 0;
    for (QLineEdit* box : names) shown += box->isVisible() ? 1 : 0;
    return shown;
}

class VariablesWindowTest : public TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        // Moving the pointer out leaves ObjectModel null during the test. TearDown moves the saved
        // model back, which destroys whatever model a test installed in between.
        saved_ = std::move(ObjectModel);
    }
    void TearDown() override {
        ObjectModel = std::move(saved_);
        Reset();
        TemporaryHome::TearDown();
    }
    // Runs before and after each test, so nothing one test puts in these process-wide groups, nor
    // a map dialog opener it sets, reaches the next.
    static void Reset() {
        ScriptEditorGlobals::ResetAll();
        MapEditorGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
        GameDataGlobals::Reset();
        EditorStateGlobals::Reset();
        MapPropertiesGlobals::Reset();
        TriggerEditorGlobals::Reset();
        SetMapDialogOpeners({});
    }

private:
    std::unique_ptr<colObjectModel> saved_;
};

TEST_F(VariablesWindowTest, GlobalVariablesAreShownEditedAndTheNameBeingTypedIsKeptOnClose) {
    ScriptVariable gold, name;
    gold.Symbol = Sym("gold");
    // Stored as a number on purpose: the value typed over it comes back as text, so 5 becomes
    // Variant("75") and not the integer 75.
    gold.Value = Variant(int32_t(5));
    name.Symbol = Sym("who");
    name.Value = Variant("Ann");
    GlobalVariables = {gold, name};
    OnModal<frmVariables>([](frmVariables* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Global Variables"));
        EXPECT_EQ(d->buttonMax->text(), QStringLiteral("Change Amount of Global Variables"));
        EXPECT_TRUE(d->txtInfo[1]->isVisible());
        EXPECT_FALSE(d->txtInfo[2]->isVisible());
        ASSERT_EQ(VisibleRows(d->txtboxName), 2);
        EXPECT_EQ(d->txtboxName[0]->text(), QStringLiteral("gold"));
        EXPECT_EQ(d->txtboxValue[0]->text(), QStringLiteral("5"));
        EXPECT_EQ(d->txtboxValue[1]->text(), QStringLiteral("Ann"));
        // Rows are 20 pixels apart, so the second one starts at 20.
        EXPECT_EQ(d->txtboxValue[1]->y(), 20);
        EXPECT_FALSE(d->checkDefault[0]->isVisible());
        EXPECT_FALSE(d->checkStatic[0]->isVisible());
        EXPECT_FALSE(d->Model.Changed);
        Retype(d->txtboxValue[0], QStringLiteral("75"));
        // Qt gives a box real keyboard focus only in an active window. The name must still be
        // under edit when the dialog closes, or the test would not cover committing it on close.
        ASSERT_TRUE(ActivateWindow(d));
        d->txtboxName[1]->setFocus();
        // Not a valid name as typed. The leading digit and the space each turn into an underscore,
        // so "9 lives" is stored as "__lives".
        Retype(d->txtboxName[1], QStringLiteral("9 lives"));
        d->close();
    });
    EXPECT_TRUE(EditGlobalVariables(0, nullptr));
    ASSERT_EQ(GlobalVariables.size(), 2u);
    EXPECT_EQ(GlobalVariables[0].Value, Variant("75"));
    EXPECT_EQ(Name(GlobalVariables[1].Symbol), QStringLiteral("__lives"));
    // Renaming a row leaves its value alone.
    EXPECT_EQ(GlobalVariables[1].Value, Variant("Ann"));
}

TEST_F(VariablesWindowTest, CollectionsAndTablesClosedUnchangedKeepEveryItemAndCell) {
    Collections = {Collection{Sym("bag"), {Variant("apple"), Variant("pear")}}};
    Table grid;
    grid.Symbol = Sym("grid");
    // The arguments are the highest indexes, not counts, so the cell at (0, 1, 0) set below
    // exists.
    grid.Resize(0, 1, 0);
    grid.Cell(0, 1, 0) = Variant(int32_t(3));
    Tables = {grid};
    // Kinds 2 and 3 open the collections and the tables. Both show names without a value column,
    // so their contents cannot be seen or edited here and have to survive the close untouched.
    for (int32_t kind : {2, 3}) {
        OnModal<frmVariables>([](frmVariables* d) {
            EXPECT_EQ(VisibleRows(d->txtboxName), 1);
            EXPECT_FALSE(d->txtInfo[1]->isVisible());
            EXPECT_FALSE(d->txtboxValue[0]->isVisible());
            d->close();
        });
        // False means nothing changed. The checks after the loop make sure that the close did not
        // rebuild the entries from their names alone, which would lose the items and cells.
        EXPECT_FALSE(EditGlobalVariables(kind, nullptr)) << kind;
    }
    ASSERT_EQ(Collections.size(), 1u);
    EXPECT_EQ(Collections[0].Elements, (std::vector<Variant>{Variant("apple"), Variant("pear")}));
    ASSERT_EQ(Tables.size(), 1u);
    EXPECT_EQ(Tables[0].Cell(0, 1, 0), Variant(int32_t(3)));
}

TEST_F(VariablesWindowTest, TheCountButtonAddsEmptyRowsAndShrinksToNone) {
    // A switch stores -1 for on and 0 for off, so this one starts with its box checked.
    Switches = {Switch{Sym("door"), -1}};
    OnModal<frmVariables>([](frmVariables* d) {
        EXPECT_TRUE(d->checkDefault[0]->isVisible());
        EXPECT_TRUE(d->checkDefault[0]->isChecked());
        EXPECT_EQ(d->checkDefault[0]->text(), QStringLiteral("ON"));
        AnswerCount(d, "3");
        ASSERT_EQ(VisibleRows(d->txtboxName), 3);
        EXPECT_TRUE(d->txtboxName[2]->text().isEmpty());
        EXPECT_FALSE(d->checkDefault[2]->isChecked());
        // Third row, at 2 * 20 pixels.
        EXPECT_EQ(d->checkDefault[2]->y(), 40);
        // Changing the count is enough to mark the model as changed, before any new row is edited.
        EXPECT_TRUE(d->Model.Changed);
        d->checkDefault[2]->click();
        d->close();
    });
    EXPECT_TRUE(EditGlobalVariables(1, nullptr));
    ASSERT_EQ(Switches.size(), 3u);
    EXPECT_EQ(Switches[0].Value, -1);
    EXPECT_EQ(Switches[1].Value, 0);
    // The added rows start as 0. Only the third was clicked, so the list ends as -1, 0, -1.
    EXPECT_EQ(Switches[2].Value, -1);

    OnModal<frmVariables>([](frmVariables* d) {
        AnswerCount(d, "0");
        // One box stays in the vector even for an empty list, but hidden, so the vector's size
        // must not be read as the number of rows.
        EXPECT_EQ(d->txtboxName.size(), 1u);
        EXPECT_FALSE(d->txtboxName[0]->isVisible());
        EXPECT_FALSE(d->checkDefault[0]->isVisible());
        EXPECT_FALSE(d->scrollWindow->isEnabled());
        d->close();
    });
    EXPECT_TRUE(EditGlobalVariables(1, nullptr));
    EXPECT_TRUE(Switches.empty());
}

TEST_F(VariablesWindowTest, ManyRowsScrollTheList) {
    // Eighteen rows of 20 pixels make a list 360 pixels high, and the scroll figures below follow
    // from that.
    for (int i = 0; i < 18; ++i) GlobalVariables.push_back(ScriptVariable{Sym("v"), Variant(int32_t(i)), false});
    OnModal<frmVariables>([](frmVariables* d) {
        d->resize(d->width(), 344);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->scrollWindow->isEnabled());
        // At a window height of 344 the list area is 300 pixels high, which leaves 360 - 300 = 60
        // pixels to scroll. A page is the whole visible area.
        EXPECT_EQ(d->scrollWindow->maximum(), 60);
        EXPECT_EQ(d->scrollWindow->pageStep(), 300);
        d->scrollWindow->setValue(40);
        // Scrolling moves the panel that holds the rows up by the bar's value.
        EXPECT_EQ(d->picVars->y(), -40);
        // The 60 extra pixels make the area 360 high, so every row fits. The bar is then disabled
        // and the panel has to return to 0, or the first rows would stay out of sight.
        d->resize(d->width(), 404);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d->scrollWindow->isEnabled());
        EXPECT_EQ(d->picVars->y(), 0);
        d->close();
    });
    // Scrolling and resizing do not count as changes.
    EXPECT_FALSE(EditGlobalVariables(0, nullptr));
}

TEST_F(VariablesWindowTest, TheInstalledOpenersReachTheDialogFromTheNodeEditorAndTheMapDialog) {
    // Fills InstalledVariableEditors, through which the local and global lists are opened below.
    InstallNodeEditor(nullptr, nullptr);
    ASSERT_TRUE(InstalledVariableEditors.editLocal);
    ASSERT_TRUE(InstalledVariableEditors.editGlobal);

    // The script's locals: the persistent column, the compiler's "_" hidden.
    ScriptVariable temporary, count;
    temporary.Symbol = Sym("_G1");
    count.Symbol = Sym("count");
    // The hidden variable is put first to show what closing does with it: the edited rows are
    // written first and the hidden ones follow, so {_G1, count} becomes {count, _G1}. Dropping it
    // would take away a variable the compiled script uses.
    CurrentScript.LocalVariables = {temporary, count};
    OnModal<frmVariables>([](frmVariables* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Local Variables"));
        EXPECT_TRUE(d->txtInfo[2]->isVisible());
        ASSERT_EQ(VisibleRows(d->txtboxName), 1);
        EXPECT_EQ(d->txtboxName[0]->text(), QStringLiteral("count"));
        EXPECT_TRUE(d->checkStatic[0]->isVisible());
        d->checkStatic[0]->click();
        d->close();
    });
    EXPECT_TRUE(InstalledVariableEditors.editLocal());
    ASSERT_EQ(CurrentScript.LocalVariables.size(), 2u);
    EXPECT_EQ(Name(CurrentScript.LocalVariables[0].Symbol), QStringLiteral("count"));
    EXPECT_TRUE(CurrentScript.LocalVariables[0].IsStatic);
    EXPECT_EQ(Name(CurrentScript.LocalVariables[1].Symbol), QStringLiteral("_G1"));

    OnModal<frmVariables>([](frmVariables* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Tables"));
        d->close();
    });
    EXPECT_FALSE(InstalledVariableEditors.editGlobal(3));

    // The map dialog's button with the opener the program sets.
    MapDialogOpeners openers;
    // The opener gets the caller's list by reference, so edits land in that list directly, and the
    // result of the call is not needed.
    openers.editVariables = [](std::vector<ObjectVariable>& list, const QString& title, QWidget* owner) {
        EditObjectVariables(list, title, owner);
    };
    SetMapDialogOpeners(openers);
    ObjectVariable weather;
    weather.Symbol = Sym("weather");
    weather.Value = Variant("rain");
    CurrentMap.Variables = {weather};
    PanelKind = 2;
    frmMap map;
    map.start();
    ASSERT_TRUE(map.buttonVariables->isEnabled());
    OnModal<frmVariables>([](frmVariables* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Map Variables"));
        EXPECT_EQ(d->txtboxValue[0]->text(), QStringLiteral("rain"));
        Retype(d->txtboxValue[0], QStringLiteral("sun"));
        d->close();
    });
    // The click returns after the variables dialog has closed. CurrentMap already holds "sun" at
    // that point, although the map dialog itself was never confirmed.
    map.buttonVariables->click();
    ASSERT_EQ(CurrentMap.Variables.size(), 1u);
    EXPECT_EQ(CurrentMap.Variables[0].Value, Variant("sun"));
}

}  // namespace
}  // namespace tk::test
