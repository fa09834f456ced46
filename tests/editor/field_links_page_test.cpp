// The field dialog's links page on its own parent: the value bindings and
// their pickers, the collection boxes, the interface actions through the
// action menu, "After Triggers" and the event scripts.

#include "editor/dialogs/windows/field_links_page.h"

#include "editor_test_support.h"

#include "editor/map/map_object_engine.h"
#include "editor/script/object_model.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/script_editor/windows/frm_script_object.h"
#include "editor/script_editor/windows/script_text_view.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/tessark_program.h"
#include "editor/shell/translate_form.h"
#include "engine/load/globals.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tk {
namespace {

// The ids differ in byte 0 alone, and the fixed byte 7 keeps an id from being all zero even for
// tag 0.
UniqueId IdOf(uint8_t tag) {
    UniqueId id;
    id.bytes[0] = tag;
    id.bytes[7] = 0x5A;
    return id;
}

// Takes the kind first and the index second. The kinds in use are 1 for Hide, 2 for Show and 3 for
// Activate. The name "stored" tells an untouched action from one the page has made, which carries
// the entry's file name.
FieldAction Action(int32_t kind, int32_t index) {
    FieldAction action;
    action.ActionKind = kind;
    action.InterfaceIndex = index;
    action.InterfaceName = QStringLiteral("stored");
    return action;
}

// A compiled script with a graph, as a binding read from a file may be.
EventScript Compiled(const QString& text) {
    // Two statements and a graph of three nodes give the script content that a needless rewrite
    // would lose, which the tests then see in the counts.
    EventScript script;
    script.Text = text;
    script.IsCompiled = true;
    script.Statements.resize(2);
    NodeCluster graph;
    graph.Nodes.resize(3);
    script.NodeClusters.push_back(graph);
    script.HasClusterList = true;
    return script;
}

// Keeps the edited field in the global CurrentObject and opens the page on it. The tests work the
// page's widgets and then read CurrentObject.field, so a test that needs other stored values must
// set them before Open, where Fill shows them.
class FieldLinksPageTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        // Interfaces A to E; C is the one being edited.
        for (char name = 'A'; name <= 'E'; ++name) {
            // The place in InterfaceEntries is the index that actions use: A is 0, B is 1 and E is
            // 4.
            MapEntry entry;
            entry.Id = IdOf(uint8_t(name));
            entry.FileName = QStringLiteral("file%1").arg(QChar(name));
            entry.DisplayName = QStringLiteral("Interface %1").arg(QChar(name));
            InterfaceEntries.push_back(entry);
        }
        Maps.Resize(EditedMapSlot);
        // The edited interface is recognised by its id, which is that of entry C, and so heads the
        // list as "This (Interface C)".
        Maps[EditedMapSlot].Id = IdOf('C');
        InterfaceField& field = CurrentObject.field;
        field.Scripts[FieldRetrieveValue] = Compiled(QStringLiteral("Return(E)"));
        field.Scripts[FieldRetrieveEffect] = Compiled(QStringLiteral("Return(Game.Effect)"));
        field.CollectionColumns = 3, field.CollectionOffsetX = 20, field.CollectionOffsetY = 40;
        field.InterfacesAfterTriggers = 1;
        // Hide B, activate D.
        field.Actions = {Action(1, 1), Action(3, 3)};
    }
    // The page goes before the parent it was built on, and the globals are reset only when no
    // widget is left that could use them.
    void TearDown() override {
        page_.reset();
        parent_.reset();
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        TessarkGlobals::Reset();
        GameDataGlobals::ResetAll();
        LoadGlobals::Reset();
        ObjectModel.reset();
    }

    // Replaces parent_ before page_, so a test that opens the page a second time must reset page_
    // first, or the old page would outlive its parent.
    FieldLinksPage& Open() {
        parent_ = std::make_unique<QWidget>();
        page_ = std::make_unique<FieldLinksPage>(parent_.get(), loading_, [this] { ++valueHandlerRuns_; });
        // Filling the boxes changes their text just as typing does. The flag is up while Fill
        // runs, so those changes are not stored as edits.
        loading_ = true;
        page_->Fill();
        loading_ = false;
        return *page_;
    }

    // The menu answers with the choice (nothing for a dismissed menu) and
    // notes which item was checked.
    void AnswerMenu(std::optional<int32_t> choice) {
        // Stands in for showing the menu, which would wait for a user. An item is found by its
        // ControlIndexProperty, which equals the action kind, and checkedItem_ stays -1 if no item
        // is checked.
        page_->SetActionMenuRun([this, choice](QMenu* menu) {
            ++menuShown_;
            checkedItem_ = -1;
            for (QAction* item : menu->actions())
                if (item->isChecked()) checkedItem_ = item->property(ControlIndexProperty).toInt();
            if (!choice) return;
            for (QAction* item : menu->actions())
                if (item->property(ControlIndexProperty).toInt() == *choice) item->trigger();
        });
    }

    // Clicks the row of the interface, the menu answering with the choice.
    void ClickRow(int32_t interfaceIndex, std::optional<int32_t> choice) {
        AnswerMenu(choice);
        // Rows are found by their stored key, "_" and the index, because their order changes with
        // the actions. Selecting a row is not a click, so the handler is called directly
        // afterwards. If no row matches, the old selection stays.
        QTreeWidget* list = page_->listInterfaces;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->data(0, Qt::UserRole) == QStringLiteral("_%1").arg(interfaceIndex))
                list->setCurrentItem(list->topLevelItem(row));
        page_->listInterfaces_Click();
    }

    std::vector<std::array<QString, 2>> Rows() const {
        std::vector<std::array<QString, 2>> rows;
        for (int row = 0; row < page_->listInterfaces->topLevelItemCount(); ++row)
            rows.push_back({page_->listInterfaces->topLevelItem(row)->text(0),
                            page_->listInterfaces->topLevelItem(row)->text(1)});
        return rows;
    }

    // The pairs are (index, kind), the reverse of the arguments of Action: {3, 2} means that
    // interface 3, D, is shown.
    std::vector<std::pair<int32_t, int32_t>> Actions() const {
        std::vector<std::pair<int32_t, int32_t>> kinds;
        for (const FieldAction& action : CurrentObject.field.Actions)
            kinds.emplace_back(action.InterfaceIndex, action.ActionKind);
        return kinds;
    }

    bool loading_ = false;
    int valueHandlerRuns_ = 0;
    int menuShown_ = 0;
    int32_t checkedItem_ = -1;
    std::unique_ptr<QWidget> parent_;
    std::unique_ptr<FieldLinksPage> page_;
};

TEST_F(FieldLinksPageTest, OpeningShowsTheStoredLinksAndRewritesNothing) {
    // "Ret)" ends in a bracket but has only four characters, fewer than "Return(" alone, so
    // cutting by fixed lengths without checking the start would go wrong.
    CurrentObject.field.Scripts[FieldRetrieveWidth] = Compiled(QStringLiteral("Ret)"));
    CurrentObject.field.Scripts[FieldRetrieveHeight] = Compiled(QStringLiteral("x"));
    const InterfaceField before = CurrentObject.field;
    FieldLinksPage& page = Open();
    EXPECT_EQ(page.txtboxUseValue[0]->text(), "E");
    EXPECT_EQ(page.txtboxUseValue[8]->text(), "Game.Effect");
    // Texts not of the "Return(...)" form are shown as stored.
    EXPECT_EQ(page.txtboxUseValue[6]->text(), "Ret)");
    EXPECT_EQ(page.txtboxUseValue[7]->text(), "x");
    for (size_t box : {1u, 2u, 5u, 10u}) EXPECT_TRUE(page.txtboxUseValue[box]->text().isEmpty()) << box;
    // Box 5 is the collection binding and sits with the other collection boxes, while its
    // neighbour is on the scrolled panel.
    EXPECT_EQ(page.txtboxUseValue[5]->parentWidget(), page.frameCollection);
    EXPECT_EQ(page.txtboxUseValue[4]->parentWidget(), page.picRetrieves);
    EXPECT_EQ(page.txtboxCollectionColumns->text(), "3");
    EXPECT_EQ(page.txtboxCollectionOffsetX->text(), "20");
    EXPECT_EQ(page.txtboxCollectionOffsetY->text(), "40");
    EXPECT_TRUE(page.checkInterfacesAfterTriggers->isChecked());
    EXPECT_EQ(page.listEvents->currentRow(), 0);
    EXPECT_EQ(page.listEvents->item(0)->text(), "Activated");
    EXPECT_EQ(page.listEvents->item(2)->text(), "Lost Highlight");
    const InterfaceField& field = CurrentObject.field;
    for (size_t slot = 0; slot < field.Scripts.size(); ++slot) {
        EXPECT_EQ(field.Scripts[slot].Text, before.Scripts[slot].Text) << slot;
        // The compiled scripts were set up with two statements. Storing a box while the page fills
        // would replace such a script and leave none.
        EXPECT_EQ(field.Scripts[slot].Statements.size(), before.Scripts[slot].Statements.size()) << slot;
    }
    EXPECT_EQ(valueHandlerRuns_, 0);
}

TEST_F(FieldLinksPageTest, EditingABindingStoresAFreshTextScript) {
    FieldLinksPage& page = Open();
    // The rows build on each other: valueRuns is the total so far, not the runs of one row. Only
    // box 8 raises it, so the last row still expects 1.
    const struct {
        size_t box;
        const char* typed;
        const char* stored;
        int valueRuns;
    } cases[] = {
        {0, "E2", "Return(E2)", 0},
        {0, "E", "Return(E)", 0},  // typing and deleting a character
        {8, "", "", 1},            // cleared: no binding, the value handler runs
        {3, "Game.Ready", "Return(Game.Ready)", 1},
    };
    for (const auto& c : cases) {
        page.txtboxUseValue[c.box]->setText(QString::fromLatin1(c.typed));
        // Boxes and slots run in parallel, box i belonging to slot FieldBindingFirstSlot + i.
        const EventScript& slot = CurrentObject.field.Scripts[FieldBindingFirstSlot + c.box];
        EXPECT_EQ(slot.Text, QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_TRUE(slot.NeedsCompile) << c.typed;
        EXPECT_FALSE(slot.IsCompiled) << c.typed;
        // The old statements and nodes belong to the old text, so they must go with it. One
        // cluster shown as text remains, for a cleared box too.
        EXPECT_TRUE(slot.Statements.empty()) << c.typed;
        ASSERT_EQ(slot.NodeClusters.size(), 1u) << c.typed;
        EXPECT_TRUE(slot.NodeClusters[0].ShownAsText) << c.typed;
        EXPECT_TRUE(slot.NodeClusters[0].Nodes.empty()) << c.typed;
        EXPECT_EQ(valueHandlerRuns_, c.valueRuns) << c.typed;
    }
    // Reopened, the boxes show the expressions again.
    page_.reset();
    FieldLinksPage& reopened = Open();
    EXPECT_EQ(reopened.txtboxUseValue[0]->text(), "E");
    EXPECT_EQ(reopened.txtboxUseValue[3]->text(), "Game.Ready");
    EXPECT_TRUE(reopened.txtboxUseValue[8]->text().isEmpty());
}

TEST_F(FieldLinksPageTest, ABoxThatDoesNotParseTurnsRed) {
    // The check parses "Return(" + text + ")": the model needs Return.
    ObjectModel = std::make_unique<colObjectModel>();
    // A model with one object and one function is enough here. Return has to exist because the
    // box's text is checked as its argument.
    ObjectModel->Add(QStringLiteral("SYSTEM"), QStringLiteral("SYSTEM"), ObjectModelStyle::Object, QString(), 0);
    ObjectModel->Add(QStringLiteral("SYSTEM.Return"), QStringLiteral("Return"), ObjectModelStyle::Function,
                     QStringLiteral("Value VARIANT"), 1);
    FieldLinksPage& page = Open();
    QLineEdit* box = page.txtboxUseValue[2];
    // The operand after the plus is absent, so the expression cannot be parsed.
    box->setText(QStringLiteral("a +"));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 255, 255));
    box->setText(QStringLiteral("1 + 2"));
    EXPECT_NE(box->palette().color(QPalette::Base), QColor(255, 0, 0));
    // An empty box means no binding and is not an error, so it must not turn red.
    box->clear();
    EXPECT_NE(box->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(FieldLinksPageTest, ThePickerReplacesTheBoxOnlyWhenAccepted) {
    FieldLinksPage& page = Open();
    // Cancel comes first, while the box is still empty. A value taken over in spite of it would
    // show before the accepted round.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        QString required;
        QWidget* owner = nullptr;
        // Registered before the click, because the click opens the dialog and returns only when it
        // is closed. What the checks need is copied out while the picker is open.
        test::OnModal<frmScriptObject>([&](frmScriptObject* picker) {
            required = picker->RequiredType;
            owner = picker->parentWidget();
            if (!accept) {
                picker->cmdCancel->click();
                return;
            }
            picker->PickedValue = QStringLiteral("Game.Collection");
            DialogAccepted = true;
            picker->accept();
        });
        page.buttonValue[5]->click();
        EXPECT_EQ(required, "VARIANT:COLLECTION");
        EXPECT_EQ(owner, parent_.get());
        const QString expected = accept ? QStringLiteral("Game.Collection") : QString();
        // An accepted value goes into the box like typed text, which is why the slot below holds
        // it wrapped in "Return(...)".
        EXPECT_EQ(page.txtboxUseValue[5]->text(), expected);
        EXPECT_EQ(CurrentObject.field.Scripts[FieldSpawnCollection].Text,
                  accept ? QStringLiteral("Return(Game.Collection)") : QString());
    }
}

TEST_F(FieldLinksPageTest, TheCollectionBoxesAreClampedOnLeaving) {
    FieldLinksPage& page = Open();
    // The rows run in order on one field. Columns are held within 1 to 32 and offsets within 0 to
    // 1024. "abc" is no number and keeps the 32 stored by the row above it.
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* shown;
        int32_t* stored;
        int32_t expected;
    } cases[] = {
        {page.txtboxCollectionColumns, "0", "1", &CurrentObject.field.CollectionColumns, 1},
        {page.txtboxCollectionColumns, "40", "32", &CurrentObject.field.CollectionColumns, 32},
        {page.txtboxCollectionColumns, "abc", "32", &CurrentObject.field.CollectionColumns, 32},
        {page.txtboxCollectionColumns, " 7 ", "7", &CurrentObject.field.CollectionColumns, 7},
        {page.txtboxCollectionOffsetX, "-5", "0", &CurrentObject.field.CollectionOffsetX, 0},
        {page.txtboxCollectionOffsetX, "1025", "1024", &CurrentObject.field.CollectionOffsetX, 1024},
        {page.txtboxCollectionOffsetY, "-5", "0", &CurrentObject.field.CollectionOffsetY, 0},
        {page.txtboxCollectionOffsetY, "", "0", &CurrentObject.field.CollectionOffsetY, 0},
    };
    for (const auto& c : cases) {
        const int32_t before = *c.stored;
        c.box->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(*c.stored, before) << c.typed << ": typing alone stores nothing";
        // Sent by hand, since setText does not emit it. It stands for leaving the box, and only
        // then is the value clamped, stored and written back.
        Q_EMIT c.box->editingFinished();
        EXPECT_EQ(*c.stored, c.expected) << c.typed;
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // OK's check of the focused box.
    page.txtboxCollectionColumns->setText(QStringLiteral("99"));
    // The result tells whether the widget was one of the collection boxes. The check stores as
    // well, turning 99 into 32, so a value still being typed is not lost on OK.
    EXPECT_TRUE(page.ValidateFocusedBox(page.txtboxCollectionColumns));
    EXPECT_EQ(CurrentObject.field.CollectionColumns, 32);
    EXPECT_FALSE(page.ValidateFocusedBox(page.txtboxUseValue[0]));
    EXPECT_FALSE(page.ValidateFocusedBox(nullptr));
}

TEST_F(FieldLinksPageTest, TheInterfaceListShowsThisInterfaceThenTheActionsThenTheRest) {
    // An action of unknown kind and one naming no entry do not fail the filling.
    CurrentObject.field.Actions.push_back(Action(9, 4));
    // There are five entries, so index 17 adds no row, and kind 9 leaves the action column of E
    // empty.
    CurrentObject.field.Actions.push_back(Action(2, 17));
    Open();
    const std::vector<std::array<QString, 2>> expected = {
        {"This (Interface C)", ""}, {"Interface B", "Hide"}, {"Interface D", "Activate"},
        {"Interface E", ""},        {"Interface A", ""},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(page_->listInterfaces->headerItem()->text(0), "Interface");
    EXPECT_EQ(page_->listInterfaces->headerItem()->text(1), "Action");
}

TEST_F(FieldLinksPageTest, MenuChoicesEditTheActions) {
    Open();
    // B (Hide) shows the menu with "Hide" checked; a dismissed menu changes nothing.
    ClickRow(1, std::nullopt);
    EXPECT_EQ(menuShown_, 1);
    // Item 1 is Hide, the kind that B already has.
    EXPECT_EQ(checkedItem_, 1);
    EXPECT_EQ(Actions(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, 3}}));
    // The current kind again changes nothing either.
    ClickRow(1, 1);
    EXPECT_EQ(Actions(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, 3}}));
    // The kind alone would look the same if the action had been replaced. The name shows that it
    // was left alone, as a new one would say "fileB".
    EXPECT_EQ(CurrentObject.field.Actions[0].InterfaceName, "stored");

    // Activate on A: D's Activate becomes Show; A is appended.
    ClickRow(0, 3);
    EXPECT_EQ(checkedItem_, 0) << "no action: No Change is checked";
    // One interface at most is to be activated, so giving Activate to A turns D's kind 3 into 2.
    // The existing actions keep their places and the new one goes to the end.
    EXPECT_EQ(Actions(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, 2}, {0, 3}}));
    EXPECT_EQ(CurrentObject.field.Actions[2].InterfaceName, "fileA");
    std::vector<std::array<QString, 2>> expected = {
        {"This (Interface C)", ""}, {"Interface B", "Hide"}, {"Interface D", "Show"},
        {"Interface A", "Activate"}, {"Interface E", ""},
    };
    EXPECT_EQ(Rows(), expected);

    // No Change on each: the rest move up, the last leaves the list empty.
    for (int32_t index : {3, 1, 0}) ClickRow(index, 0);
    // Choosing No Change removes the action instead of storing kind 0. The order 3, 1, 0 takes one
    // from the middle first, then the first, then the last one left.
    EXPECT_TRUE(CurrentObject.field.Actions.empty());
    // The size is cast before 1 is subtracted, since an unsigned 0 - 1 would wrap to a huge number
    // instead of -1.
    EXPECT_EQ(int32_t(CurrentObject.field.Actions.size()) - 1, -1);
    for (const auto& row : Rows()) EXPECT_TRUE(row[1].isEmpty()) << row[0].toStdString();

    // Without a selected row nothing is shown.
    page_->listInterfaces->setCurrentItem(nullptr);
    const int shown = menuShown_;
    page_->listInterfaces_Click();
    EXPECT_EQ(menuShown_, shown);
}

TEST_F(FieldLinksPageTest, AfterTriggersFollowsItsBox) {
    FieldLinksPage& page = Open();
    // SetUp stored 1, so the box starts checked and the first click clears it.
    page.checkInterfacesAfterTriggers->click();
    EXPECT_EQ(CurrentObject.field.InterfacesAfterTriggers, 0);
    page.checkInterfacesAfterTriggers->click();
    EXPECT_EQ(CurrentObject.field.InterfacesAfterTriggers, 1);
}

TEST_F(FieldLinksPageTest, AnEventScriptIsCopiedBackOnlyWhenSaved) {
    CurrentObject.field.Scripts[FieldGotHighlight].Text = QStringLiteral("Wait 1\r\n");
    FieldLinksPage& page = Open();
    // The selected row decides which script is opened: row 1 is FieldGotHighlight, and the editor
    // receives the same 1 as its event index.
    page.listEvents->setCurrentRow(1);
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        // Starting at -1 makes the comparison below fail if the editor never opened.
        std::array<int32_t, 2> opened{-1, -1};
        QWidget* owner = nullptr;
        test::OnModal<frmScript>([&](frmScript* editor) {
            opened = {editor->ScriptEditorKind, editor->ScriptEventIndex};
            owner = editor->parentWidget();
            // Typed in both rounds, so the cancelled one shows that the editor works on a copy.
            // The text has no line end; saving adds the "\r\n" expected below.
            editor->txtboxScript->setPlainText(QStringLiteral("Wait 2"));
            if (save)
                editor->Save();
            else
                editor->buttonCancel_Click();
        });
        page.buttonScript->click();
        EXPECT_EQ(opened, (std::array<int32_t, 2>{ScriptKindField, 1}));
        EXPECT_EQ(owner, parent_.get());
        EXPECT_EQ(CurrentObject.field.Scripts[FieldGotHighlight].Text,
                  save ? QStringLiteral("Wait 2\r\n") : QStringLiteral("Wait 1\r\n"));
    }
    // Row 0 was selected when the page opened, so a page that ignored the new selection would have
    // written here.
    EXPECT_TRUE(CurrentObject.field.Scripts[FieldActivated].Text.isEmpty());
}

TEST_F(FieldLinksPageTest, TheRepresentationEnablesBindingsAndTheCollectionFrame) {
    FieldLinksPage& page = Open();
    // One page goes through all values in turn, so each call must switch off what the one before
    // switched on. Box 8, for instance, is off at 0, on from 1 to 5 and off again at 6.
    for (int32_t r = 0; r <= 6; ++r) {
        SCOPED_TRACE(r);
        page.ApplyRepresentation(r);
        EXPECT_EQ(page.labelUseValue[0]->text(), r == 0 ? "Retrieve Text:" : "Retrieve Value:");
        EXPECT_EQ(page.txtboxUseValue[0]->isEnabled(), r != 4 && r != 5 && r != 6);
        EXPECT_EQ(page.buttonValue[0]->isEnabled(), r != 4 && r != 5 && r != 6);
        EXPECT_EQ(page.txtboxUseValue[1]->isEnabled(), r >= 1 && r <= 3);
        EXPECT_EQ(page.labelUseValue[1]->isEnabled(), r >= 1 && r <= 3);
        EXPECT_EQ(page.txtboxUseValue[8]->isEnabled(), r >= 1 && r <= 5);
        EXPECT_EQ(page.txtboxCollectionColumns->isEnabled(), r == 0);
        EXPECT_EQ(page.txtboxUseValue[5]->isEnabled(), r == 0);
        EXPECT_TRUE(page.txtboxUseValue[2]->isEnabled());
    }
}

TEST_F(FieldLinksPageTest, TheBindingPanelScrollsInItsHolder) {
    FieldLinksPage& page = Open();
    QScrollBar* scroll = page.scrollRetrieves;
    // The range is the part of the panel that does not fit: a panel of 500 in a holder of 300
    // would scroll by 200.
    EXPECT_EQ(scroll->maximum(), page.picRetrieves->height() - page.picHoldRetrieves->height());
    // With a maximum of 0 the checks below would pass without any scrolling.
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->pageStep(), page.picHoldRetrieves->height());
    scroll->setValue(scroll->maximum());
    // The panel is moved up inside the holder by the scroll value, hence the minus sign.
    EXPECT_EQ(page.picRetrieves->y(), -scroll->maximum());
    scroll->setValue(0);
    EXPECT_EQ(page.picRetrieves->y(), 0);
}

}  // namespace
}  // namespace tk
