#pragma once

// What the graphic and audio actions ask of the editor's windows: the
// resource pop-up menu, the file dialogs, message boxes, the picture
// preview, the clipboard and the external editing program. The main window
// gives its own; tests give scripted ones.

#include "engine/base/types.h"
#include "engine/hooks/host_port.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace tk {

// The resource pop-up's items 0 to 10: "&Replace", "&Edit",
// "Edit (w/ &Alpha)", "Pre&view", "E&xport", "-", "C&ut", "&Copy",
// "&Paste", "-", "&Clear".
inline constexpr int32_t ResourceMenuItemCount = 11;
// What ShowResourceMenu answers when the menu is dismissed or "Cancel" is chosen.
inline constexpr int32_t ResourceMenuDismissed = 11;

struct ResourceMenuItem {
    QString caption;
    bool visible = true;
    bool enabled = true;
};
using ResourceMenuItems = std::array<ResourceMenuItem, ResourceMenuItemCount>;
// The items with their captions, every one visible and enabled.
ResourceMenuItems DefaultResourceMenuItems();

// A file dialog's answer: the path ("" when cancelled) and the 1-based
// filter the designer ended on, with its pattern ("*.png").
struct FileChoice {
    QString path;
    int32_t filterIndex = 1;
    QString filter;
};

class ResourceActionWindows {
public:
    virtual ~ResourceActionWindows() = default;

    // Shows the pop-up at the mouse with the item defaultItem in bold;
    // answers the index of the item chosen, or ResourceMenuDismissed.
    virtual int32_t ShowResourceMenu(const ResourceMenuItems& items, int32_t defaultItem) = 0;

    // The open and save dialogs over the filters ("description|pattern|...",
    // filterIndex 0 opens on the first); the save dialog asks before it
    // replaces a file. Owned by the main window when the active window is
    // one of its panels, else by the active window.
    virtual FileChoice ShowOpenDialog(const QString& filters, int32_t filterIndex, const QString& title) = 0;
    virtual FileChoice ShowSaveDialog(const QString& filters, int32_t filterIndex, const QString& title) = 0;

    // A box with only OK; and a question with Yes and No (true for Yes).
    virtual void ShowMessage(MessageIcon icon, const QString& title, const QString& text) = 0;
    virtual bool AskYesNo(const QString& title, const QString& text) = 0;

    // "Preview Graphic", modal, showing the picture at its own size.
    virtual void ShowPicturePreview(const QImage& picture) = 0;
    // "Preview Sound/Music", modal, playing the sound's bytes in a loop.
    virtual void ShowSoundPreview(const Bytes& sound) = 0;

    // The desktop clipboard's picture (null when it holds none), and
    // putting one there in place of what it held.
    virtual QImage ClipboardImage() = 0;
    virtual void SetClipboardImage(const QImage& picture) = 0;

    // Runs the program on the file (the file its one argument), or hands
    // the file to the desktop's program for it when the program is empty,
    // and waits until the designer is done, the active window disabled and
    // the editor's windows painting meanwhile. A program that cannot be
    // started is not reported: the call returns at once.
    virtual void RunExternalEditor(const QString& program, const QString& file) = 0;
};

}  // namespace tk
