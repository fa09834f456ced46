/*
 * Shows the engine's messages and feeds events to the player's parts. ShowMessage fills in a
 * PlayerMessageBox and hands it to the replaceable display function, which starts out as
 * ShowPlayerMessageBox. PumpEvents empties Qt's queue and then SDL's, passing SDL events to
 * whatever SetMedia and SetGameWindow last registered.
 */
#include "player/player_host.h"

#include "engine/input/input_devices.h"
#include "engine/render/direct3d.h"
#include "platform/input/sdl_input.h"
#include "player/frm_main.h"
#include "player/sdl_media.h"

#include <QApplication>
#include <QMessageBox>

#include <SDL.h>

#include <cstdio>

namespace tk {

namespace {

uint32_t SdlIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error: return SDL_MESSAGEBOX_ERROR;
        case MessageIcon::Warning: return SDL_MESSAGEBOX_WARNING;
        // SDL has no flag for a question, so it shows as information; Qt below has an icon for
        // each.
        case MessageIcon::Information:
        case MessageIcon::Question: return SDL_MESSAGEBOX_INFORMATION;
        case MessageIcon::None: break;
    }
    return 0;
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void ShowPlayerMessageBox(const PlayerMessageBox& box) {
    // Where SDL cannot show a box (no dialog helper on the desktop), Qt's
    // shows it, so that no box is lost.
    if (box.parent != nullptr &&
        SDL_ShowSimpleMessageBox(SdlIcon(box.icon), box.caption.toUtf8().constData(), box.text.toUtf8().constData(),
                                 box.parent) == 0)
        return;
    // A widget needs a QApplication: with none, or only a QCoreApplication, creating the box would
    // abort the program.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    QMessageBox message(QtIcon(box.icon), box.caption, box.text, QMessageBox::Ok, QApplication::activeWindow());
    message.exec();
}

void PrintPlayerMessageBox(const char* program, const PlayerMessageBox& box) {
    QString text = box.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s: %s: %s\n", program, box.caption.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    std::fflush(stderr);
}

PlayerHost::PlayerHost() : display(ShowPlayerMessageBox) {}

void PlayerHost::ShowMessage(const QString& text, const QString& caption, MessageIcon icon) {
    // The parent is looked up for each message, so a box raised after the window is unloaded gets
    // null and goes to Qt.
    PlayerMessageBox box{text, caption.isEmpty() ? PlayerTitle : caption, icon,
                         gameWindow_ != nullptr ? gameWindow_->Window() : nullptr};
    if (display) display(box);
}

bool PlayerHost::IsDisplayWindowed() { return Windowed; }

void PlayerHost::PumpEvents() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
    // Until SDL's events are started there is no queue to poll, and only Qt is pumped.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The cast gives null when DirectInput is empty or holds another kind of input system; the
        // event then skips this step.
        if (auto* input = dynamic_cast<input::SdlInput*>(DirectInput.get())) input->HandleEvent(event);
        if (media_ != nullptr) media_->HandleEvent(event);
        // The window may be unloaded by what an event starts; it is asked again for each.
        if (gameWindow_ != nullptr) gameWindow_->HandleEvent(event);
    }
}

}  // namespace tk
