// The actor templates panel: the tree under the root, adding at the top and
// as a child, the parent list, the check boxes' rules, the actor dialog's
// template modes, the names, removing with renumbered files and an orphan,
// a loop of parents read from files, Save writing the same bytes back, a
// failed write, and the icon's graphic actions.

#include "editor/shell/frm_mini_actor_templates.h"

#include "editor/dialogs/windows/frm_char.h"
#include "editor/map/map_object_engine.h"
#include "editor/project/default_records.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/warning_dialog.h"
#include "editor_core/actor_template_chain.h"
#include "editor_resources/scripted_action_windows.h"
#include "engine/base/settings.h"
#include "engine/formats/actor_template_file.h"
#include "engine/model/resources.h"
#include "settings_page_test_support.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Gives empty bytes for a file that can't be opened as well as for an empty one, so callers check
// for emptiness before reading a record from the result.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Captures by value because the function returns before the box opens; a reference to its
// parameters would dangle by then. The string behind text belongs to the caller and has to live
// until the click has returned.
void AnswerDelete(QMessageBox::StandardButton answer, QString* text = nullptr) {
    test::OnModal<QMessageBox>([=](QMessageBox* box) {
        if (text) *text = box->windowTitle() + QStringLiteral(": ") + box->text();
        box->button(answer)->click();
    });
}

// Runs the panel against a temporary project folder, with its menus and questions scripted and its
// callbacks reduced to counters. Templates have to be set up before Panel(), which builds the tree
// from the globals.
class ActorTemplatesPanel : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        // Has to run before MakeTemplates, which passes on DefaultActorTemplate.
        BuildDefaultRecords();
        ASSERT_TRUE(folder_.isValid());
        GameFolder = folder_.path();
    }

    // Templates "T0".. with the given parents, each its own identifier.
    static void MakeTemplates(const std::vector<int32_t>& parents) {
        // Entry k is the index of template k's parent, -1 for none. {-1, 0, 1, -1} gives T0 with
        // child T1 and grandchild T2, and T3 on its own.
        test::MakeTemplateChain(parents, DefaultActorTemplate);
    }

    // The panel owns the scripted windows, so the pointer handed out through windows is valid only
    // as long as the returned panel.
    std::unique_ptr<frmMiniActorTemplates> Panel(test::ScriptedActionWindows** windows = nullptr) {
        frmMiniActorTemplates::Services services;
        auto owned = std::make_unique<test::ScriptedActionWindows>();
        // Taken before the move below, after which owned is empty.
        if (windows) *windows = owned.get();
        services.windows = std::move(owned);
        services.clearObjectClipboard = [this] { ++clipboardClears_; };
        services.rebuildTemplateIcons = [this] { ++iconRebuilds_; };
        // Lent, not owned: the icon list belongs to the fixture, which outlives a panel held by a
        // test body.
        services.icons = &icons_;
        return std::make_unique<frmMiniActorTemplates>(std::move(services));
    }

    // Tree nodes are keyed "_" plus the template's index, so a key names another template after a
    // removal has renumbered them.
    static void Show(frmMiniActorTemplates& panel, int32_t index) {
        panel.ShowNode(panel.Node(QStringLiteral("_%1").arg(index)));
    }
    // The node's parent's key, "" for a top-level node.
    static QString ParentKey(frmMiniActorTemplates& panel, int32_t index) {
        // An index without a node also gives "". A template without a parent gives "root", since
        // it hangs under the root node.
        QTreeWidgetItem* node = panel.Node(QStringLiteral("_%1").arg(index));
        return node && node->parent() ? node->parent()->data(0, Qt::UserRole).toString() : QString();
    }
    static QStringList ParentTexts(const frmMiniActorTemplates& panel) {
        QStringList texts;
        for (int k = 0; k < panel.listParents->count(); ++k) texts.push_back(panel.listParents->itemText(k));
        return texts;
    }
    // Files are named by index, not by template ID, so removing a template shifts the file names
    // of those after it.
    QString FilePath(int32_t n) const { return QDir(folder_.path()).filePath(QStringLiteral("%1.qat").arg(n)); }
    // The content "old" lets a test tell a rewritten file from one that Save left alone.
    void Touch(const QString& name) const {
        QFile file(QDir(folder_.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }

    QTemporaryDir folder_;
    ImageList icons_;
    int clipboardClears_ = 0;
    int iconRebuilds_ = 0;
};

TEST_F(ActorTemplatesPanel, AProjectWithoutTemplatesShowsOnlyTheRoot) {
    auto panel = Panel();
    ASSERT_EQ(panel->listItems->topLevelItemCount(), 1);
    QTreeWidgetItem* root = panel->listItems->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Actor Templates"));
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(panel->listItems->currentItem(), root);
    // -1 means that no template is shown, as when the root is selected.
    EXPECT_EQ(panel->CurrentTemplate(), -1);
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    EXPECT_FALSE(panel->buttonExport->isEnabled());
    EXPECT_TRUE(panel->buttonAdd->isEnabled());
    // isHidden() reads the widget's own flag. isVisible() would be false throughout, because the
    // panel itself is never shown.
    EXPECT_TRUE(panel->Frame3->isHidden());
    EXPECT_FALSE(panel->Dirty());
}

TEST_F(ActorTemplatesPanel, AddingAtTheRootAndUnderATemplate) {
    auto panel = Panel();
    // The root is the current node here, so the new template gets no parent.
    panel->buttonAdd->click();
    ASSERT_EQ(ActorTemplates.size(), 1u);
    EXPECT_EQ(panel->CurrentTemplate(), 0);
    EXPECT_EQ(ParentKey(*panel, 0), QStringLiteral("root"));
    EXPECT_EQ(panel->txtboxTitle->text(), QStringLiteral("Template"));
    EXPECT_TRUE(panel->checkPlaceable->isChecked());
    EXPECT_FALSE(panel->checkChangeable->isChecked());
    // The default actor can be edited separately only when placed actors may be changed, and a new
    // template starts with that off.
    EXPECT_TRUE(panel->buttonActorChar->isHidden());
    EXPECT_FALSE(panel->Frame3->isHidden());
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(ActorTemplates[0].Changed);
    EXPECT_EQ(iconRebuilds_, 1);
    // Per template the bodies' flags and the default records' lists grow.
    EXPECT_EQ(DefaultZone.TemplatePasses.size(), 1u);

    // A value the child must not end up with: if adding copied the parent's default actor, the
    // loop below would find 2 instead of -3.
    ActorTemplates[0].DefaultActor.SpritePartIndex.fill(2);
    // The first template is now the current node, so the same button adds a child under it.
    panel->buttonAdd->click();
    ASSERT_EQ(ActorTemplates.size(), 2u);
    EXPECT_EQ(panel->CurrentTemplate(), 1);
    EXPECT_EQ(ParentKey(*panel, 1), QStringLiteral("_0"));
    EXPECT_EQ(panel->listParents->currentText(), QStringLiteral("Template"));
    EXPECT_EQ(panel->listParents->currentData().toInt(), 0);
    // The link to the parent is kept as the parent's Id in the base actor, not as an index, so it
    // survives renumbering.
    EXPECT_EQ(ActorTemplates[1].BaseActor.TemplateId, ActorTemplates[0].Id);
    for (int32_t part : ActorTemplates[1].DefaultActor.SpritePartIndex) EXPECT_EQ(part, -3);
    EXPECT_TRUE(ActorTemplates[1].Changed);
}

TEST_F(ActorTemplatesPanel, ChoosingAParentMovesTheNodeAndNeverOffersADescendant) {
    MakeTemplates({-1, 0, 1, -1});
    // Icons are looked up by the template's index in the key, so only T1 gets one. It is added
    // before the panel builds its nodes.
    icons_.Add(QStringLiteral("actortemplate_1"), QImage(16, 16, QImage::Format_RGB32));
    auto panel = Panel();
    EXPECT_EQ(ParentKey(*panel, 2), QStringLiteral("_1"));
    EXPECT_FALSE(panel->Node(QStringLiteral("_1"))->icon(0).isNull());
    EXPECT_TRUE(panel->Node(QStringLiteral("_2"))->icon(0).isNull());
    // A node chosen in the tree (mouse or keys) is shown.
    panel->listItems->setCurrentItem(panel->Node(QStringLiteral("_0")));
    EXPECT_EQ(panel->CurrentTemplate(), 0);
    EXPECT_EQ(panel->txtboxTitle->text(), QStringLiteral("T0"));
    // T1 and T2 hang below T0, so offering either, or T0 itself, would allow a loop; only "(None)"
    // and T3 are left.
    EXPECT_EQ(ParentTexts(*panel), (QStringList{QStringLiteral("(None)"), QStringLiteral("T3")}));
    Show(*panel, 2);
    EXPECT_EQ(ParentTexts(*panel), (QStringList{QStringLiteral("(None)"), QStringLiteral("T0"), QStringLiteral("T1"),
                                                QStringLiteral("T3")}));
    EXPECT_EQ(panel->listParents->currentText(), QStringLiteral("T1"));
    // Entry 3 is T3 in the list checked above; activated is sent by hand because setting the index
    // does not emit it.
    panel->listParents->setCurrentIndex(3);
    emit panel->listParents->activated(3);
    // Index and Id must both follow the choice: Parent() gives the index, and BaseActor.TemplateId
    // holds the Id that links them.
    EXPECT_EQ(ActorTemplates[2].Parent(), 3);
    EXPECT_EQ(ActorTemplates[2].BaseActor.TemplateId, ActorTemplates[3].Id);
    EXPECT_EQ(ParentKey(*panel, 2), QStringLiteral("_3"));
    EXPECT_EQ(panel->CurrentTemplate(), 2);
    // The node is looked up again after the move, and it has to be the current one still, or the
    // next edit would go to another template.
    EXPECT_EQ(panel->listItems->currentItem(), panel->Node(QStringLiteral("_2")));
    EXPECT_TRUE(ActorTemplates[2].Changed);
    EXPECT_TRUE(panel->Dirty());
    panel->listParents->setCurrentIndex(0);
    emit panel->listParents->activated(0);
    EXPECT_EQ(ActorTemplates[2].Parent(), -1);
    EXPECT_EQ(ParentKey(*panel, 2), QStringLiteral("root"));
}

TEST_F(ActorTemplatesPanel, TheCheckBoxesFollowTheirRules) {
    MakeTemplates({-1});
    // Starts with changes allowed, so that the test can see both dependent controls being hidden.
    ActorTemplates[0].Changeable = 1;
    auto panel = Panel();
    Show(*panel, 0);
    const auto shown = [&](QWidget* widget) { return !widget->isHidden(); };
    EXPECT_TRUE(shown(panel->checkChangeable));
    EXPECT_TRUE(shown(panel->buttonActorChar));
    // Loading the flags into the check boxes must not count as an edit.
    EXPECT_FALSE(panel->Dirty());

    // Unchecking "Can be placed" unchecks and hides both others.
    panel->checkPlaceable->click();
    EXPECT_EQ(ActorTemplates[0].Placeable, 0);
    // The flag itself is cleared, not just its box hidden; otherwise a template that can't be
    // placed would keep a setting the user no longer sees.
    EXPECT_EQ(ActorTemplates[0].Changeable, 0);
    EXPECT_EQ(ActorTemplates[0].Variant, 0);
    EXPECT_FALSE(shown(panel->checkChangeable));
    EXPECT_FALSE(shown(panel->checkVariant));
    EXPECT_FALSE(shown(panel->buttonActorChar));
    EXPECT_TRUE(panel->Dirty());
    // Checking it again shows them, still unchecked.
    panel->checkPlaceable->click();
    EXPECT_EQ(ActorTemplates[0].Placeable, 1);
    EXPECT_TRUE(shown(panel->checkChangeable));
    EXPECT_TRUE(shown(panel->checkVariant));
    EXPECT_FALSE(panel->checkChangeable->isChecked());
    EXPECT_FALSE(panel->checkVariant->isChecked());

    panel->checkChangeable->click();
    EXPECT_EQ(ActorTemplates[0].Changeable, 1);
    EXPECT_TRUE(shown(panel->buttonActorChar));
    // The variant unchecks and hides "Allow changes".
    panel->checkVariant->click();
    EXPECT_EQ(ActorTemplates[0].Variant, 1);
    EXPECT_EQ(ActorTemplates[0].Changeable, 0);
    EXPECT_FALSE(shown(panel->checkChangeable));
    EXPECT_FALSE(shown(panel->buttonActorChar));
    // Shown again, the loaded flags give the same controls.
    Show(*panel, 0);
    EXPECT_FALSE(shown(panel->checkChangeable));
    EXPECT_TRUE(panel->checkVariant->isChecked());
}

TEST_F(ActorTemplatesPanel, TheActorsAreEditedInTheTemplateModes) {
    MakeTemplates({-1});
    auto panel = Panel();
    Show(*panel, 0);
    // Neither this mode nor the 99 below is an expected result, so a dialog that never opened
    // can't pass the first checks.
    ActorDialogMode mode = ActorDialogMode::MapActor;
    int32_t templateIndex = 99;
    const auto answer = [&](const char* title, bool ok) {
        // title and ok are captured by value because answer() returns before the dialog opens;
        // mode and templateIndex are locals of the test and outlive it.
        test::OnModal<frmChar>([&, title, ok](frmChar* form) {
            mode = form->mode();
            // The dialog edits the actor held in the global CurrentObject, and the panel copies it
            // back only after OK.
            templateIndex = CurrentObject.actor.TemplateIndex;
            CurrentObject.actor.Title = QString::fromLatin1(title);
            (ok ? form->buttonOK : form->buttonCancel)->click();
        });
    };
    // No changes in placed actors: the base actor is the default one too.
    answer("Base", true);
    panel->buttonBaseChar->click();
    EXPECT_EQ(mode, ActorDialogMode::TemplateRecord);
    EXPECT_EQ(ActorTemplates[0].BaseActor.Title, QStringLiteral("Base"));
    // With changes off there is one actor for both uses, so the edit is written to the base and to
    // the default record.
    EXPECT_EQ(ActorTemplates[0].DefaultActor.Title, QStringLiteral("Base"));
    EXPECT_TRUE(panel->Dirty());

    panel->checkChangeable->click();
    // With changes allowed the two records part: the base becomes "Base2" while the default keeps
    // "Base".
    answer("Base2", true);
    panel->buttonBaseChar->click();
    EXPECT_EQ(mode, ActorDialogMode::ChangeableBase);
    EXPECT_EQ(ActorTemplates[0].BaseActor.Title, QStringLiteral("Base2"));
    EXPECT_EQ(ActorTemplates[0].DefaultActor.Title, QStringLiteral("Base"));

    answer("Default", true);
    panel->buttonActorChar->click();
    EXPECT_EQ(mode, ActorDialogMode::TemplateRecord);
    // The template's index is set only while the default actor is being edited; the stored record
    // goes back to -1.
    EXPECT_EQ(templateIndex, 0);
    EXPECT_EQ(ActorTemplates[0].DefaultActor.Title, QStringLiteral("Default"));
    EXPECT_EQ(ActorTemplates[0].DefaultActor.TemplateIndex, -1);

    // The handler has already put the new title into CurrentObject when Cancel is pressed, so this
    // proves that the panel does not copy it back.
    answer("Cancelled", false);
    panel->buttonActorChar->click();
    EXPECT_EQ(ActorTemplates[0].DefaultActor.Title, QStringLiteral("Default"));
}

TEST_F(ActorTemplatesPanel, TheScriptingIdFollowsANewTemplatesNameAndAsksOtherwise) {
    auto panel = Panel();
    panel->buttonAdd->click();
    panel->txtboxTitle->setText(QStringLiteral("Big Guard:1"));
    EXPECT_EQ(panel->listItems->currentItem()->text(0), QStringLiteral("Big Guard:1"));
    EXPECT_EQ(ActorTemplates[0].DisplayName, QStringLiteral("Big Guard:1"));
    // Not made an identifier: template IDs may hold any characters.
    EXPECT_EQ(ActorTemplates[0].Name, QStringLiteral("Big Guard:1"));

    // Makes the template count as an existing one, whose ID no longer follows the display name and
    // asks before a direct change.
    ActorTemplates[0].IdEditable = false;
    panel->txtboxTitle->setText(QStringLiteral("Guard"));
    EXPECT_EQ(ActorTemplates[0].Name, QStringLiteral("Big Guard:1"));
    // Registered before setText(), because the text change itself opens the warning.
    test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdCancel->click(); });
    panel->txtboxName->setText(QStringLiteral("other"));
    EXPECT_EQ(panel->txtboxName->text(), QStringLiteral("Big Guard:1"));
    // Putting the old ID back would otherwise leave the cursor elsewhere; 11 is the length of "Big
    // Guard:1", so it stands at the end.
    EXPECT_EQ(panel->txtboxName->cursorPosition(), 11);
    EXPECT_EQ(ActorTemplates[0].Name, QStringLiteral("Big Guard:1"));
}

TEST_F(ActorTemplatesPanel, RemovingTheFirstOfThreeRenumbersTheFilesAndOrphansItsChild) {
    MakeTemplates({-1, 0, -1});
    SpriteSets[0].resize(1);
    // One flag per template, by index. Removing template 0 has to take out the first flag, so {1,
    // 0, 1} becomes {0, 1}; otherwise the flags would apply to the wrong templates.
    SpriteSets[0][0].AllowedTemplates = {1, 0, 1};
    // Three files match the templates, 5.qat is a leftover beyond them, and notes.txt is a file
    // that Save must not touch.
    for (const char* name : {"0.qat", "1.qat", "2.qat", "5.qat", "notes.txt"}) Touch(QString::fromLatin1(name));
    auto panel = Panel();
    Show(*panel, 0);
    // A cancelled question must leave both the templates and the dirty state as they were.
    AnswerDelete(QMessageBox::Cancel);
    panel->buttonRemove->click();
    EXPECT_EQ(ActorTemplates.size(), 3u);
    EXPECT_FALSE(panel->Dirty());

    QString question;
    AnswerDelete(QMessageBox::Ok, &question);
    panel->buttonRemove->click();
    EXPECT_EQ(question, QStringLiteral("Delete Resource: Are you sure you want to delete the selected resource?"));
    ASSERT_EQ(ActorTemplates.size(), 2u);
    EXPECT_EQ(panel->CurrentTemplate(), -1);
    // T1 lost its parent but not its place in the tree: it now hangs under the root next to T2.
    EXPECT_EQ(panel->listItems->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(SpriteSets[0][0].AllowedTemplates, (std::vector<uint8_t>{0, 1}));
    EXPECT_TRUE(panel->Dirty());
    // Index 0 is T1 now, since the removal moved the later templates down by one.
    Show(*panel, 0);
    EXPECT_EQ(panel->txtboxTitle->text(), QStringLiteral("T1"));
    // T1 still holds the Id of the removed template, which matches none that is left. The panel
    // shows this as an extra entry on top instead of turning it into "(None)".
    EXPECT_EQ(panel->listParents->currentText(), QStringLiteral("(Deleted)"));
    EXPECT_EQ(ParentTexts(*panel), (QStringList{QStringLiteral("(Deleted)"), QStringLiteral("(None)"),
                                                QStringLiteral("T2")}));

    test::SaveQuietly(*panel);
    EXPECT_FALSE(panel->Dirty());
    EXPECT_EQ(clipboardClears_, 1);
    const QByteArray written0 = FileBytes(FilePath(0));
    ASSERT_FALSE(written0.isEmpty());
    EXPECT_NE(written0, QByteArray("old"));
    EXPECT_EQ(ReadActorTemplateRecord(Bytes(written0.begin(), written0.end())).DisplayName, QStringLiteral("T1"));
    // T2 moved from index 2 to 1, so its record has to be written under the new number although
    // nobody edited it.
    EXPECT_NE(FileBytes(FilePath(1)), QByteArray("old"));
    // With two templates left, Save deletes the numbered files from 2 on, including 5.qat across
    // the gap. Left in place they could be read as templates again.
    EXPECT_FALSE(QFile::exists(FilePath(2)));
    EXPECT_FALSE(QFile::exists(FilePath(5)));
    EXPECT_TRUE(QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("notes.txt"))));
    for (const ActorTemplate& t : ActorTemplates) EXPECT_FALSE(t.Changed);
}

TEST_F(ActorTemplatesPanel, ALoopOfParentsFromFilesLoadsAndShows) {
    // 1 -> 2 -> 3 -> 1 as a crafted file could hold; 0 alone.
    MakeTemplates({-1, 3, 1, 2});
    auto panel = Panel();
    QTreeWidgetItem* root = panel->listItems->topLevelItem(0);
    int nodes = 0;
    for (QTreeWidgetItemIterator it(panel->listItems); *it; ++it) ++nodes;
    // The root and four templates, none missing and none listed twice.
    EXPECT_EQ(nodes, 5);
    // The tree holds no loop: from every node the root is reached.
    for (int32_t n = 0; n < 4; ++n) {
        QTreeWidgetItem* at = panel->Node(QStringLiteral("_%1").arg(n));
        ASSERT_NE(at, nullptr);
        // Bounds the climb, so that a loop in the tree fails the check below instead of hanging
        // the test.
        int depth = 0;
        while (at->parent() && depth < 10) at = at->parent(), ++depth;
        EXPECT_EQ(at, root) << n;
    }
    for (int32_t n = 1; n < 4; ++n) {
        Show(*panel, n);
        EXPECT_EQ(panel->CurrentTemplate(), n);
        // Only the current parent of the loop is offered, with 0.
        EXPECT_EQ(panel->listParents->count(), 3) << n;
        EXPECT_EQ(panel->listParents->currentData().toInt(), ActorTemplates[size_t(n)].Parent()) << n;
    }
}

TEST_F(ActorTemplatesPanel, OpeningAndSavingUnchangedWritesTheSameBytes) {
    MakeTemplates({-1, 0, 1});
    // Different flags and a default actor that differs from the base give the three files content
    // that a careless load or save could lose.
    ActorTemplates[1].Changeable = 1;
    ActorTemplates[2].Variant = 1;
    ActorTemplates[1].DefaultActor.Title = QStringLiteral("Default");
    std::vector<QByteArray> before;
    for (int32_t n = 0; n < 3; ++n) {
        // Built from the templates before they are replaced, so these bytes are the reference for
        // the files read and written later.
        const Bytes bytes = BuildActorTemplateFile(ActorTemplates[size_t(n)]);
        before.emplace_back(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        QFile file(FilePath(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before.back());
    }
    // Read back as the project loader does.
    ActorTemplates.assign(3, ActorTemplate{});
    for (int32_t n = 0; n < 3; ++n) {
        const QByteArray stored = FileBytes(FilePath(n));
        ReadActorTemplate(Bytes(stored.begin(), stored.end()), n);
    }
    auto panel = Panel();
    // Showing a template fills its controls, and none of the resulting signals may mark the panel
    // as changed.
    for (int32_t n = 0; n < 3; ++n) Show(*panel, n);
    EXPECT_FALSE(panel->Dirty());
    // Save writes only changed templates; without this the files would stay untouched and the
    // comparison would prove nothing.
    for (ActorTemplate& t : ActorTemplates) t.Changed = true;
    test::SaveQuietly(*panel);
    for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(FileBytes(FilePath(n)), before[size_t(n)]) << n;
}

TEST_F(ActorTemplatesPanel, AFailedWriteIsReportedAndLeavesThePanelDirty) {
    MakeTemplates({-1, -1});
    // With two templates, 2.qat is a leftover that a successful save removes.
    Touch(QStringLiteral("2.qat"));
    auto panel = Panel();
    Show(*panel, 1);
    panel->txtboxTitle->setText(QStringLiteral("Renamed"));
    ASSERT_TRUE(panel->Dirty());
    const QString kept = GameFolder;
    // Changed only after the panel is dirty, so that the write itself fails and not the setup.
    GameFolder = UnwritableFolder();
    QString shown;
    test::OnModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    // Called directly rather than through SaveQuietly, because a message is expected here.
    panel->Save();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel->Dirty());
    // The mark has to survive the failure, or the second save would skip this template and lose
    // the new name.
    EXPECT_TRUE(ActorTemplates[1].Changed);
    GameFolder = kept;
    EXPECT_TRUE(QFile::exists(FilePath(2)));
    test::SaveQuietly(*panel);
    EXPECT_FALSE(panel->Dirty());
    EXPECT_TRUE(QFile::exists(FilePath(1)));
    // Template 0 was never changed, so it is not written even though it has no file yet.
    EXPECT_FALSE(QFile::exists(FilePath(0)));
    EXPECT_FALSE(QFile::exists(FilePath(2)));
}

TEST_F(ActorTemplatesPanel, AnIconChangeRebuildsTheIconsAndKeepsTheTemplateShown) {
    MakeTemplates({-1, 0});
    // Gives T1 a picture, so that the later Clear has something to remove.
    ActorTemplates[1].Icon.tgKind = calvix::GraphicPicture;
    ActorTemplates[1].Icon.tgPicture = {1, 2, 3};
    test::ScriptedActionWindows* windows = nullptr;
    auto panel = Panel(&windows);
    Show(*panel, 1);
    // The menu dismissed changes nothing.
    test::SendMouse(panel->picImage, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    // The right click did open the menu; with no answer queued it counts as dismissed.
    EXPECT_EQ(windows->menus.size(), 1u);
    EXPECT_EQ(iconRebuilds_, 0);
    EXPECT_FALSE(panel->Dirty());
    windows->menuAnswers = {resource_action::Clear};
    // Clearing asks for confirmation, so a yes is queued along with the menu choice.
    windows->yesNoAnswers = {true};
    test::SendMouse(panel->picImage, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(ActorTemplates[1].Icon.tgKind, calvix::GraphicNone);
    EXPECT_EQ(iconRebuilds_, 1);
    EXPECT_EQ(panel->CurrentTemplate(), 1);
    // Rebuilding the icons must not lose the selection, or further edits would go to another
    // template.
    EXPECT_EQ(panel->listItems->currentItem(), panel->Node(QStringLiteral("_1")));
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(ActorTemplates[1].Changed);
    // Only the template whose icon changed is marked, so Save does not rewrite its parent.
    EXPECT_FALSE(ActorTemplates[0].Changed);
}

TEST_F(ActorTemplatesPanel, OnlyASixteenPixelSquareBecomesTheIcon) {
    MakeTemplates({-1});
    test::ScriptedActionWindows* windows = nullptr;
    auto panel = Panel(&windows);
    Show(*panel, 0);
    // The 32 pixel picture is refused with a message and the 16 pixel one is taken, which makes
    // one message and one icon rebuild in total.
    for (int size : {32, 16}) {
        QImage picture(size, size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        windows->clipboard = picture;
        windows->menuAnswers = {resource_action::Paste};
        test::SendMouse(panel->picImage, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    }
    ASSERT_EQ(windows->messages.size(), 1u);
    EXPECT_EQ(windows->messages[0].title, QStringLiteral("Size Error"));
    EXPECT_EQ(ActorTemplates[0].Icon.tgKind, calvix::GraphicPicture);
    EXPECT_EQ(iconRebuilds_, 1);
}

TEST_F(ActorTemplatesPanel, ExportWritesTheTemplateUnderACleanedName) {
    MakeTemplates({-1});
    // Holds characters that can't be used in file names on some systems; the proposed name drops
    // them, so "a/b:c?" becomes "abc".
    ActorTemplates[0].Name = QStringLiteral("a/b:c?");
    auto panel = Panel();
    Show(*panel, 0);
    struct Case {
        const char* typed;
        const char* written;
    };
    // "out" has no suffix and gets ".qat"; "Upper.QAT" has it in another case and is used as
    // typed.
    for (const Case c : {Case{"out", "out.qat"}, Case{"Upper.QAT", "Upper.QAT"}}) {
        QString title, proposed;
        const QString typed = QDir(folder_.path()).filePath(QString::fromLatin1(c.typed));
        test::OnModal<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            // The object name Qt gives the name box in its own file dialog; a native dialog would
            // have no such child.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            proposed = edit->text();
            // A file still selected in the view could take the place of the typed name when the
            // dialog is accepted.
            for (auto* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
            edit->setText(typed);
            // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
            // still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        });
        panel->buttonExport->click();
        EXPECT_EQ(title, QStringLiteral("Export a/b:c?"));
        EXPECT_EQ(proposed, QStringLiteral("abc"));
        const QByteArray written = FileBytes(QDir(folder_.path()).filePath(QString::fromLatin1(c.written)));
        ASSERT_FALSE(written.isEmpty()) << c.written;
        // Only the file name is cleaned; the record inside keeps the template's full ID.
        EXPECT_EQ(ReadActorTemplateRecord(Bytes(written.begin(), written.end())).Name, QStringLiteral("a/b:c?"));
    }
    EXPECT_FALSE(QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("Upper.QAT.qat"))));
    // Exporting writes a copy and changes nothing in the project, so there is nothing to save.
    EXPECT_FALSE(panel->Dirty());
}

}  // namespace
}  // namespace tk
