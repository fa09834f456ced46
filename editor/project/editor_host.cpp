#include "editor/project/editor_host.h"

#include "editor/project/template_upgrade.h"

#include <QCoreApplication>

namespace tk {

void EditorHost::ShowMessage(const QString& text, const QString& caption, MessageIcon icon) {
    if (windows_ != nullptr) windows_->ShowMessage(text, caption, icon);
}

bool EditorHost::AskYesNo(const QString& question) { return windows_ != nullptr && windows_->AskYesNo(question); }

SlowScriptAnswer EditorHost::AskSlowScript(const QString& text, const QString& caption) {
    return windows_ != nullptr ? windows_->AskSlowScript(text, caption) : SlowScriptAnswer::Ignore;
}

bool EditorHost::IsDisplayWindowed() { return true; }

void EditorHost::PumpEvents() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

void EditorHost::ShowBusyMousePointer() {
    if (windows_ != nullptr) windows_->ShowBusyPointer();
}

void EditorHost::ResetPanelKind() {
    if (windows_ != nullptr) windows_->ResetPanelKind();
}

void EditorHost::RestoreMousePointer() {
    if (windows_ != nullptr) windows_->RestorePointer();
}

// The marker textures are the map editor's own; the core makes none, so
// there is nothing to make or release with the resources.
void EditorHost::ReleaseEditorMarkers() {
    if (markers.release) markers.release();
}

void EditorHost::LoadEditorMarkers() {
    if (markers.load) markers.load();
}

// The state reader asks while it reads a project's state file: the files of
// later versions come from the template folder into the project.
void EditorHost::UpgradeProjectFromTemplate(int32_t version) { tk::UpgradeProjectFromTemplate(version); }

}  // namespace tk
