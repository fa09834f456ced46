/*
 * Shows the projects folder as icons, folders before games, and lets the user walk through it and
 * open, play, rename, delete or create entries. The vector entries_ and the list widget run in
 * parallel: one row number indexes both, so an insertion must go to the same place in each.
 * ProjectListFolder holds the path walked down so far, and RefreshProjectList rebuilds the list
 * from disk after a change. Opening a game closes the current one, sets GameName and GameFolder
 * and passes this dialog to the loader as its window, which the busy, progress and message methods
 * serve. Outside operations go through hooks, most with defaults set in the constructor.
 */
#include "editor/shell/frm_open.h"

#include "editor/imaging/freeimage_image_operations.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/file_utilities.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/processes.h"
#include "editor/shell/program_pictures.h"
#include "editor/shell/project_tree.h"
#include "editor/shell/tips_window.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/upgrade_notice.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QStandardPaths>

#include <algorithm>
#include <exception>

namespace tk {

namespace {

const QString EditorSection = QStringLiteral("Editor");
const QString UpEntry = QStringLiteral("..");
constexpr int ItemSide = 32;

// The window is laid out in twips, 15 to a pixel.
QRect Twips(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

// Returns the control with its own type, so that creating, naming and placing it fit in one
// assignment.
template <typename Control>
Control* Place(Control* control, const char* name, QRect where) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(where);
    return control;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect where) {
    return Place(new QPushButton(QString::fromUtf8(caption), parent), name, where);
}

// The first image of the icon file as a PNG picture, through the editor's
// image operations; none for a missing or unreadable file.
calvix::Graphic ReadProjectIcon(const QString& folder) {
    // A failure on the way, from a missing file to an exception in decoding, ends in an empty
    // graphic, and EntryPicture then uses the main window's icon.
    const QString path = FindProjectFile(folder, QStringLiteral("icon.ico"));
    if (path.isEmpty()) return {};
    try {
        calvix::Graphic file;
        file.tgKind = calvix::GraphicPicture;
        file.tgPicture = ReadFileBytes(path);
        if (file.tgPicture.empty()) return {};
        FreeImageImageOperations operations;
        const ImagePtr bitmap = operations.GraphicToBitmap(file);
        if (!bitmap) return {};
        return operations.EncodeGraphicPicture(*bitmap);
    } catch (const std::exception&) {
        // An icon too large or damaged to decode: the project keeps the default.
        return {};
    }
}

// The user's trash lies in the data folder; Qt looks elsewhere for one, even
// in the current folder, when that folder is missing.
bool MoveToTrash(const QString& path) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // False here makes Delete offer permanent removal instead.
    if (data.isEmpty() || !QDir().mkpath(data)) return false;
    return QFile::moveToTrash(path);
}

QImage Picture(const Bytes& bytes) {
    // The length is capped because fromData takes an int. Empty or undecodable bytes give a null
    // image, which EntryPicture tests for.
    return QImage::fromData(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
}

// Larger pictures are smoothed down; smaller ones keep their pixels sharp.
QImage ItemSized(const QImage& picture) {
    // Both sides are forced to 32 whatever the proportions. A 48 by 16 picture counts as larger
    // because one side exceeds 32, and is smoothed; a 16 by 16 one is doubled with hard pixel
    // edges.
    if (picture.size() == QSize(ItemSide, ItemSide)) return picture;
    const bool larger = picture.width() > ItemSide || picture.height() > ItemSide;
    return picture.scaled(ItemSide, ItemSide, Qt::IgnoreAspectRatio,
                          larger ? Qt::SmoothTransformation : Qt::FastTransformation);
}

}  // namespace

QString TestPlayProgram() {
    // Looks beside the folder the editor runs from: with the editor in /opt/app/bin the result is
    // /opt/app/drovane.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../drovane"));
}

// The presence of this one file is what separates a game from a plain folder in the list.
bool IsProjectFolder(const QString& folder) {
    return !FindProjectFile(folder, QStringLiteral("intro.qst")).isEmpty();
}

// Works depth first, because rmdir removes only empty folders. The result is true only if the
// whole tree has gone; after a failure part of it may already be deleted.
bool RemoveTreeWithoutFollowingLinks(const QString& path) {
    const QFileInfo info(path);
    // isDir follows links, so the link test has to come first. Otherwise a link to a folder would
    // be entered and the files at its target deleted.
    if (info.isSymLink() || !info.isDir()) return QFile::remove(path);
    bool removed = true;
    // Hidden and system entries, such as sockets on Unix, are listed as well, since one left
    // behind would make rmdir fail.
    const QFileInfoList children =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The call stands before "&& removed" on purpose: the other way round, the first failure would
    // short-circuit and the remaining children would be left alone.
    for (const QFileInfo& child : children) removed = RemoveTreeWithoutFollowingLinks(child.filePath()) && removed;
    return QDir().rmdir(path) && removed;
}

// Compares whole pixels, alpha included. The key 0xFFFF00FF matches opaque magenta but not a half
// transparent one, and the key 0 matches only fully transparent black. A null picture has no rows
// and comes back null.
QImage ReplaceKeyColor(const QImage& picture, QRgb key, QColor background) {
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb fill = background.rgb() | 0xFF000000u;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        std::replace(row, row + keyed.width(), key, fill);
    }
    return keyed;
}

frmOpen::frmOpen(mdiMain& main, ProjectListHooks hooks, QWidget* owner)
    : QDialog(owner), main_(main), hooks_(std::move(hooks)) {
    // The defaults let later code call these hooks without a test. The hooks newGame and bugReport
    // get none and are checked where they are used.
    if (!hooks_.loadProject) hooks_.loadProject = [](bool fresh, bool close, ProjectLoaderWindow& window) {
        // The qualifier is needed because the member LoadProject hides the free function of that
        // name here.
        tk::LoadProject(fresh, close, window);
    };
    if (hooks_.testPlayProgram.isEmpty()) hooks_.testPlayProgram = TestPlayProgram();
    if (!hooks_.pickFolder) hooks_.pickFolder = BrowseForFolder;
    if (!hooks_.moveToTrash) hooks_.moveToTrash = MoveToTrash;
    // Loaded before RefreshProjectList below, which draws folder entries with it.
    folderPicture_ = Picture(ProgramPicture(QStringLiteral("FOLDER")));
    BuildControls();
    TranslateForm(this);
    RefreshProjectList();
}

frmOpen::~frmOpen() {
    // The override cursor belongs to the whole application, so a dialog destroyed while busy would
    // otherwise leave the wait cursor behind.
    if (busy_) QApplication::restoreOverrideCursor();
}

void frmOpen::BuildControls() {
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(QStringLiteral("New / Open Game"));
    // In pixels this is 8775 / 15 = 585 by 5295 / 15 = 353.
    setFixedSize(Twips(0, 0, 8775, 5295).size());
    picLogo = Place(new QLabel(this), "picLogo", Twips(60, 60, 2580, 4170));
    picLogo->setFrameShape(QFrame::Panel);
    picLogo->setFrameShadow(QFrame::Sunken);
    listProjects = Place(new QListWidget(this), "listProjects", Twips(2700, 60, 4515, 4575));
    listProjects->setViewMode(QListView::IconMode);
    listProjects->setIconSize(QSize(ItemSide, ItemSide));
    listProjects->setMovement(QListView::Static);
    listProjects->setResizeMode(QListView::Adjust);
    listProjects->setWordWrap(true);
    listProjects->setSelectionMode(QAbstractItemView::SingleSelection);
    buttonOK = Button(this, "buttonOK", "Open", Twips(7260, 60, 1455, 495));
    buttonOK->setDefault(true);
    buttonTest = Button(this, "buttonTest", "Play", Twips(7260, 600, 1455, 495));
    buttonRename = Button(this, "buttonRename", "Rename", Twips(7260, 1320, 1455, 315));
    buttonDelete = Button(this, "buttonDelete", "Delete", Twips(7260, 1680, 1455, 315));
    buttonFolder = Button(this, "buttonFolder", "New Folder", Twips(7260, 2040, 1455, 315));
    buttonNew = Button(this, "buttonNew", "New", Twips(7260, 2580, 1455, 495));
    buttonCancel = Button(this, "buttonCancel", "Cancel", Twips(7260, 4320, 1455, 315));
    // Lies where the folder box and the browse button are. BeginBusy hides those two before the
    // bar is of use.
    progress = Place(new QProgressBar(this), "progress", Twips(60, 4260, 2595, 315));
    progress->setTextVisible(false);
    progress->hide();
    txtboxFolder = Place(new QLineEdit(this), "txtboxFolder", Twips(60, 4320, 2115, 285));
    buttonBrowse = Button(this, "buttonBrowse", ". . .", Twips(2220, 4320, 435, 285));
    buttonTutorial = Button(this, "buttonTutorial", "Help for Beginners", Twips(60, 4740, 8655, 495));
    // The position is in pixels and only the size in twips, 297 by 249 pixels. Being created after
    // its siblings, the panel is stacked above them and covers part of the list. Its own controls
    // are placed relative to it.
    auto* tipPanel = Place(new QFrame(this), "picTip", QRect(QPoint(228, 28), Twips(0, 0, 4455, 3735).size()));
    tipPanel->setFrameShape(QFrame::Box);
    picTip = tipPanel;
    picTip->setAutoFillBackground(true);
    txtInfo = Place(new QLabel(QStringLiteral("Did you know..."), picTip), "txtInfo", Twips(540, 120, 1335, 240));
    txtTip = Place(new QLabel(picTip), "txtTip", Twips(180, 600, 4035, 2535));
    txtTip->setWordWrap(true);
    // A tip containing angle brackets is shown as written and not taken for markup.
    txtTip->setTextFormat(Qt::PlainText);
    txtTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    checkTipClose = Place(new QCheckBox(QStringLiteral("Auto-Close Next Time"), picTip), "checkTipClose",
                          Twips(180, 3180, 3075, 375));
    buttonClose = Button(picTip, "buttonClose", "Close", Twips(3300, 3180, 915, 375));
    picTip->hide();

    connect(listProjects, &QListWidget::currentRowChanged, this, &frmOpen::SelectionChanged);
    connect(listProjects, &QListWidget::itemDoubleClicked, this, [this] {
        if (listProjects->currentRow() < 0) return;
        buttonOK->setEnabled(true);
        buttonOK_Click();
    });
    connect(buttonOK, &QPushButton::clicked, this, &frmOpen::buttonOK_Click);
    connect(buttonTest, &QPushButton::clicked, this, &frmOpen::Play);
    connect(buttonRename, &QPushButton::clicked, this, &frmOpen::Rename);
    connect(buttonDelete, &QPushButton::clicked, this, &frmOpen::Delete);
    connect(buttonFolder, &QPushButton::clicked, this, &frmOpen::NewFolder);
    connect(buttonNew, &QPushButton::clicked, this, &frmOpen::NewGame);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The tip's Close button ends the whole dialog with an accepted result, not just the tip.
    connect(buttonClose, &QPushButton::clicked, this, &frmOpen::Unload);
    connect(buttonBrowse, &QPushButton::clicked, this, &frmOpen::Browse);
    connect(buttonTutorial, &QPushButton::clicked, this, &frmOpen::HelpForBeginners);
    // Connected to clicked, not toggled, so the setChecked call in buttonOK_Click does not write
    // the setting back.
    connect(checkTipClose, &QCheckBox::clicked, this, &frmOpen::TipCloseClicked);
}

// Rebuilds the list and drops the selection, so a caller that still needs the selected path must
// take it beforehand.
void frmOpen::RefreshProjectList() {
    txtboxFolder->setText(GetProjectsFolder());
    // Emptied before the widget, because clearing the widget can signal a row change.
    // SelectionChanged then finds no entries and treats nothing as selected.
    entries_.clear();
    listProjects->clear();
    // The way up is offered only below the top folder, and is added first so that it heads the
    // list.
    if (!ProjectListFolder.isEmpty()) AddFolderEntry(UpEntry);
    // Listed by name, so that the list keeps one order whatever the file
    // system's own.
    const QDir folder(GetProjectsFolder());
    const QStringList names =
        folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (IsProjectFolder(folder.filePath(name)))
            AddProjectEntry(name);
        else
            AddFolderEntry(name);
    }
    // SelectionChanged enables them again, as far as they apply, once a row is chosen.
    for (QPushButton* button : {buttonOK, buttonTest, buttonRename, buttonDelete}) button->setEnabled(false);
}

// Inserts after the last folder and ahead of the games, and ignores a name that is already listed.
void frmOpen::AddFolderEntry(const QString& name) {
    if (std::any_of(entries_.begin(), entries_.end(), [&](const ProjectEntry& e) { return e.name == name; }))
        return;
    const auto lastFolder = std::find_if(entries_.rbegin(), entries_.rend(), [](const ProjectEntry& e) {
        return e.isFolder;
    });
    // Turns the reverse position into a forward index. With "..", "A" and one game, the search
    // from the back stops at "A" and the difference is 2, the place just after it. With no folder
    // the search reaches the end and the index is 0.
    const auto at = static_cast<int>(entries_.rend() - lastFolder);
    ProjectEntry entry{name, {}, true};
    // The picture is made from the entry, so this has to come before the entry is moved into the
    // vector.
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(EntryPicture(entry))), name);
    entries_.insert(entries_.begin() + at, std::move(entry));
    listProjects->insertItem(at, item);
}

// Appends to both containers. As AddFolderEntry inserts ahead of the games, the two kinds stay
// apart even though RefreshProjectList meets them mixed.
void frmOpen::AddProjectEntry(const QString& name) {
    ProjectEntry entry{name, ReadProjectIcon(QDir(GetProjectsFolder()).filePath(name)), false};
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(EntryPicture(entry))), name);
    entries_.push_back(std::move(entry));
    listProjects->addItem(item);
}

// The entry's picture on the list's background: the folder picture with its
// magenta key, a project's icon with its transparent black, else the main
// window's icon. A picture that cannot be made falls back to the main
// window's icon.
QImage frmOpen::EntryPicture(const ProjectEntry& entry) const {
    const QColor background = listProjects->palette().color(QPalette::Base);
    QImage picture;
    if (entry.isFolder && !folderPicture_.isNull())
        picture = ReplaceKeyColor(folderPicture_, 0xFFFF00FFu, background);
    else if (!entry.isFolder && entry.icon.tgKind == calvix::GraphicPicture && !entry.icon.tgPicture.empty())
        picture = ReplaceKeyColor(Picture(entry.icon.tgPicture), 0u, background);
    // Also reached by a project without an icon, as the picture is still null then. If the main
    // window has no icon either, the entry is shown by name alone.
    if (picture.isNull()) picture = main_.windowIcon().pixmap(ItemSide, ItemSide).toImage();
    if (picture.isNull()) return {};
    return ItemSized(picture);
}

// With no valid row the name is empty and the result is the projects folder itself followed by a
// slash. The callers therefore check the row first; for Delete in particular this guards the whole
// folder.
QString frmOpen::SelectedProjectPath() const {
    const int row = listProjects->currentRow();
    const QString name = row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[size_t(row)].name : QString();
    return GetProjectsFolder() + QLatin1Char('/') + name;
}

void frmOpen::SelectionChanged() {
    const int row = listProjects->currentRow();
    const bool selected = row >= 0 && row < static_cast<int>(entries_.size());
    // ".." names the parent folder and a plain folder is no game: neither
    // may be renamed, deleted or played through the way up, nor a folder played.
    const bool up = selected && entries_[size_t(row)].name == UpEntry;
    const bool project = selected && !entries_[size_t(row)].isFolder;
    buttonOK->setEnabled(selected);
    buttonTest->setEnabled(project);
    buttonRename->setEnabled(selected && !up);
    buttonDelete->setEnabled(selected && !up);
}

void frmOpen::buttonOK_Click() {
    const int row = listProjects->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    // A copy, because RefreshProjectList empties the vector the entry comes from.
    const ProjectEntry entry = entries_[size_t(row)];
    if (entry.isFolder) {
        if (entry.name == UpEntry)
            ProjectListFolder.truncate(std::max<qsizetype>(ProjectListFolder.lastIndexOf(QLatin1Char('/')), 0));
        else
            ProjectListFolder += QLatin1Char('/') + entry.name;
        RefreshProjectList();
        return;
    }
    // Has to come before the two assignments below, since closing clears GameName and GameFolder.
    // When the user cancels, the current project stays open.
    if (!CloseOpenProject(QStringLiteral("closing"))) return;
    GameName = entry.name;
    GameFolder = SelectedProjectPath();
    ShowTip();
    // A stored non-zero choice means the tip will close by itself, so the check box is ticked for
    // the loader call below and, like the Close button, hidden.
    if (ReadIniInteger(EditorSettingsFile(), EditorSection, QStringLiteral("TipClose"), 0) != 0) {
        checkTipClose->setChecked(true);
        checkTipClose->hide();
        buttonClose->hide();
    }
    picTip->show();
    LoadProject(false, checkTipClose->isChecked());
}

// A random line of the tips file; none when the file is missing or empty.
void frmOpen::ShowTip() {
    QFile file(EditorShareFolder() + QStringLiteral("/dyk.txt"));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QStringList tips = bytes.isEmpty() ? QStringList() : ReadTextLines(bytes);
    txtInfo->setVisible(!tips.isEmpty());
    // bounded excludes its upper limit, so with 20 tips the index runs from 0 to 19. The empty
    // case is decided first, since there is no valid index then.
    txtTip->setText(tips.isEmpty() ? QString() : tips[QRandomGenerator::global()->bounded(int(tips.size()))]);
}

void frmOpen::LoadProject(bool newFromTemplate, bool autoClose) {
    hooks_.loadProject(newFromTemplate, autoClose, *this);
}

bool frmOpen::ShowWhatsNew() {
    frmHelpNew notice(this);
    return notice.exec() == QDialog::Accepted;
}

void frmOpen::HideTip() { picTip->hide(); }

void frmOpen::PrepareRenderTarget() { main_.ShowLoadingScreen(); }

// The one list that BeginBusy hides and RestoreControls shows, so a control added here is covered
// both ways. The tutorial button is not in it and stays visible.
std::vector<QWidget*> frmOpen::BusyControls() const {
    return {buttonOK,    buttonTest,   buttonRename, buttonDelete, buttonCancel,
            buttonNew,   buttonFolder, listProjects, txtboxFolder, buttonBrowse};
}

void frmOpen::BeginBusy() {
    // Override cursors are stacked. Setting one only when not yet busy means that a repeated
    // BeginBusy still needs just the single restore in EndBusy.
    if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
    progress->setRange(0, 1000);
    progress->setValue(0);
    progress->show();
    for (QWidget* control : BusyControls()) control->hide();
    // Draws at once instead of waiting for the event loop, which may not run again until the work
    // is over.
    repaint();
}

void frmOpen::SetProgress(double value, double maximum) {
    // Scales to the bar's range of 0 to 1000: 30 of 120 gives 250. A maximum of zero or less
    // counts as no progress, which avoids a division by zero, and values beyond the ends are
    // clamped.
    const double part = maximum > 0 ? std::clamp(value / maximum, 0.0, 1.0) : 0.0;
    progress->setValue(static_cast<int>(part * 1000.0));
}

// Leaves the controls hidden; RestoreControls is the step that brings them back. A second call
// does no harm, as busy_ guards the cursor.
void frmOpen::EndBusy() {
    progress->hide();
    if (busy_) QApplication::restoreOverrideCursor();
    busy_ = false;
}

void frmOpen::RestoreControls() {
    EndBusy();
    for (QWidget* control : BusyControls()) control->show();
    picTip->hide();
}

void frmOpen::ShowMessage(const QString& text, const QString& caption, MessageIcon icon) {
    ShowMessageBox(this, MessageBoxIcon(icon), caption, text);
}

bool frmOpen::CloseProject(const QString& action) { return CloseOpenProject(action); }

// No project is open afterwards, so its folder and name go too; the main
// window would otherwise take the closed state for the editor's end.
bool frmOpen::CloseOpenProject(const QString& action) {
    // When closing is refused, the globals must keep describing the project that is still open.
    if (!main_.CloseProject(action)) return false;
    PanelKind = 0;
    GameFolder.clear();
    GameName.clear();
    return true;
}

void frmOpen::BuildProjectTree(bool newFromTemplate) { tk::BuildProjectTree(main_, newFromTemplate); }

void frmOpen::Unload() { done(QDialog::Accepted); }

bool frmOpen::CloseSelectedIfOpen(const QString& action) {
    // The paths are cleaned so that a doubled or trailing slash does not hide a match. An empty
    // GameFolder means that no project is open. True therefore means the caller may go on, whether
    // or not anything had to be closed.
    if (QDir::cleanPath(SelectedProjectPath()) != QDir::cleanPath(GameFolder) || GameFolder.isEmpty()) return true;
    return CloseOpenProject(action);
}

bool frmOpen::AskYesNo(const QString& title, const QString& question, bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, title, question,
                    QMessageBox::Yes | QMessageBox::No, this);
    // The questions contain folder names, which must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    // Pressing Enter without reading then declines, which matters as both uses lead to a deletion.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void frmOpen::Play() {
    const int row = listProjects->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size()) || entries_[size_t(row)].isFolder) return;
    if (!CloseOpenProject(QStringLiteral("playing"))) return;
    const QString project = SelectedProjectPath();
    // Keeps the dialog from taking clicks, such as a second Play, until StartProgram has returned.
    setEnabled(false);
    WriteIniString(EditorSettingsFile(), EditorSection, QStringLiteral("Test"), QStringLiteral(""));
    // The engine gets the project folder as a single argument ending in a slash. A result other
    // than 0 is treated below as a failed start.
    const int32_t started = StartProgram(hooks_.testPlayProgram, {project + QLatin1Char('/')}, QString());
    setEnabled(true);
    raise();
    activateWindow();
    if (started != 0) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Test Error"),
                       QStringLiteral("Could not start the test-play engine ") + hooks_.testPlayProgram +
                           QLatin1Char('.'));
        return;
    }
    // The crash mark is looked up in the game's own settings. A missing file or key reads as no
    // crash, and the method ends without a question.
    const QString settings = FindProjectFile(project, QStringLiteral("SETTINGS.INI"));
    if (settings.isEmpty() || ReadIniInteger(settings, QStringLiteral("Debug"), QStringLiteral("Crash"), 0) == 0)
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Test Error"),
                    QStringLiteral("As the game has crashed, would you like to submit your project for diagnosis so "
                                   "it can eventually be fixed?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (box.exec() == QMessageBox::Yes && hooks_.bugReport) hooks_.bugReport(this);
}

// Asks again until the name passes both checks or the user cancels. On false the answer holds no
// usable name, so callers must return without reading it.
bool frmOpen::AskName(const QString& title, const QString& question, const QString& what, const QString& preset,
                      QString& answer) {
    const QString folder = GetProjectsFolder() + QLatin1Char('/');
    answer = preset;
    for (;;) {
        bool ok = false;
        // The last input is offered again as the preset, so a refused name can be corrected
        // instead of typed anew.
        answer = QInputDialog::getText(this, title, question, QLineEdit::Normal, answer, &ok);
        if (!ok) return false;
        if (!ValidateFileName(answer, what, folder, QString(), this)) continue;
        const QString problem = ProjectNameProblem(answer, what);
        if (problem.isEmpty()) return true;
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Error"), problem);
    }
}

void frmOpen::NewFolder() {
    QString name;
    if (!AskName(QStringLiteral("New Folder"), QStringLiteral("Please specify name of new folder:"),
                 QStringLiteral("folder"), QString(), name))
        return;
    if (!QDir(GetProjectsFolder()).mkdir(name))
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"),
                       QStringLiteral("Could not create the folder ") + GetProjectsFolder() + QLatin1Char('/') + name +
                           QLatin1Char('.'));
    // Also runs after a failure, so the list shows what is really on disk. A new folder appears
    // among the folders, since it holds no game file yet.
    RefreshProjectList();
}

void frmOpen::Rename() {
    const int row = listProjects->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size()) || entries_[size_t(row)].name == UpEntry) return;
    // Taken while the row is still selected; the refresh at the end drops the selection.
    const QString oldPath = SelectedProjectPath();
    // An open project is closed before its folder moves, because GameFolder would otherwise go on
    // naming the old path.
    if (!CloseSelectedIfOpen(QStringLiteral("renaming"))) return;
    QString name;
    if (!AskName(QStringLiteral("Rename Game"), QStringLiteral("Please specify new name of the project:"),
                 QStringLiteral("game"), entries_[size_t(row)].name, name))
        return;
    const QString newPath = GetProjectsFolder() + QLatin1Char('/') + name;
    ShowMessageBox(this, QMessageBox::NoIcon, QStringLiteral("Rename Game"), oldPath + QLatin1Char('\n') + newPath);
    if (!QDir().rename(oldPath, newPath))
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"),
                       QStringLiteral("Could not rename ") + oldPath + QStringLiteral(" to ") + newPath +
                           QLatin1Char('.'));
    RefreshProjectList();
}

void frmOpen::Delete() {
    const int row = listProjects->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size()) || entries_[size_t(row)].name == UpEntry) return;
    const QString path = SelectedProjectPath();
    // As in Rename, the project must not stay open while its folder goes away. Other open projects
    // are left alone.
    if (!CloseSelectedIfOpen(QStringLiteral("deleting"))) return;
    if (!AskYesNo(QStringLiteral("Delete"),
                  QStringLiteral("Are you sure you want to move \"%1\" to the trash?").arg(path), false))
        return;
    // Permanent removal is tried only when the trash fails, and only after a second question with
    // a warning icon. Declining it returns without a refresh, as nothing has changed.
    if (!hooks_.moveToTrash(path)) {
        if (!AskYesNo(QStringLiteral("Delete"),
                      QStringLiteral("\"%1\" cannot be moved to the trash.  Delete it for good?  This cannot be "
                                     "undone.")
                          .arg(path),
                      true))
            return;
        // A failure can leave part of the tree deleted, so the list is refreshed below in this
        // case too.
        if (!RemoveTreeWithoutFollowingLinks(path)) {
            ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"),
                           QStringLiteral("Could not delete everything in ") + path + QLatin1Char('.'));
        }
    }
    RefreshProjectList();
}

void frmOpen::Browse() {
    // Reset first, so that a menu closed without a choice is told apart from the choices 0 and 1
    // and ends in the plain return.
    FolderChoice = -1;
    main_.mnuFolder->exec(QCursor::pos());
    const QString settings = EditorSettingsFile();
    const QString key = QStringLiteral("Project Folder");
    if (FolderChoice == 0) {
        // A null value removes the key: the default folder applies again.
        WriteIniString(settings, EditorSection, key, QString());
    } else if (FolderChoice == 1) {
        const QString folder = hooks_.pickFolder(this, QStringLiteral("Select Folder"));
        // An empty answer means that no folder was picked, so the stored setting and the list stay
        // as they are.
        if (folder.isEmpty()) return;
        WriteIniString(settings, EditorSection, key, folder);
    } else {
        return;
    }
    // The path walked down belongs to the former top folder and may not exist under the new one,
    // so it goes before the refresh.
    ProjectListFolder.clear();
    RefreshProjectList();
}

void frmOpen::NewGame() {
    // Tested before hiding, as otherwise the dialog would vanish with nothing to take its place.
    if (!hooks_.newGame) return;
    hide();
    hooks_.newGame();
}

void frmOpen::HelpForBeginners() {
    // Opens the main window's help menu with its corner at the lower left of the button.
    main_.mnuHelp->exec(buttonTutorial->mapToGlobal(QPoint(0, buttonTutorial->height())));
}

void frmOpen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Run on showing and not in the constructor, so that the dialog is there before the beginner's
    // help is triggered.
    FirstRunCheck();
}

void frmOpen::FirstRunCheck() {
    const QString settings = EditorSettingsFile();
    if (ReadIniInteger(settings, EditorSection, QStringLiteral("First"), 0) != 0) return;
    // Written before the action is triggered, so that another show event during the help finds the
    // mark and does not trigger it again.
    WriteIniString(settings, EditorSection, QStringLiteral("First"), QStringLiteral("1"));
    main_.mnuHelpBeginner->trigger();
}

// buttonOK_Click reads this value the next time a game is opened.
void frmOpen::TipCloseClicked() {
    WriteIniString(EditorSettingsFile(), EditorSection, QStringLiteral("TipClose"),
                   checkTipClose->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace tk
