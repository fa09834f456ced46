// Translating a window: keys made of the window's and the controls' names,
// the kinds of control and their numbered items, the controls left alone,
// the Turkish font, and the notice of a language file that fails to load.

#include "editor/shell/translate_form.h"

#include "editor/project/editor_paths.h"
#include "editor/project/translation.h"
#include "editor_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The language file of the tests: every key differs, so a key built wrongly
// finds nothing or another control's text.
const char LanguageFile[] =
    "windows.mdiMain:Hauptfenster\r\n"
    "windows.mdiMain.mnuTools:&Werkzeuge\r\n"
    "windows.mdiMain.mnuToolsMusic:&Musik: Spieler\r\n"
    "windows.mdiMain.mnuToolsMusic.tip:never asked\r\n"
    "windows.mdiMain.mnuLayerUp:Ebene hoch\r\n"
    "windows.mdiMain.mnuResourceAction(2):Bearbeiten (mit &Alpha)\r\n"
    "windows.mdiMain.mnuResourceAction(5):separator 5\r\n"
    "windows.mdiMain.mnuResourceAction(6):separator 6\r\n"
    "windows.mdiMain.mnuResourceAction:no index\r\n"
    "windows.mdiMain.mnuIDEOpen:ide\r\n"
    "windows.mdiMain.MNUIDEClose:ide upper\r\n"
    "windows.mdiMain.lblName:<b>Name</b>\r\n"
    "windows.mdiMain.lblEmpty:\r\n"
    "windows.mdiMain.cmdGo:&Los\r\n"
    "windows.mdiMain.cmdGo.tip:Startet es\r\n"
    "windows.mdiMain.cmbMode.0:null\r\n"
    "windows.mdiMain.cmbMode.1:eins\r\n"
    "windows.mdiMain.cmbMode.2:zwei\r\n"
    "windows.mdiMain.cmbMode.3:drei\r\n"
    "windows.mdiMain.cmbEmpty.0:leer\r\n"
    "windows.mdiMain.listItems.0:skipped\r\n"
    "windows.mdiMain.lstArr(1).0:Feld eins null\r\n"
    "windows.mdiMain.lstArr.0:no index\r\n"
    "windows.mdiMain.tabPages.0:tab zero\r\n"
    "windows.mdiMain.tabPages.1:Seite 1\r\n"
    "windows.mdiMain.tabPages.2:Seite 2\r\n"
    "windows.mdiMain.tabPages.1.tip:never asked\r\n"
    "windows.mdiMain.tabPages.2.tip:Tipp 2\r\n"
    "windows.mdiMain.tbrMain.1:Knopf 1\r\n"
    "windows.mdiMain.tbrMain.1.tip:never asked\r\n"
    "windows.mdiMain.tbrMain.3:Knopf 3\r\n"
    "windows.mdiMain.tbrMain.3.tip:Tipp 3\r\n"
    "windows.mdiMain.tbrMain.2:separator\r\n"
    "windows.mdiMain.tbrButton:as a control\r\n"
    "windows.mdiMain.treeProject.project:Projekt\r\n"
    "windows.mdiMain.treeProject.y.qui:Oberflaeche\r\n"
    "windows.mdiMain.treeProject.fonts:Schriften\r\n"
    "windows.mdiMain.treeProject.X.QMP:Grosse Karte\r\n"
    "windows.mdiMain.treeProject.:empty key\r\n"
    "windows.mdiMain.tabStrip.1:Streifen\r\n"
    "windows.mdiMain.tabStrip.1.tip:Streifentipp\r\n"
    "windows.mdiMain.fraBox:Rahmen\r\n"
    "windows.mdiMain.chkFeature(3):Merkmal 3\r\n"
    "windows.frmOther.lblOther:other window\r\n";

// The loaded texts and the language are process-wide, so they are reset on both sides of each
// test. The controls are created only when a test calls Build, which lets a test load a language
// before or after, or use a small window of its own.
class TranslateFormTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        TranslationGlobals::Reset();
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override {
        TranslationGlobals::Reset();
        TemporaryHome::TearDown();
    }

    // Writes the bytes unchanged, CRLF included, and returns the path for LoadTranslation. Each
    // call replaces the same lang.txt, and the file is closed when the function returns.
    QString Write(const QByteArray& bytes) {
        const QString path = folder_.filePath(QStringLiteral("lang.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A window with one control of each kind.
    void Build() {
        // The window's object name is the first part of every key below it: a control named cmdGo
        // is looked up as windows.mdiMain.cmdGo.
        window_.setObjectName(QStringLiteral("mdiMain"));
        window_.setWindowTitle(QStringLiteral("Tessark"));

        tools_ = window_.menuBar()->addMenu(QStringLiteral("&Tools"));
        tools_->setObjectName(QStringLiteral("mnuTools"));
        music_ = tools_->addAction(QStringLiteral("&Music Player"));
        music_->setObjectName(QStringLiteral("mnuToolsMusic"));
        // The shortcut after the tab is missing from the language file's text. Translating has to
        // replace only the part before the tab and keep PgUp.
        layerUp_ = tools_->addAction(QStringLiteral("Move Up Layer\tPgUp"));
        layerUp_->setObjectName(QStringLiteral("mnuLayerUp"));
        // The file holds a text for this action and the next, yet both must keep their captions.
        // The second name is in capitals, to show that the case of the prefix makes no difference.
        ide_ = tools_->addAction(QStringLiteral("IDE"));
        ide_->setObjectName(QStringLiteral("mnuIDEOpen"));
        ideUpper_ = tools_->addAction(QStringLiteral("IDE upper"));
        ideUpper_->setObjectName(QStringLiteral("MNUIDEClose"));

        QMenu* resource = window_.menuBar()->addMenu(QStringLiteral("Resource"));
        resource->setObjectName(QStringLiteral("mnuResource"));
        // A null entry makes a real separator, while the dash is an ordinary action with that
        // caption. The file offers texts for both, at 5 and 6, and neither may be used.
        const char* captions[] = {"Edit", "Copy", "Edit (w/ &Alpha)", "Delete", "Rename", nullptr, "-"};
        for (int i = 0; i < 7; ++i) {
            QAction* action = captions[i] ? resource->addAction(QString::fromLatin1(captions[i])) : resource->addSeparator();
            action->setObjectName(QStringLiteral("mnuResourceAction"));
            // All seven actions share one object name, so the index is what tells them apart: the
            // third is looked up as mnuResourceAction(2). The file's entry without an index must
            // not match any of them.
            action->setProperty(ControlIndexProperty, i);
            resourceActions_.push_back(action);
        }

        // Has no parent yet; setCentralWidget below hands it to the window, which then deletes it
        // with everything inside.
        auto* central = new QWidget;
        central->setObjectName(QStringLiteral("picCentral"));
        auto* layout = new QVBoxLayout(central);
        lblName_ = new QLabel(QStringLiteral("Name"));
        lblName_->setObjectName(QStringLiteral("lblName"));
        lblEmpty_ = new QLabel(QStringLiteral("Designed"));
        lblEmpty_->setObjectName(QStringLiteral("lblEmpty"));
        cmdGo_ = new QPushButton(QStringLiteral("&Go"));
        cmdGo_->setObjectName(QStringLiteral("cmdGo"));
        cmdGo_->setToolTip(QStringLiteral("Starts it"));
        cmbMode_ = new QComboBox;
        cmbMode_->setObjectName(QStringLiteral("cmbMode"));
        // The numbers 10 to 12 are item data, there to show that changing an item's text leaves
        // its data alone.
        cmbMode_->addItem(QStringLiteral("zero"), 10);
        cmbMode_->addItem(QStringLiteral("one"), 11);
        cmbMode_->addItem(QStringLiteral("two"), 12);
        cmbEmpty_ = new QComboBox;
        // Stays without items although the file has a text for item 0, so a translation must not
        // add one.
        cmbEmpty_->setObjectName(QStringLiteral("cmbEmpty"));
        // The file has a text for this item too, but the test expects it to stay as it is, since
        // it stands for project data.
        listItems_ = new QComboBox;
        listItems_->setObjectName(QStringLiteral("listItems"));
        listItems_->addItem(QStringLiteral("project data"));
        lstArr_ = new QListWidget;
        lstArr_->setObjectName(QStringLiteral("lstArr"));
        // Index and item number combine in the key: item 0 of this list is lstArr(1).0, and
        // lstArr.0 in the file is there to catch a lost index.
        lstArr_->setProperty(ControlIndexProperty, 1);
        lstArr_->addItem(QStringLiteral("field one zero"));
        lstArr_->item(0)->setData(Qt::UserRole, 77);
        tabs_ = new QTabWidget;
        tabs_->setObjectName(QStringLiteral("tabPages"));
        // Tabs are numbered from 1 in the keys, unlike list items, which start at 0. The file's
        // tabPages.0 would turn up on the first page if the count were wrong.
        tabs_->addTab(new QWidget, QStringLiteral("Page 1"));
        tabs_->addTab(new QWidget, QStringLiteral("Page 2"));
        // Only the second page has a tool tip, so the file's tip for page 1 must go unused.
        tabs_->setTabToolTip(1, QStringLiteral("Tip 2"));
        tree_ = new QTreeWidget;
        tree_->setObjectName(QStringLiteral("treeProject"));
        // Each pair is a node's key and its caption. The file has texts for project, y.qui and the
        // empty key that must not be applied, while fonts and X.QMP are translated. The nodes
        // x.qmp and X.QMP differ only in case, so a lookup that ignored case would give the first
        // one the other's text.
        const char* nodes[][2] = {{"project", "My Game"}, {"x.qmp", "x"},     {"y.qui", "y"},
                                  {"fonts", "Fonts"},     {"X.QMP", "Big X"}, {"", "Unkeyed"}};
        QTreeWidgetItem* root = nullptr;
        for (const auto& node : nodes) {
            auto* item = root ? new QTreeWidgetItem(root) : new QTreeWidgetItem(tree_);
            item->setText(0, QString::fromLatin1(node[1]));
            item->setData(0, TreeNodeKeyRole, QString::fromLatin1(node[0]));
            // The first node becomes the root and the later ones its children, so the lookup has
            // to go below the top level.
            if (!root) root = item;
            treeNodes_.push_back(item);
        }
        // A tab bar on its own, not the one inside a tab widget; its tabs count from 1 as well.
        strip_ = new QTabBar;
        strip_->setObjectName(QStringLiteral("tabStrip"));
        strip_->addTab(QStringLiteral("Strip"));
        strip_->setTabToolTip(0, QStringLiteral("Strip tip"));
        box_ = new QGroupBox(QStringLiteral("Box"));
        box_->setObjectName(QStringLiteral("fraBox"));
        // A child of the group box and not of the layout's widget, so translating has to descend
        // into frames to reach it.
        feature_ = new QCheckBox(QStringLiteral("Feature"), box_);
        feature_->setObjectName(QStringLiteral("chkFeature"));
        feature_->setProperty(ControlIndexProperty, 3);
        // The layout is already installed on the central widget, so adding a control also makes
        // that widget its parent.
        for (QWidget* control : std::initializer_list<QWidget*>{lblName_, lblEmpty_, cmdGo_, cmbMode_, cmbEmpty_,
                                                                 listItems_, lstArr_, tabs_, tree_, strip_, box_})
            layout->addWidget(control);
        window_.setCentralWidget(central);

        toolbar_ = window_.addToolBar(QStringLiteral("Main"));
        toolbar_->setObjectName(QStringLiteral("tbrMain"));
        button1_ = toolbar_->addAction(QString());
        // The name is a decoy: the file has a text for tbrButton, but toolbar buttons are looked
        // up by their position, as tbrMain.1.
        button1_->setObjectName(QStringLiteral("tbrButton"));
        // The separator takes number 2, so the next button is number 3. The file's text for 2 must
        // not be shown anywhere.
        toolbar_->addSeparator();
        button3_ = toolbar_->addAction(QStringLiteral("Three"));
        button3_->setToolTip(QStringLiteral("Tip three"));
    }

    QTemporaryDir folder_;
    // Owns every control that Build creates. The pointers below do not own theirs and are null
    // until Build has run.
    QMainWindow window_;
    QMenu* tools_ = nullptr;
    QAction* music_ = nullptr;
    QAction* layerUp_ = nullptr;
    QAction* ide_ = nullptr;
    QAction* ideUpper_ = nullptr;
    // In index order, so a position in this vector equals the action's index property.
    std::vector<QAction*> resourceActions_;
    QLabel* lblName_ = nullptr;
    QLabel* lblEmpty_ = nullptr;
    QPushButton* cmdGo_ = nullptr;
    QComboBox* cmbMode_ = nullptr;
    QComboBox* cmbEmpty_ = nullptr;
    QComboBox* listItems_ = nullptr;
    QListWidget* lstArr_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTabBar* strip_ = nullptr;
    QGroupBox* box_ = nullptr;
    QCheckBox* feature_ = nullptr;
    // In the order of the table in Build, the root first; the tree owns the items.
    std::vector<QTreeWidgetItem*> treeNodes_;
    QToolBar* toolbar_ = nullptr;
    QAction* button1_ = nullptr;
    QAction* button3_ = nullptr;
};

TEST_F(TranslateFormTest, EveryKindOfControlIsLookedUpUnderItsKey) {
    // Fills the global table that TranslateForm reads. A line that does not load fails the test
    // here, before any control is compared.
    const TranslationLoad load = LoadTranslation(Write(LanguageFile));
    ASSERT_FALSE(load.failed) << "line " << load.line;
    Build();
    TranslateForm(&window_);

    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Hauptfenster"));
    EXPECT_EQ(tools_->title(), QStringLiteral("&Werkzeuge"));
    EXPECT_EQ(music_->text(), QStringLiteral("&Musik: Spieler")) << "the text runs past a second colon";
    EXPECT_EQ(music_->toolTip(), QStringLiteral("Musik: Spieler")) << "an action without a tool tip of its own";
    EXPECT_EQ(layerUp_->text(), QStringLiteral("Ebene hoch\tPgUp"));
    EXPECT_EQ(ide_->text(), QStringLiteral("IDE"));
    EXPECT_EQ(ideUpper_->text(), QStringLiteral("IDE upper"));

    // Only the member with index 2 changes; the empty string belongs to the separator.
    const char* resource[] = {"Edit", "Copy", "Bearbeiten (mit &Alpha)", "Delete", "Rename", "", "-"};
    for (size_t i = 0; i < resourceActions_.size(); ++i)
        EXPECT_EQ(resourceActions_[i]->text(), QString::fromLatin1(resource[i])) << "member " << i;
    EXPECT_TRUE(resourceActions_[5]->isSeparator());

    EXPECT_EQ(lblName_->text(), QStringLiteral("<b>Name</b>"));
    // The file's text contains tags, and plain text format makes the label show them as typed
    // instead of in bold.
    EXPECT_EQ(lblName_->textFormat(), Qt::PlainText);
    EXPECT_EQ(lblEmpty_->text(), QStringLiteral("Designed")) << "an empty translation keeps the designed text";
    EXPECT_EQ(cmdGo_->text(), QStringLiteral("&Los"));
    EXPECT_EQ(cmdGo_->toolTip(), QStringLiteral("Startet es"));

    // The file also has a text for item 3, which must not create a fourth item.
    ASSERT_EQ(cmbMode_->count(), 3);
    const char* modes[] = {"null", "eins", "zwei"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cmbMode_->itemText(i), QString::fromLatin1(modes[i]));
        EXPECT_EQ(cmbMode_->itemData(i).toInt(), 10 + i) << "items keep their data";
    }
    EXPECT_EQ(cmbEmpty_->count(), 0);
    EXPECT_EQ(listItems_->itemText(0), QStringLiteral("project data"));
    EXPECT_EQ(lstArr_->item(0)->text(), QStringLiteral("Feld eins null"));
    EXPECT_EQ(lstArr_->item(0)->data(Qt::UserRole).toInt(), 77);

    EXPECT_EQ(tabs_->tabText(0), QStringLiteral("Seite 1"));
    EXPECT_EQ(tabs_->tabText(1), QStringLiteral("Seite 2"));
    EXPECT_EQ(tabs_->tabToolTip(0), QString()) << "a tab without a tool tip is not given one";
    EXPECT_EQ(tabs_->tabToolTip(1), QStringLiteral("Tipp 2"));

    EXPECT_EQ(strip_->tabText(0), QStringLiteral("Streifen"));
    // A tab bar's tool tip is looked up like a page's, as tabStrip.1.tip.
    EXPECT_EQ(strip_->tabToolTip(0), QStringLiteral("Streifentipp"));
    EXPECT_EQ(box_->title(), QStringLiteral("Rahmen"));
    EXPECT_EQ(feature_->text(), QStringLiteral("Merkmal 3")) << "a member inside a frame";

    EXPECT_EQ(button1_->text(), QStringLiteral("Knopf 1")) << "a button without caption is still looked up";
    // The button had no tool tip of its own, so the file's tip is not used. Qt returns the
    // action's text when no tip is set, so the check is for a different text rather than an empty
    // one.
    EXPECT_NE(button1_->toolTip(), QStringLiteral("never asked"));
    EXPECT_EQ(button3_->text(), QStringLiteral("Knopf 3"));
    EXPECT_EQ(button3_->toolTip(), QStringLiteral("Tipp 3"));

    // The expected captions stand in the order the nodes were created in Build.
    const char* tree[] = {"My Game", "x", "y", "Schriften", "Grosse Karte", "Unkeyed"};
    for (size_t i = 0; i < treeNodes_.size(); ++i)
        EXPECT_EQ(treeNodes_[i]->text(0), QString::fromLatin1(tree[i])) << "node " << i;
}

TEST_F(TranslateFormTest, TranslatingTwiceGivesTheTextsOfOnce) {
    LoadTranslation(Write(LanguageFile));
    Build();
    TranslateForm(&window_);
    TranslateForm(&window_);
    // The second pass starts from a caption that already ends in the shortcut, and must not add it
    // a second time.
    EXPECT_EQ(layerUp_->text(), QStringLiteral("Ebene hoch\tPgUp"));
    EXPECT_EQ(cmbMode_->itemText(2), QStringLiteral("zwei"));
    // The key is kept in the item's data and not taken from the caption, so it is still found
    // after the caption has changed.
    EXPECT_EQ(treeNodes_[3]->text(0), QStringLiteral("Schriften"));
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Hauptfenster"));
}

TEST_F(TranslateFormTest, WithoutALanguageEveryTextStaysAsDesigned) {
    // No language is loaded: SetUp has emptied the table, so every lookup misses.
    Build();
    TranslateForm(&window_);
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Tessark"));
    EXPECT_EQ(music_->text(), QStringLiteral("&Music Player"));
    EXPECT_EQ(cmbMode_->itemText(0), QStringLiteral("zero"));
    EXPECT_EQ(button1_->text(), QString());
    // Plain text format comes with a translation only. A label that found none keeps Qt's default,
    // which detects markup by itself.
    EXPECT_EQ(lblName_->textFormat(), Qt::AutoText) << "an untranslated label is left as it was";
}

TEST_F(TranslateFormTest, ToolTipsFromALanguageAreShownAsTheirText) {
    LoadTranslation(Write("windows.frmTip.cmdTip.tip:<i>a</i> & b\r\n"));
    QWidget window;
    window.setObjectName(QStringLiteral("frmTip"));
    auto* button = new QPushButton(QStringLiteral("Tip"), &window);
    button->setObjectName(QStringLiteral("cmdTip"));
    button->setToolTip(QStringLiteral("plain"));
    TranslateForm(&window);
    // Qt displays a tool tip as rich text when it looks like markup, and a widget has no setting
    // against that, so the text has to be escaped. The check uses contains, which leaves room for
    // anything wrapped around it.
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("&lt;i&gt;a&lt;/i&gt; &amp; b"))) << button->toolTip().toStdString();
}

TEST_F(TranslateFormTest, AnotherWindowBelowTranslatesItself) {
    LoadTranslation(Write(LanguageFile));
    Build();
    auto* dialog = new QDialog(&window_);
    dialog->setObjectName(QStringLiteral("frmOther"));
    auto* inner = new QLabel(QStringLiteral("inner"), dialog);
    // Named like a label of the main window on purpose: if the walk entered the dialog, this label
    // would take the text of windows.mdiMain.lblName.
    inner->setObjectName(QStringLiteral("lblName"));
    TranslateForm(&window_);
    EXPECT_EQ(inner->text(), QStringLiteral("inner"));
    EXPECT_EQ(lblName_->text(), QStringLiteral("<b>Name</b>"));
}

TEST_F(TranslateFormTest, TurkishGivesTranslatedControlsOneFontWithTurkishLetters) {
    Build();
    // Only the language is set and no file is loaded, so the font change has to depend on the
    // language alone.
    TranslationLanguage = QStringLiteral("tr");
    TranslateForm(&window_);
    const QFont font = lblName_->font();
    for (QWidget* control : std::initializer_list<QWidget*>{lblName_, cmdGo_, tree_, toolbar_}) {
        // WA_SetFont is set when a widget is given a font directly. Comparing fonts alone would
        // also pass for one that was merely inherited.
        EXPECT_TRUE(control->testAttribute(Qt::WA_SetFont)) << control->objectName().toStdString();
        EXPECT_EQ(control->font(), font) << control->objectName().toStdString();
    }
    EXPECT_EQ(lblName_->text(), QStringLiteral("Name")) << "no text changes without a file";
    const QFontMetrics metrics(font);
    for (const char32_t letter : {U'\u011F', U'\u015E', U'\u0130', U'\u0131'})
        EXPECT_TRUE(metrics.inFontUcs4(letter)) << static_cast<uint32_t>(letter);
    EXPECT_FALSE(tools_->testAttribute(Qt::WA_SetFont)) << "menus keep theirs";
    EXPECT_FALSE(listItems_->testAttribute(Qt::WA_SetFont)) << "an untranslated control keeps its font";
    EXPECT_FALSE(window_.testAttribute(Qt::WA_SetFont)) << "so does the window";

    // A new window is needed here, because the controls of the first already carry the font set
    // above.
    QWidget window;
    window.setObjectName(QStringLiteral("frmDe"));
    auto* other = new QLabel(QStringLiteral("x"), &window);
    other->setObjectName(QStringLiteral("lblX"));
    TranslationLanguage = QStringLiteral("de");
    TranslateForm(&window);
    EXPECT_FALSE(other->testAttribute(Qt::WA_SetFont)) << "only Turkish switches fonts";
}

TEST_F(TranslateFormTest, AFileThatFailsToLoadIsNamedInANotice) {
    const QString share = folder_.filePath(QStringLiteral("share"));
    QDir().mkpath(share + QStringLiteral("/Languages"));
    // Languages are looked up by name in the Languages folder below the share folder, so de leads
    // to the file written here.
    SetEditorShareFolder(share);
    const QString path = share + QStringLiteral("/Languages/de.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The third line is blank, and that is where loading fails: the two entries before it are kept
    // and the fourth line is not added, which the count of 2 below confirms.
    file.write("windows.mdiMain:Haupt\r\nwindows.mdiMain.mnuTools:Werkzeuge\r\n\r\nwindows.mdiMain.cmdGo:Los\r\n");
    // Closed by hand so that the bytes are on disk before the loader opens the file; the object
    // itself lives until the test ends.
    file.close();

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Copies everything out of the box while it is open, since it cannot be looked at once the
    // call has returned. Clicking Ok then lets LoadLanguageWithNotice go on.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(LoadLanguageWithNotice(QStringLiteral("de")));
    EXPECT_EQ(title, QStringLiteral("Translation File Error"));
    EXPECT_EQ(text, QStringLiteral("Could not load translation file:\r\n") + path);
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(Translations.size(), 2);
    // The language stays set even though its file failed part of the way through.
    EXPECT_EQ(TranslationLanguage, QStringLiteral("de"));

    // Counts the modal windows from here on; the calls below must not open one.
    test::ModalGuard guard;
    EXPECT_TRUE(LoadLanguageWithNotice(QStringLiteral("fr"))) << "a missing file is no failure";
    EXPECT_TRUE(LoadLanguageWithNotice(QStringLiteral("../share/Languages/de")));
    // The two entries left from de are gone, so a language without a file starts from an empty
    // table instead of keeping the previous texts.
    EXPECT_TRUE(Translations.isEmpty());
    EXPECT_EQ(guard.Shown(), 0);
    // The share folder is process-wide, so it is cleared here and later tests do not look in this
    // temporary one.
    SetEditorShareFolder({});
}

}  // namespace
}  // namespace tk
