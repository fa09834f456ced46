#pragma once

// The start menu: the window a player meets first. Initialize opens the
// game's package once per run; each time the window is made (at the start,
// after every session and every option dialog) its Load lays out the menu
// from the project's settings and its Activate reads the video settings and
// opens the audio device and the voice when they are not open yet.

#include "engine/session/menu_settings.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QTextBrowser;

namespace tk {

class frmStart;

// What the menu's instances share over the run, and what its buttons start;
// tests replace the actions.
struct StartMenuRun {
    // The program's folder (the package beside it when no path is given).
    QString programFolder;
    QString programName = QStringLiteral("pellmor");
    // The settings and the root objects of the first Load are done.
    bool rootObjectsCreated = false;

    // One play session (frmMain::start); unloaded runs when its window is
    // unloaded, which shows the menu again.
    std::function<void(QString& saveFile, const std::function<void()>& unloaded)> startSession;
    // Opens an address in the user's browser.
    std::function<bool(const QUrl&)> openUrl;
    // An option dialog of its button (3 video, 4 detail, 6 sound, 7 voice),
    // which runs closed when it closes.
    std::function<void(int button, const std::function<void()>& closed)> showOptionDialog;
    // Ends the program: no window is left.
    std::function<void()> quit;

    // Where the menu's settings come from: the package's DATA.INI.
    std::function<MenuSettings()> menuSettings;
    // Old user files in the game folder are moved into the game's user
    // folder; when false each is copied there only when missing, and the
    // game folder keeps everything.
    bool moveUserFiles = true;
    // The menu has its web panel.
    bool webPanel = true;
    // Run first by every activation; false keeps the audio device closed
    // and the sound switch off.
    std::function<bool()> activating;
    // Buttons 1 to 8 do something; when false only Start and Quit work.
    bool optionButtons = true;
    // Once the first Load has made the root objects it activates the menu,
    // presses Start (one session) and then Quit, and the menu is never
    // shown.
    bool automaticRun = false;

    // The instance shown now; null while a session or a dialog runs.
    QPointer<frmStart> menu;

    StartMenuRun();
};

// The menu's button layout: height 33 from top 4, 4 apart, a further 4
// before each group (0-2, 3-7, 8, 9); "#" hides buttons 1 to 8.
struct MenuButtonPlace {
    bool shown = false;
    int top = 0;
};
std::array<MenuButtonPlace, MenuButtonCount> LayOutMenuButtons(const std::array<QString, MenuButtonCount>& captions);

// The Website button opens only web addresses: http and https.
bool IsWebAddress(const QUrl& url);

// The game page of the menu's web panel on the maker's server; empty
// without a server (GameServerAddress).
QUrl GamePageUrl(int32_t gameId);

// Runs one session from the menu or the load-game dialog (which have
// unloaded themselves) and shows the menu again.
void StartSessionFromMenu(StartMenuRun& run, QString saveFile);

class frmStart : public QWidget {
    Q_OBJECT

public:
    explicit frmStart(StartMenuRun& run);
    ~frmStart() override;

    // The first thing the program does: the package named by the command
    // line (the whole text after the program's name) or DATA.qRC in the
    // program's folder, and the GameFolder, GameName and user folders from
    // it. False, after the box, when the program must end.
    static bool Initialize(StartMenuRun& run, const QString& commandLine);

    // Loads a new instance (Load, show, Activate) as the menu shown now;
    // null when its Load ended the program.
    static frmStart* ShowMenu(StartMenuRun& run);

    // The window's events.
    bool Load();
    void Activate();
    void ClickAction(int index);
    // Closing by the user (mode 0) speaks and releases the media devices;
    // other modes do nothing.
    void QueryUnload(int unloadMode);
    // Hides the window and deletes it once its events have returned.
    void Unload();

    std::array<QPushButton*, MenuButtonCount> buttonAction{};
    QLabel* txtInfo = nullptr;
    QWidget* picSite = nullptr;
    // The web panel, named "web".
    QTextBrowser* web = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MigrateUserFiles();
    void SetIcon();
    void ShowWebPanel();
    void NavigateWebPanel(const QUrl& url);
    // Shows the page's HTML in the panel once it has arrived; a page that
    // cannot be had leaves the panel as it is.
    void FetchPage(const QUrl& url);
    bool CreateRootObjects();
    void RunAutomatically();
    void StartSession(QString saveFile);
    // Unloads the menu, then shows the option dialog of the button.
    void OpenDialog(int index);

    StartMenuRun& run_;
    bool unloaded_ = false;
    QNetworkAccessManager* network_ = nullptr;
    // The page asked for last, against which its links are resolved.
    QUrl page_;
};

}  // namespace tk
