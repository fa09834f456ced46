#pragma once

// What the world's input and navigation systems ask of the session's
// message boxes and interface run time. The null form: no menu and no
// built-in message box open, nothing scrolled.

#include <cstdint>

namespace tk {

class InterfaceRunPort {
public:
    virtual ~InterfaceRunPort() = default;

    // State of the built-in message-box menus; 0 when none is open.
    virtual int32_t MessageBoxMenuState() { return 0; }
    // One of the built-in message boxes 0 to 6 is open.
    virtual bool BuiltInMessageBoxOpen() { return false; }
    // Scrolls the field's parent so that the field lies inside it.
    virtual void ScrollFieldIntoView(int32_t /*mapIndex*/, int32_t /*fieldIndex*/) {}
};

// The port in force; never null.
InterfaceRunPort& InterfaceRun();
// Puts the port in force (null: the null form). The caller keeps it alive
// while it is installed.
void InstallInterfaceRunPort(InterfaceRunPort* port);

}  // namespace tk
