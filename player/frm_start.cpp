#include "player/frm_start.h"

#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/hooks/host_port.h"
#include "engine/io/data_package.h"
#include "engine/io/icon_file.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/render/direct3d.h"
#include "engine/render/primitives.h"
#include "engine/session/audio_backend.h"
#include "engine/session/speech.h"
#include "engine/session/user_settings.h"
#include "engine/world/game_loop.h"
#include "player/frm_detail.h"
#include "player/frm_main.h"
#include "player/frm_sound.h"
#include "player/frm_start_load.h"
#include "player/game_icon.h"
#include "player/frm_video.h"
#include "player/frm_voice.h"
#include "player/media_devices.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrlQuery>

#include <cstdio>
#include <utility>

namespace tk {

namespace {

constexpr int ButtonLeft = 4;
constexpr int ButtonWidth = 161;
constexpr int ButtonHeight = 33;
constexpr int WindowWidth = 640;
constexpr int WindowHeight = 440;
constexpr int FooterHeight = 20;
constexpr int SoundButton = 6;
constexpr int VoiceButton = 7;
constexpr int WebsiteButton = 8;
// The largest web page shown, and how long it may take to come.
constexpr qint64 WebPageLimit = 1024 * 1024;
constexpr int WebPageTimeout = 10000;

const QString ResourceFileError = QStringLiteral("Resource File Error");

QString Shown(const QString& text) { return text == QStringLiteral("#") ? QString() : text; }

void Critical(const QString& text, const QString& caption) { Host().ShowMessage(text, caption, MessageIcon::Error); }

// The sentence part that names an address, or nothing without one.
QString Naming(const QString& before, const QString& address, const QString& after) {
    return address.isEmpty() ? QString() : before + address + after;
}

QString DirectXFailure() {
    return QStringLiteral("DirectX 8 couldn't initialize properly.  This could be that you do not have the required "
                          "DirectX 8 libraries, or you do not have DirectX 8 installed at all.  Most likely it is "
                          "the later case") +
           Naming(QStringLiteral(", if so, please goto "), MakerWebAddress,
                  QStringLiteral(" to download the latest version of DirectX")) +
           QStringLiteral(".  If it is the first case, then you must install this program properly using the setup "
                          "program provided.") +
           Naming(QStringLiteral("\r\nIf you continue to have problems, and you've done everything you can, please "
                                 "do not hesitate in e-mailing me at "),
                  MakerContactAddress, QString());
}

QString LayerFailure(const QString& layer) {
    return QStringLiteral("DirectX 8 : %1 couldn't initialize properly.  Although DirectX 8 itself initialized "
                          "perfectly.  This is a major error and is beyond our control to fix this problem")
               .arg(layer) +
           (MakerWebAddress.isEmpty() ? QStringLiteral(".") : QStringLiteral(", please contact ") + MakerWebAddress);
}

bool SameFolder(const QString& a, const QString& b) {
    const QFileInfo left(a), right(b);
    if (left.exists() && right.exists()) return left.canonicalFilePath() == right.canonicalFilePath();
    return QDir::cleanPath(left.absoluteFilePath()) == QDir::cleanPath(right.absoluteFilePath());
}

}  // namespace

StartMenuRun::StartMenuRun()
    : programFolder(QCoreApplication::applicationDirPath()),
      startSession([](QString& saveFile, const std::function<void()>& unloaded) {
          frmMain window;
          window.unloaded = unloaded;
          window.start(saveFile);
      }),
      openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      showOptionDialog([](int button, const std::function<void()>& closed) {
          QDialog* dialog = nullptr;
          switch (button) {
              case 3: dialog = new frmVideo(closed); break;
              case 4: dialog = new frmDetail(closed); break;
              case 6: dialog = new frmSound(closed); break;
              case 7: dialog = new frmVoice(closed); break;
              default: closed(); return;
          }
          QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
          dialog->show();
      }),
      quit([] { QCoreApplication::quit(); }),
      menuSettings(PackageMenuSettings) {}

std::array<MenuButtonPlace, MenuButtonCount> LayOutMenuButtons(const std::array<QString, MenuButtonCount>& captions) {
    std::array<MenuButtonPlace, MenuButtonCount> places{};
    int position = 4;
    int previous = -1;
    bool groupOpened = false;
    for (int i = 0; i < MenuButtonCount; ++i) {
        const bool shown = i == 0 || i == MenuButtonCount - 1 || captions[size_t(i)] != QStringLiteral("#");
        if (!shown) continue;
        if (i == 8 || i == 9) {
            position += 4;
        } else if (i >= 3 && i <= 7 && !groupOpened) {
            groupOpened = true;
            if (previous < 3) position += 4;
        }
        places[size_t(i)] = {true, position};
        position += ButtonHeight + 4;
        previous = i;
    }
    return places;
}

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
           !url.host().isEmpty();
}

QUrl GamePageUrl(int32_t gameId) {
    if (GameServerAddress.isEmpty()) return {};
    QUrl url(GameServerAddress + QStringLiteral("/client/game.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("i"), QString::number(gameId));
    url.setQuery(query);
    return url;
}

frmStart::frmStart(StartMenuRun& run) : run_(run) {
    setObjectName(QStringLiteral("frmStart"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(WindowWidth, WindowHeight);
    for (int i = 0; i < MenuButtonCount; ++i) {
        QPushButton* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("buttonAction%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { ClickAction(i); });
        buttonAction[size_t(i)] = button;
    }
    txtInfo = new QLabel(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setGeometry(ButtonLeft, WindowHeight - FooterHeight - 4, WindowWidth - 2 * ButtonLeft, FooterHeight);
    picSite = new QWidget(this);
    picSite->setObjectName(QStringLiteral("picSite"));
    picSite->setGeometry(ButtonLeft * 2 + ButtonWidth, 4, WindowWidth - ButtonWidth - ButtonLeft * 3,
                         WindowHeight - FooterHeight - 12);
}

// The run's QPointer forgets a deleted menu by itself; a window deleted at
// the program's end must not reach the run, which may be gone.
frmStart::~frmStart() = default;

bool frmStart::Initialize(StartMenuRun& run, const QString& commandLine) {
    SeedRandomFromMachine();
    QString package;
    QString failure = QStringLiteral("Could not load resource file properly.");
    if (!commandLine.isEmpty()) {
        QString path = commandLine;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A bare file name has no folder part: it names a package in the
        // current folder.
        const QFileInfo info(path);
        GameFolder = info.absolutePath();
        package = info.absoluteFilePath();
    } else {
        GameFolder = run.programFolder;
        package = PackageFilePath(GameFolder);
        failure += QStringLiteral("  Make sure %1 is located in the same folder as %2.")
                       .arg(PackageFileName, QFileInfo(run.programName).completeBaseName());
    }
    // A damaged package gives one box, its reason after the failure; a
    // missing one has had its own "Could not find:" box.
    try {
        if (LoadDataPackage(package, true) != 0) {
            Critical(failure, ResourceFileError);
            return false;
        }
    } catch (const Error& error) {
        Critical(failure + QStringLiteral("\n\n") + error.text, ResourceFileError);
        return false;
    }
    GameName = QDir(GameFolder).dirName();
    GameUserFolder = GetGameUserFolder(GameFolder);
    // The player keeps everything of a game in its own folder, the backup
    // of the running game too, so two games never share a file.
    UserFolder = GameUserFolder;
    return true;
}

frmStart* frmStart::ShowMenu(StartMenuRun& run) {
    frmStart* menu = new frmStart(run);
    run.menu = menu;
    if (!menu->Load()) return nullptr;
    menu->show();
    menu->Activate();
    return run.menu == menu ? menu : nullptr;
}

bool frmStart::Load() {
    MigrateUserFiles();
    const MenuSettings settings = run_.menuSettings();
    SetIcon();
    setWindowTitle(Shown(settings.captionTitle));
    txtInfo->setText(Shown(settings.footer));
    const std::array<MenuButtonPlace, MenuButtonCount> places = LayOutMenuButtons(settings.captions);
    for (int i = 0; i < MenuButtonCount; ++i) {
        QPushButton* button = buttonAction[size_t(i)];
        button->setText(settings.captions[size_t(i)]);
        button->setGeometry(ButtonLeft, places[size_t(i)].top, ButtonWidth, ButtonHeight);
        button->setVisible(places[size_t(i)].shown);
    }
    buttonAction[WebsiteButton]->setProperty("tag", settings.websiteUrl);
    if (run_.webPanel) ShowWebPanel();
    if (run_.rootObjectsCreated) return true;
    run_.rootObjectsCreated = true;
    ReadFirstLoadSettings(settings.voice);
    if (CreateRootObjects()) {
        if (!run_.automaticRun) return true;
        RunAutomatically();
        return false;
    }
    ReleaseMediaDevices();
    Unload();
    run_.quit();
    return false;
}

void frmStart::MigrateUserFiles() {
    const QString user = GetGameUserFolder(GameFolder);
    if (SameFolder(user, GameFolder) || FindProjectFile(GameFolder, QStringLiteral("SETTINGS.INI")).isEmpty()) return;
    for (const char* name : {"SETTINGS.INI", "SAVE0.qSV", "SAVE1.qSV", "SAVE2.qSV", "SAVE3.qSV"}) {
        const QString from = FindProjectFile(GameFolder, QLatin1String(name));
        if (from.isEmpty()) continue;
        // A file already in the user folder is kept: the rename and the copy
        // refuse it.
        const QString to = QDir(user).filePath(QLatin1String(name));
        if (run_.moveUserFiles)
            QFile::rename(from, to);
        else if (FindProjectFile(user, QLatin1String(name)).isEmpty())
            QFile::copy(from, to);
    }
}

void frmStart::SetIcon() {
    const QImage image = GameIconImage();
    if (!image.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void frmStart::ShowWebPanel() {
    web = new QTextBrowser(this);
    web->setObjectName(QStringLiteral("web"));
    web->setGeometry(picSite->geometry());
    web->setOpenLinks(false);
    web->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    web->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(web, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { NavigateWebPanel(page_.resolved(link)); });
    const int32_t id = ReadIniInteger(QDir(run_.programFolder).filePath(QStringLiteral("game.ini")),
                                      QStringLiteral("game"), QStringLiteral("id"), 0);
    // Without a server the panel stays empty, as when offline.
    if (const QUrl page = GamePageUrl(id); !page.isEmpty()) NavigateWebPanel(page);
    web->show();
}

void frmStart::NavigateWebPanel(const QUrl& url) {
    const QString address = url.toString();
    if (GameServerAddress.isEmpty() || !address.startsWith(GameServerAddress, Qt::CaseInsensitive)) {
        // Not the maker's: the user's browser opens it.
        if (IsWebAddress(url)) run_.openUrl(url);
        return;
    }
    const bool gamePage = address.startsWith(GameServerAddress + QStringLiteral("/client/game.php"), Qt::CaseInsensitive);
    web->resize(gamePage ? picSite->width() : width() - 8, web->height());
    FetchPage(url);
}

void frmStart::FetchPage(const QUrl& url) {
    if (network_ == nullptr) network_ = new QNetworkAccessManager(this);
    page_ = url;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(WebPageTimeout);
    QNetworkReply* reply = network_->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > WebPageLimit) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError || reply->request().url() != page_) return;
        web->setHtml(QString::fromUtf8(reply->read(WebPageLimit)));
    });
}

bool frmStart::CreateRootObjects() {
    if (const int32_t n = CreateDirectX(); n != 0) {
        Critical(DirectXFailure(), QStringLiteral("DirectX 8 Initialization Error %1").arg(n));
        return false;
    }
    if (const int32_t n = CreateDirectInput(); n != 0) {
        Critical(LayerFailure(QStringLiteral("DirectInput 8")),
                 QStringLiteral("DirectX 8 : DirectInput 8 Initialization Error %1").arg(n));
        return false;
    }
    StartVertexFormat = ScreenVertexFormat;
    if (const int32_t n = CreateDirect3D(); n != 0) {
        Critical(LayerFailure(QStringLiteral("Direct3D 8")),
                 QStringLiteral("DirectX 8 : Direct3D 8 Initialization Error %1").arg(n));
        return false;
    }
    return true;
}

void frmStart::Activate() {
    const bool soundAllowed = !run_.activating || run_.activating();
    const MenuSettings settings = run_.menuSettings();
    ApplyDesignSettings(settings);
    ReadVideoSettings(settings.fullscreen);
    if (!soundAllowed) {
        SoundEnabled = false;
    } else if (AudioDevice() == nullptr && !StartAudio()) {
        SoundEnabled = false;
        buttonAction[SoundButton]->setEnabled(false);
        // One line, once a run, says why there is no sound; the audio
        // libraries keep quiet.
        static bool told = false;
        if (!std::exchange(told, true))
            std::fprintf(stderr, "%s: sound is off: no audio output device could be opened.\n",
                         QCoreApplication::applicationName().toLocal8Bit().constData());
    }
    if (!SpeechVoiceExists()) {
        if (CreateSpeechVoice() != 0) {
            SpeechEnabled = false;
            buttonAction[VoiceButton]->setEnabled(false);
        } else if (const int32_t voices = ListVoices(); voices <= VoiceIndex) {  // the user's index, never + 1
            if (voices == 0) {
                SpeechEnabled = false;
                return;
            }
            VoiceIndex = 0;
        }
    }
    if (!SpeechEnabled) return;
    SelectVoice(VoiceIndex);
    SetSpeechRate(VoiceRate);
    SetSpeechVolume(VoiceVolume);
    Speak(QStringLiteral("Main Menu"), SpeakAtOnce);
}

void frmStart::ClickAction(int index) {
    if (!run_.optionButtons && index != 0 && index != MenuButtonCount - 1) return;
    switch (index) {
        case 0:
            if (SpeechEnabled)
                Speak(buttonAction[0]->text().remove(QLatin1Char('&')), SpeakAndWait);
            else
                ReleaseSpeech();
            StartSession(QString());
            break;
        case 1: {
            StartMenuRun& run = run_;
            Unload();
            frmStartLoad::ShowDialog(run);
            break;
        }
        case 3:
        case 4:
        case 6:
        case 7: OpenDialog(index); break;
        case 5:
            hide();
            if (SpeechEnabled) Speak(QStringLiteral("Input Options"), SpeakAtOnce);
            show();
            Activate();
            break;
        case WebsiteButton: {
            const QUrl url(buttonAction[WebsiteButton]->property("tag").toString());
            if (IsWebAddress(url) && run_.openUrl(url) && SpeechEnabled)
                Speak(QStringLiteral("Loading website."), SpeakAndWait);
            break;
        }
        case 9: {
            StartMenuRun& run = run_;
            QueryUnload(0);
            Unload();
            run.quit();
            break;
        }
        default: break;
    }
}

void frmStart::RunAutomatically() {
    QPointer<frmStart> self(this);
    Activate();
    ClickAction(0);
    // The session has unloaded the window, whose deletion waits for an event
    // loop, which a run without the menu never enters.
    if (self) self->ClickAction(MenuButtonCount - 1);
}

void frmStart::StartSession(QString saveFile) {
    StartMenuRun& run = run_;
    Unload();
    StartSessionFromMenu(run, saveFile);
}

void frmStart::OpenDialog(int index) {
    StartMenuRun& run = run_;
    Unload();
    run.showOptionDialog(index, [&run] { ShowMenu(run); });
}

void frmStart::QueryUnload(int unloadMode) {
    if (unloadMode != 0) return;
    if (SpeechEnabled) Speak(QStringLiteral("Quit"), SpeakAndWait);
    ReleaseMediaDevices();
}

void frmStart::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (run_.menu == this) run_.menu = nullptr;
    hide();
    // Deleted once the event that unloads it has returned.
    deleteLater();
}

void frmStart::closeEvent(QCloseEvent* event) {
    event->accept();
    if (unloaded_) return;
    StartMenuRun& run = run_;
    QueryUnload(0);
    Unload();
    run.quit();
}

void StartSessionFromMenu(StartMenuRun& run, QString saveFile) {
    run.startSession(saveFile, [&run] { frmStart::ShowMenu(run); });
    // A window that could not be made never unloads: the menu comes back all
    // the same, unless it is never to be shown.
    if (run.menu == nullptr && !run.automaticRun) frmStart::ShowMenu(run);
}

}  // namespace tk
