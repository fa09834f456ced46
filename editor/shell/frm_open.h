#pragma once

// "New / Open Game": the projects folder's sub-folders as a list (a folder
// holding "intro.qst" in any letter case is a project, any other a folder
// the user can enter), and the commands on them: open a project into the
// editor, play it in the test-play engine, new folder, rename, delete,
// where the projects folder lies, a new game and the beginners' help.
// While a project opens, the window shows a tip and the loader's progress.

#include "editor/project/project_loader.h"

#include <calvix/records.h>

#include <QDialog>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QWidget;

namespace tk {

class mdiMain;

// One line of the list.
struct ProjectEntry {
    QString name;                // the sub-folder's name; ".." for the way up
    calvix::Graphic icon;        // the project's icon as a PNG picture; none when it has no icon
    bool isFolder = false;       // ".." and plain folders
};

// What the window does through other modules; an empty entry takes its
// default where one is given, else does nothing.
struct ProjectListHooks {
    // The project loader (default: tk::LoadProject).
    std::function<void(bool newFromTemplate, bool autoClose, ProjectLoaderWindow& window)> loadProject;
    // The New Game window, told it was opened from this window. Empty: New
    // does nothing.
    std::function<void()> newGame;
    // The bug report window, modal over the owner.
    std::function<void(QWidget* owner)> bugReport;
    // The test-play engine (default: TestPlayProgram()).
    QString testPlayProgram;
    // The folder picker with its title; "" when cancelled (default: the system's).
    std::function<QString(QWidget* owner, const QString& title)> pickFolder;
    // A file or folder into the trash; false when the trash cannot take it
    // (default: QFile::moveToTrash).
    std::function<bool(const QString& path)> moveToTrash;
};

// The test-play engine beside the editor: "drovane" in the folder above the
// program's own.
QString TestPlayProgram();

// Whether the folder holds the game-state file "intro.qst" in any letter case.
bool IsProjectFolder(const QString& folder);

// Removes the file or folder tree without following a symbolic link: a link
// is removed itself, never what it points to. False when anything is left.
bool RemoveTreeWithoutFollowingLinks(const QString& path);

// The picture with every pixel of the key value (alpha included) replaced
// by the opaque background colour.
QImage ReplaceKeyColor(const QImage& picture, QRgb key, QColor background);

class frmOpen : public QDialog, public ProjectLoaderWindow {
    Q_OBJECT

public:
    frmOpen(mdiMain& main, ProjectListHooks hooks, QWidget* owner = nullptr);
    ~frmOpen() override;

    // The list rebuilt from the current folder: "..", then the folders,
    // then the projects.
    void RefreshProjectList();
    // Inserts a folder entry after the last folder, unless one of that name is there.
    void AddFolderEntry(const QString& name);
    // Appends a project entry with the icon of its "icon.ico", if any.
    void AddProjectEntry(const QString& name);
    // The current folder, "/" and the selected entry's name.
    QString SelectedProjectPath() const;
    const std::vector<ProjectEntry>& Entries() const { return entries_; }

    // Open: enters a folder, or opens the selected project.
    void buttonOK_Click();
    // The project in GameFolder and GameName loaded with this window showing
    // the progress.
    void LoadProject(bool newFromTemplate, bool autoClose);

    // ProjectLoaderWindow.
    bool ShowWhatsNew() override;
    void HideTip() override;
    void PrepareRenderTarget() override;
    void BeginBusy() override;
    void SetProgress(double value, double maximum) override;
    void EndBusy() override;
    void RestoreControls() override;
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool CloseProject(const QString& action) override;
    void BuildProjectTree(bool newFromTemplate) override;
    void Unload() override;

    QLabel* picLogo;
    QListWidget* listProjects;
    QPushButton* buttonOK;
    QPushButton* buttonTest;
    QPushButton* buttonRename;
    QPushButton* buttonDelete;
    QPushButton* buttonFolder;
    QPushButton* buttonNew;
    QPushButton* buttonCancel;
    QProgressBar* progress;
    QLineEdit* txtboxFolder;
    QPushButton* buttonBrowse;
    QPushButton* buttonTutorial;
    QWidget* picTip;
    QLabel* txtInfo;
    QLabel* txtTip;
    QCheckBox* checkTipClose;
    QPushButton* buttonClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void SelectionChanged();
    void Play();
    void NewFolder();
    void Rename();
    void Delete();
    void Browse();
    void NewGame();
    void HelpForBeginners();
    void FirstRunCheck();
    void TipCloseClicked();
    void ShowTip();
    // Asks for a name until one is accepted; false when cancelled.
    bool AskName(const QString& title, const QString& question, const QString& what, const QString& preset,
                 QString& answer);
    // The main window's CloseProject; false when cancelled.
    bool CloseOpenProject(const QString& action);
    // Closes the open project first when the selection is it; false when cancelled.
    bool CloseSelectedIfOpen(const QString& action);
    bool AskYesNo(const QString& title, const QString& question, bool warning);
    QImage EntryPicture(const ProjectEntry& entry) const;
    std::vector<QWidget*> BusyControls() const;

    mdiMain& main_;
    ProjectListHooks hooks_;
    std::vector<ProjectEntry> entries_;
    QImage folderPicture_;
    bool busy_ = false;
};

}  // namespace tk
