#pragma once

// Everything the engine core asks of its host (the player, the test-play
// engine, the editor). Set once at start-up; tests install a recording one.

#include <QString>

#include <vector>

namespace tk {

enum class MessageIcon { None, Information, Warning, Error, Question };

class HostHooks {
public:
    virtual ~HostHooks() = default;

    // A message box raised inside the core (caption empty: the program's title).
    virtual void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;

    // The error-log service: one entry of the error log (and, while playing,
    // of the on-screen message log). Raises nothing.
    virtual void ReportError(const QString& text) = 0;

    // A question box with the question icon and Yes and No, under the
    // program's title; true for Yes. A host that cannot ask answers No.
    virtual bool AskYesNo(const QString&) { return false; }

    // A map or interface file starts being read (the editor shows a busy
    // pointer), the user declined to open one of another version, and the
    // read is over. The finish hook runs after every start, whatever the
    // outcome, so that the host can undo what the start changed.
    virtual void MapLoadStarted() {}
    virtual void MapLoadDeclined() {}
    virtual void MapLoadFinished() {}
};

// The hooks every host implements as empty (the player's behaviour).
class NullHostHooks : public HostHooks {
public:
    void ShowMessage(const QString&, const QString&, MessageIcon) override {}
    void ReportError(const QString&) override {}
};

// The hooks in force; never null (a NullHostHooks until a host sets its own).
HostHooks& Hooks();
// Installs the host's hooks; nullptr restores the null hooks. The caller keeps
// ownership and keeps the object alive while it is installed.
void SetHostHooks(HostHooks* hooks);

}  // namespace tk
