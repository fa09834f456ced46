/*
 * Answers the resource actions' requests to the user with Qt windows: the pop-up menu, file
 * dialogs, message boxes, previews, the clipboard and the wait for an external editor. File
 * dialogs and message boxes ask ActiveOwner for their owner at the moment of the call, so they
 * belong to the window the user is working in, while the two previews belong to the main window.
 * RunExternalEditor also uses ActiveOwner, to choose the window it disables until the wait ends.
 */
#include "editor/resources/main_resource_windows.h"

#include "editor/resources/frm_external.h"
#include "editor/resources/frm_sound_preview.h"
#include "editor/resources/frm_view_picture.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/processes.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>

#include <memory>

namespace tk {

namespace {

// The item of that index, separators included.
QAction* ResourceItem(QMenu* menu, int32_t index) {
    // An item is known by its object name and its index property together, not by its place in the
    // menu. The result is null when the menu has no such item.
    for (QAction* item : menu->actions())
        if (item->objectName() == QLatin1String("mnuResourceAction") &&
            item->property(ControlIndexProperty).toInt() == index)
            return item;
    return nullptr;
}

enum class FileDialogKind { Open, Save };

// A dialog of its own each time, so it starts on the filter given.
FileChoice ShowFileDialog(FileDialogKind kind, QWidget* owner, const QString& filters, int32_t filterIndex,
                          const QString& title) {
    clsCommonDialog dialog;
    dialog.setFilters(filters);
    dialog.setFilterIndex(filterIndex);
    FileChoice choice;
    choice.path =
        kind == FileDialogKind::Open ? dialog.ShowSimpleOpen(owner, title) : dialog.ShowSimpleSave(owner, title);
    // Read after the dialog has run, so that the caller gets the dialog's filter and not just the
    // one passed in.
    choice.filterIndex = dialog.FilterIndex();
    choice.filter = dialog.Filter();
    return choice;
}

}  // namespace

QWidget* MainResourceWindows::ActiveOwner() const {
    QWidget* active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    QWidget* main = &main_;
    // isAncestorOf does not look past window borders, so a dialog whose parent is the main window
    // still counts as a window of its own.
    if (!active || active == main || main->isAncestorOf(active)) return main;
    return active;
}

int32_t MainResourceWindows::ShowResourceMenu(const ResourceMenuItems& items, int32_t defaultItem) {
    QMenu* menu = main_.mnuResource;
    // The same menu serves each call, so the earlier default is cleared and each item's state is
    // set anew, including turning a separator back into a normal item.
    menu->setDefaultAction(nullptr);
    for (int32_t index = 0; index < ResourceMenuItemCount; ++index) {
        QAction* item = ResourceItem(menu, index);
        if (!item) continue;
        const ResourceMenuItem& wanted = items[size_t(index)];
        item->setSeparator(wanted.caption == QLatin1String("-"));
        item->setText(wanted.caption);
        item->setVisible(wanted.visible);
        item->setEnabled(wanted.enabled);
        if (index == defaultItem && !item->isSeparator()) menu->setDefaultAction(item);
    }
    QAction* chosen = menu->exec(QCursor::pos());
    // exec gives null when the menu is closed without a choice; an action that is not a resource
    // item is treated the same way.
    if (!chosen || chosen->objectName() != QLatin1String("mnuResourceAction")) return ResourceMenuDismissed;
    return chosen->property(ControlIndexProperty).toInt();
}

FileChoice MainResourceWindows::ShowOpenDialog(const QString& filters, int32_t filterIndex, const QString& title) {
    return ShowFileDialog(FileDialogKind::Open, ActiveOwner(), filters, filterIndex, title);
}

FileChoice MainResourceWindows::ShowSaveDialog(const QString& filters, int32_t filterIndex, const QString& title) {
    return ShowFileDialog(FileDialogKind::Save, ActiveOwner(), filters, filterIndex, title);
}

void MainResourceWindows::ShowMessage(MessageIcon icon, const QString& title, const QString& text) {
    ShowMessageBox(ActiveOwner(), MessageBoxIcon(icon), title, text);
}

bool MainResourceWindows::AskYesNo(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, ActiveOwner());
    // Plain text keeps characters such as < in a file name from being read as markup.
    box.setTextFormat(Qt::PlainText);
    // Closing the box with Escape counts as No.
    return box.exec() == QMessageBox::Yes;
}

void MainResourceWindows::ShowPicturePreview(const QImage& picture) {
    frmViewPicture preview(&main_);
    preview.SetPicture(picture);
    preview.exec();
}

void MainResourceWindows::ShowSoundPreview(const Bytes& sound) {
    frmViewAudio preview(&main_);
    preview.SetSound(sound);
    preview.exec();
}

QImage MainResourceWindows::ClipboardImage() { return QGuiApplication::clipboard()->image(); }

void MainResourceWindows::SetClipboardImage(const QImage& picture) { QGuiApplication::clipboard()->setImage(picture); }

void MainResourceWindows::RunExternalEditor(const QString& program, const QString& file) {
    // The window may be destroyed while the editor runs; QPointer then turns null and the check
    // below skips it.
    const QPointer<QWidget> disabled = ActiveOwner();
    disabled->setEnabled(false);
    {
        // The desktop gives no process: the window then waits for "Force Close".
        std::unique_ptr<QProcess> process;
        // With a program, success means that a process came back; without one, that the desktop
        // call returned 0. If neither started, no wait is shown and the window is enabled again at
        // once.
        const bool started = program.isEmpty() ? ShellOpenFile(file) == 0
                                               : static_cast<bool>(process = StartProcess(program, {file}, QString()));
        // The process is declared before the wait window, so it outlives the window that holds its
        // bare pointer.
        if (started) {
            // A window of its own: a child of the disabled window would be disabled too.
            frmExternal wait(process.get());
            wait.setWindowModality(Qt::ApplicationModal);
            wait.exec();
        }
    }
    // The window disabled above is enabled again even when another one is
    // active now, so that none stays disabled.
    if (disabled) disabled->setEnabled(true);
    ActiveOwner()->setEnabled(true);
}

}  // namespace tk
