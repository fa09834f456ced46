#pragma once

// The editor's host port: what the engine core asks of the program, answered
// by the editor. Message boxes, questions, the busy pointer and the panel
// kind belong to the editor's windows, which the widget layer puts behind
// EditorWindows; the core itself has no widgets.

#include "engine/hooks/host_port.h"

#include <cstdint>
#include <functional>

namespace tk {

// What the host hands to the editor's windows. The widget layer fills it
// with Qt's boxes and its main window; tests with scripted answers.
class EditorWindows {
public:
    virtual ~EditorWindows() = default;

    virtual void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;
    // Yes and No under the editor's title; true for Yes.
    virtual bool AskYesNo(const QString& question) = 0;
    // Abort, Retry and Ignore.
    virtual SlowScriptAnswer AskSlowScript(const QString& text, const QString& caption) = 0;
    // A map or interface file starts being read, and every read is over
    // (also after a load that showed none).
    virtual void ShowBusyPointer() = 0;
    virtual void RestorePointer() = 0;
    // The user declined to open a map of another version: no panel stays
    // open for it.
    virtual void ResetPanelKind() = 0;
};

// Makes and releases the map overlays' marker textures; empty: no markers
// (the overlays then draw without them).
struct MarkerTextureLoader {
    std::function<void()> load;
    std::function<void()> release;
};

class EditorHost final : public HostPort {
public:
    MarkerTextureLoader markers;

    // Null: no windows, so nothing is shown and every question answers as
    // the null host does (No, Ignore). The caller keeps the windows alive
    // while they are set.
    void SetWindows(EditorWindows* windows) { windows_ = windows; }
    EditorWindows* Windows() const { return windows_; }

    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool AskYesNo(const QString& question) override;
    SlowScriptAnswer AskSlowScript(const QString& text, const QString& caption) override;
    // The editor's views are windows of its own: always true, so the loop
    // guard asks its question.
    bool IsDisplayWindowed() override;
    // Qt's pending events, when an application object exists.
    void PumpEvents() override;
    void ShowBusyMousePointer() override;
    void ResetPanelKind() override;
    void RestoreMousePointer() override;
    void ReleaseEditorMarkers() override;
    void LoadEditorMarkers() override;
    void UpgradeProjectFromTemplate(int32_t version) override;

private:
    EditorWindows* windows_ = nullptr;
};

}  // namespace tk
