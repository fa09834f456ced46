#include "player/frm_main.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/io/icon_file.h"
#include "engine/io/project_files.h"
#include "engine/load/data_defaults.h"
#include "engine/load/linking.h"
#include "engine/load/load_order.h"
#include "engine/load/map_references.h"
#include "engine/load/resource_release.h"
#include "engine/model/message_boxes.h"
#include "engine/model/script_state.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/script/saved_games.h"
#include "engine/session/audio_backend.h"
#include "engine/session/game_information.h"
#include "engine/session/loading_screen.h"
#include "engine/session/logs.h"
#include "engine/session/resource_loading.h"
#include "engine/session/user_settings.h"
#include "engine/session/window_mode.h"
#include "engine/world/frame_update.h"
#include "engine/world/game_loop.h"
#include "engine/world/text_layout.h"
#include "player/game_icon.h"
#include "player/player_host.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <SDL.h>

#include <algorithm>
#include <exception>

namespace tk {

namespace {

// Every resource kind.
constexpr int32_t AllResources = 0x1FFBF;
constexpr int KeyBackspace = 8;

void Log(const QString& text) { WriteLog(text); }

PlayerHost* PlayerHostInForce() { return dynamic_cast<PlayerHost*>(&Host()); }

void SetVolumes() {
    audio::Device* device = AudioDevice();
    if (device == nullptr) return;
    const float level = static_cast<float>(std::clamp(SoundVolume, 0, 100)) / 100.0f;
    for (audio::VolumeGroup group : {audio::VolumeGroup::Samples, audio::VolumeGroup::Streams, audio::VolumeGroup::Music})
        device->SetGlobalVolume(group, level);
}

// Steps 8 to 13 of a session: the game loaded, started and played; true
// when its loop ran. Load failures have shown their own boxes.
bool LoadAndPlay(QString& saveFile, bool& loadFailed, const SessionSteps& steps) {
    if (!LoadGameInformation(true)) return false;
    if (!LoadSets(false)) return false;
    LoadInterfaces();
    LinkAllMaps();
    LinkDefaultInputSets();
    Log(QStringLiteral("Loading remaining resources."));
    if (InitResources(AllResources) != 0) return false;
    Log(QStringLiteral("Updating DirectX."));
    ApplyWindowMode();
    if (saveFile.isEmpty()) {
        StartNewGame();
    } else {
        if (LoadGame(saveFile) != 0) {
            QuitRequest = true;
            loadFailed = true;
        }
        saveFile.clear();
    }
    // The start map or the saved game loaded steps of their own.
    FinishLoadingProgress();
    Log(QStringLiteral("Starting game."));
    if (steps.beforeLoop) steps.beforeLoop();
    RunGameLoop();
    return !loadFailed;
}

void SetWindowIcon(SDL_Window* window) {
    QImage image = GameIconImage();
    if (image.isNull()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.bits(), image.width(), image.height(), 32,
                                                              static_cast<int>(image.bytesPerLine()),
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

frmMain::frmMain() = default;

frmMain::~frmMain() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (PlayerHost* host = PlayerHostInForce(); host != nullptr && host->GameWindow() == this)
        host->SetGameWindow(nullptr);
}

bool frmMain::Load() {
    if (window_ != nullptr) return true;
    // Made without the sizing border when the project forbids resolution
    // changes: not every video driver can take it away later.
    const uint32_t sizing = AllowResolutionChange ? SDL_WINDOW_RESIZABLE : 0;
    window_ = SDL_CreateWindow(GameName.toUtf8().constData(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(ScreenWidth, 1), std::max(ScreenHeight, 1),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | sizing);
    if (window_ == nullptr) return false;
    SetWindowIcon(window_);
    SDL_StartTextInput();
    if (PlayerHost* host = PlayerHostInForce()) host->SetGameWindow(this);
    return true;
}

void frmMain::Unload() {
    if (window_ == nullptr) return;
    // The Unload event runs while the window still exists.
    if (unloaded) unloaded();
    Log(QStringLiteral("Unloading window finally."));
    if (PlayerHost* host = PlayerHostInForce(); host != nullptr && host->GameWindow() == this)
        host->SetGameWindow(nullptr);
    SDL_StopTextInput();
    // Nothing may place or reset a window that is gone.
    if (PresentParameters.deviceWindow == reinterpret_cast<gfx::WindowHandle>(window_))
        PresentParameters.deviceWindow = 0;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void frmMain::start(QString& saveFile) {
    bool loadFailed = false;
    played_ = false;
    const bool loaded = Load();
    LocalPlayer = 0;
    QuitRequest = false;
    PlayingFlag = true;
    ViewZoom = 1.0f;
    QDir().mkpath(GameUserFolder);
    OpenLog(QDir(GameUserFolder).filePath(RunLogName));
    if (!loaded) Log(QStringLiteral("Could not create the game window: %1").arg(QString::fromUtf8(SDL_GetError())));
    if (loaded && !AllowResolutionChange) SDL_SetWindowResizable(window_, SDL_FALSE);
    if (loaded && InitDevices(reinterpret_cast<gfx::WindowHandle>(window_), true)) {
        SetVolumes();
        SDL_ShowWindow(window_);
        // A raised error ends the session through the teardown, so that
        // the device, the resources and the log are released all the same.
        try {
            if (steps.shown) steps.shown();
            played_ = LoadAndPlay(saveFile, loadFailed, steps);
        } catch (const Error& error) {
            Log(QStringLiteral("Session error #%1: %2").arg(error.number).arg(error.text));
            Host().ShowMessage(error.text, QStringLiteral("Session Error #%1").arg(error.number), MessageIcon::Error);
        } catch (const std::exception& error) {
            // Memory ran out, or another failure without a number of its own.
            const QString text = QString::fromLocal8Bit(error.what());
            Log(QStringLiteral("Session error #-1: %1").arg(text));
            Host().ShowMessage(text, QStringLiteral("Session Error #-1"), MessageIcon::Error);
        }
        Log(QStringLiteral("Terminating all resources."));
        TerminateResources(AllResources);
        ApplyWindowMode();
        Log(QStringLiteral("Terminating data."));
        InitializeData(true);
        if (steps.dataReleased) steps.dataReleased();
    }
    Log(QStringLiteral("Terminating DirectX."));
    TerminateGraphics();
    Log(QStringLiteral("Fixing window."));
    if (!Windowed && window_ != nullptr) SDL_MaximizeWindow(window_);
    Log(QStringLiteral("Unloading."));
    Unload();
    Log(QStringLiteral("Closing log."));
    CloseLog();
    if (loadFailed)
        Host().ShowMessage(QStringLiteral("Game file does not exist or couldn't be read properly."), QString(),
                           MessageIcon::None);
}

bool frmMain::IsMine(const SDL_Event& event) const {
    const uint32_t id = window_ != nullptr ? SDL_GetWindowID(window_) : 0;
    switch (event.type) {
        case SDL_WINDOWEVENT: return id != 0 && event.window.windowID == id;
        case SDL_TEXTINPUT: return event.text.windowID == 0 || event.text.windowID == id;
        case SDL_KEYDOWN: return event.key.windowID == 0 || event.key.windowID == id;
        default: return true;
    }
}

void frmMain::HandleEvent(const SDL_Event& event) {
    if (window_ == nullptr || !IsMine(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            QuitRequest = true;
            break;
        case SDL_WINDOWEVENT:
            // The close box never unloads the window: the loop or the loader
            // that runs ends the session in its own order.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) QuitRequest = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && RenderDevice) ApplyWindowMode();
            break;
        case SDL_TEXTINPUT: {
            const QString text = QString::fromUtf8(event.text.text);
            for (QChar character : text) KeyPress(character.unicode());
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_BACKSPACE) KeyPress(KeyBackspace);
            break;
        default: break;
    }
}

void frmMain::KeyPress(int code) {
    const int32_t index = MenuState;
    if (index < 0 || index >= MessageBoxCount) return;
    BuiltInMessageBox& box = MessageBoxes[static_cast<size_t>(index)];
    if (box.InputMode != TextEntry) return;
    if (code == KeyBackspace) {
        if (!box.InputText.isEmpty()) box.InputText.chop(1);
    } else if (code < 32) {
        return;
    } else if (box.InputText.size() <= box.MaximumValue) {
        // Compared before adding: the text can hold MaximumValue + 1 characters.
        box.InputText.append(QChar(static_cast<char16_t>(code)));
    }
    int32_t lines = 0;
    box.InputGlyphs = WrapText(0, box.InputText, 0, lines);
}

}  // namespace tk
