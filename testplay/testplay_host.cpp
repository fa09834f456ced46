/*
 * Puts the slow-script question to the user and holds the host and views that test play installs.
 * A question goes from the host through its replaceable callback to the SDL box over the game
 * window, and falls back to a Qt box when there is no window or SDL reports failure. Where neither
 * box can be shown the answer is Ignore, so the caller gets an answer without waiting for a user.
 */
#include "testplay/testplay_host.h"

#include "player/frm_main.h"

#include <QApplication>
#include <QMessageBox>

#include <SDL.h>

#include <array>

namespace tk {

namespace {

// Over the game window; false when SDL cannot show a box there.
bool AskWithSdl(const PlayerMessageBox& box, SlowScriptAnswer& answer) {
    // The button ids are the enum's own values, so the pressed id can be matched against them
    // below. Return presses Abort and Escape presses Ignore.
    const std::array<SDL_MessageBoxButtonData, 3> buttons = {{
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(SlowScriptAnswer::Abort), "Abort"},
        {0, static_cast<int>(SlowScriptAnswer::Retry), "Retry"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(SlowScriptAnswer::Ignore), "Ignore"},
    }};
    // Named locals, because the box data keeps bare pointers into both byte arrays until the box
    // has closed.
    const QByteArray title = box.caption.toUtf8();
    const QByteArray message = box.text.toUtf8();
    const SDL_MessageBoxData data = {SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                     box.parent,
                                     title.constData(),
                                     message.constData(),
                                     static_cast<int>(buttons.size()),
                                     buttons.data(),
                                     nullptr};
    int pressed = -1;
    // On failure the answer is left untouched and the caller goes on to Qt.
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
    // A box closed without a button answers -1.
    switch (pressed) {
        case static_cast<int>(SlowScriptAnswer::Abort): answer = SlowScriptAnswer::Abort; break;
        case static_cast<int>(SlowScriptAnswer::Retry): answer = SlowScriptAnswer::Retry; break;
        default: answer = SlowScriptAnswer::Ignore; break;
    }
    return true;
}

SlowScriptAnswer AskWithQt(const PlayerMessageBox& box) {
    // A QMessageBox needs a QApplication; with a plain QCoreApplication, or no application at all,
    // the cast gives null.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return SlowScriptAnswer::Ignore;
    QMessageBox question(QMessageBox::Warning, box.caption, box.text,
                         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QApplication::activeWindow());
    question.setDefaultButton(QMessageBox::Abort);
    // Qt would take Abort for Escape and for closing the box.
    question.setEscapeButton(QMessageBox::Ignore);
    switch (question.exec()) {
        case QMessageBox::Abort: return SlowScriptAnswer::Abort;
        case QMessageBox::Retry: return SlowScriptAnswer::Retry;
        default: return SlowScriptAnswer::Ignore;
    }
}

}  // namespace

SlowScriptAnswer AskSlowScriptBox(const PlayerMessageBox& box) {
    SlowScriptAnswer answer = SlowScriptAnswer::Ignore;
    // Where SDL cannot show a box (no dialog helper on the desktop), Qt's
    // asks, so that the question is never lost.
    if (box.parent != nullptr && AskWithSdl(box, answer)) return answer;
    return AskWithQt(box);
}

TestPlayHost::TestPlayHost() : askSlowScript(AskSlowScriptBox) {}

SlowScriptAnswer TestPlayHost::AskSlowScript(const QString& text, const QString& caption) {
    // Without a game window the parent is null, which sends the default callback straight to Qt.
    const PlayerMessageBox box{text, caption, MessageIcon::Warning,
                               GameWindow() != nullptr ? GameWindow()->Window() : nullptr};
    // Calling an empty std::function would throw, so a cleared callback counts as Ignore.
    return askSlowScript ? askSlowScript(box) : SlowScriptAnswer::Ignore;
}

TestPlayHost& TheTestPlayHost() {
    static TestPlayHost host;
    return host;
}

bool TestPlayViews::IsLightingShown(const ViewIdentity&) { return false; }

bool TestPlayViews::IsWeatherShown(const ViewIdentity&) { return false; }

TestPlayViews& TheTestPlayViews() {
    static TestPlayViews views;
    return views;
}

}  // namespace tk
