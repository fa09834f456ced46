#pragma once

// Opening a project folder in the editor (GameFolder and GameName set by the
// caller): the state file, the map and interface entries, every resource
// set, the upgrades of older projects, the object model and the project
// tree, with the project list window showing the progress.

#include "editor/script/object_model_loader.h"
#include "engine/hooks/host_port.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// What the loader asks of the project list window and of the main window.
// The widget layer implements it over frmOpen and mdiMain; tests record.
class ProjectLoaderWindow {
public:
    virtual ~ProjectLoaderWindow() = default;

    // The "What's New?" dialog, modal over the list window; true when accepted.
    virtual bool ShowWhatsNew() = 0;
    // The tips panel of the list window.
    virtual void HideTip() = 0;
    // The start page as the render target: its browser hidden, the page
    // shown, the device presenting into it, the view size its inner size.
    virtual void PrepareRenderTarget() = 0;
    // Busy: hourglass, the progress bar at 0 and shown, the window's ten
    // controls hidden.
    virtual void BeginBusy() = 0;
    virtual void SetProgress(double value, double maximum) = 0;
    // The load ended: progress bar hidden, default pointer.
    virtual void EndBusy() = 0;
    // A failed load: progress bar hidden, the ten controls shown again,
    // default pointer, tips panel hidden.
    virtual void RestoreControls() = 0;
    virtual void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;
    // mdiMain.CloseProject with the action word.
    virtual bool CloseProject(const QString& action) = 0;
    // The project tree built and the editor handed to the user.
    virtual void BuildProjectTree(bool newFromTemplate) = 0;
    // AutoClose: the list window unloaded.
    virtual void Unload() = 0;
};

// The load; every failure is shown and leaves no project open.
void LoadProject(bool newFromTemplate, bool autoClose, ProjectLoaderWindow& window);

// The box that tells of an error the set loaders raised while reading the
// file (empty when no file was being read): a numbered resource file is
// named in the project folder as corrupt; anything else is told as it is.
struct LoadFailureBox {
    QString text;
    QString caption;
};
LoadFailureBox SetLoadingFailureBox(int32_t number, const QString& description, const QString& file);

// The script object model as the editor loads it: objects.xml of the install
// layout, the settings' quick-event overrides, the loaded language. The
// messages are for the user, in order.
std::vector<ObjectModelMessage> LoadEditorObjectModel();

// The state versions below which a load asks for the "What's New?" dialog,
// and reads the legacy sets.
inline constexpr int32_t WhatsNewBefore = 100656;
inline constexpr int32_t LegacySetsBefore = 100654;

}  // namespace tk
