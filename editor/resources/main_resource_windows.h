#pragma once

// The windows the graphic and audio actions use in the editor: the main
// window's resource pop-up, the file dialogs and message boxes, the picture
// and sound previews, the desktop clipboard and the wait for the external editor.

#include "editor/resources/module/resource_action_windows.h"

class QWidget;

namespace tk {

class mdiMain;

class MainResourceWindows final : public ResourceActionWindows {
public:
    explicit MainResourceWindows(mdiMain& main) : main_(main) {}

    int32_t ShowResourceMenu(const ResourceMenuItems& items, int32_t defaultItem) override;
    FileChoice ShowOpenDialog(const QString& filters, int32_t filterIndex, const QString& title) override;
    FileChoice ShowSaveDialog(const QString& filters, int32_t filterIndex, const QString& title) override;
    void ShowMessage(MessageIcon icon, const QString& title, const QString& text) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void ShowPicturePreview(const QImage& picture) override;
    void ShowSoundPreview(const Bytes& sound) override;
    QImage ClipboardImage() override;
    void SetClipboardImage(const QImage& picture) override;
    void RunExternalEditor(const QString& program, const QString& file) override;

    // The window that owns the dialogs and is disabled while an external
    // editor runs: the main window when it (or a panel inside it) is active
    // or nothing is, else the active modal or top-level window.
    QWidget* ActiveOwner() const;

private:
    mdiMain& main_;
};

}  // namespace tk
