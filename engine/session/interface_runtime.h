#pragma once

// The interface run time: which field of an interface is selected, what
// activating a field does, interfaces turned on and off, the one interface
// with the focus (its input set in place of the world's), moving the
// selection by direction and scrolling the selected field into view. The
// script commands, the world update and the session start call these; the
// selector's glide is the world's navigation system.
//
// Every operation holds indices only: the field and spawn scripts run
// inside it may change the interface's lists.

#include "engine/world/shell_port.h"

#include <QString>

#include <cstdint>

namespace tk {

// NavigateFields' directions; NavigateToField selects the given field.
inline constexpr int32_t NavigateLeft = 0, NavigateUp = 2, NavigateRight = 4, NavigateDown = 6,
                         NavigateToField = 8;
inline const QString InvalidNavigationText = QStringLiteral("Invalid direction for interface navigation.");

// The previous field loses its highlight; with a gliding selector the new
// field's highlight waits for the selector's arrival, otherwise it is
// highlighted at once and scrolled (or the selector moved) into view.
void SelectField(int32_t interfaceIndex, int32_t fieldIndex, bool instant);
// The field's "Activated" event and its interface actions (off, on, focus),
// the event first when InterfacesAfterTriggers is 1, last when it is 0.
void ActivateField(int32_t interfaceIndex, int32_t fieldIndex);
// Turning on runs the interface's systems once (or, with AutoReload, reads
// it again) and its entering script; turning off hides the selector and
// takes the focus away. Nothing when the interface is already so.
void SetInterfaceOn(int32_t interfaceIndex, bool on);
// Turning off as SetInterfaceOn does, but the focus and the input sets stay
// as they are, so that no script runs; for a caller that focuses another
// interface at once.
void SwitchInterfaceOffKeepingFocus(int32_t interfaceIndex);
// -1 takes the focus away and gives the local player's controlled
// character its input set back.
void FocusInterface(int32_t interfaceIndex);
// Selects the next selectable field in the direction, wrapping around;
// fields on the selected field's spot are cycled first. Raises
// InvalidNavigationText for a direction other than 0, 2, 4, 6 and 8.
void NavigateFields(int32_t interfaceIndex, int32_t direction, bool instant, int32_t fieldIndex = -1);
// Moves the scrolling fields so that the field lies inside the interface's
// ScrollingRectangle; nothing without one.
void ScrollFieldIntoView(int32_t interfaceIndex, int32_t fieldIndex);

// What the world asks of the player shell: whether a built-in message box
// holds the player's keys, the navigation system's scrolling, and the
// system cursor over the game window.
class InterfaceShell : public ShellPort {
public:
    bool BuiltInMessageBoxOpen() override;
    void ScrollFieldIntoView(int32_t mapIndex, int32_t fieldIndex) override;
    // The media platform's cursor in the device's window; false without a
    // platform that knows it.
    bool SystemCursorInWindow(int32_t& x, int32_t& y) override;
    void ShowSystemCursor(bool shown) override;
    // The game's restart begins its new game here (session/game_information.h).
    void StartNewGame() override;
};

}  // namespace tk
