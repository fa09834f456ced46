#pragma once

// Window procedures of the editor: redrawing, enabling the controls of a
// container, transparent drawing, list views, the help viewer, the folder
// picker, and the halves of a packed 32-bit value.

#include "engine/hooks/host_port.h"

#include <QMessageBox>
#include <QString>

#include <cstdint>

class QAbstractItemView;
class QColor;
class QImage;
class QPainter;
class QRect;
class QWidget;

namespace tk {

// Off: the widget stops redrawing; on: it redraws again, all of it.
void SetRedraw(QWidget* widget, bool on);

// Sets the enabled state of the container and of every control placed in
// it, directly or through nested containers (plain widgets, frames, group
// boxes, tab, stacked, scroll and splitter areas). A control is one widget:
// the parts inside it, and the controls on a tool bar, keep their state.
void SetControlsEnabled(QWidget* container, bool enabled);

// Draws the source rectangle of the image stretched into the destination
// rectangle, leaving the destination as it was wherever the source has the
// transparent colour (its red, green and blue; alpha is ignored). A
// negative width or height mirrors the picture, as a stretched blit does.
void TransparentStretchBlt(const QImage& source, const QRect& sourceRect, QPainter& destination,
                           const QRect& destinationRect, const QColor& transparentColor);

// The extended list-view style bits the editor sets: 32, full-row selection.
inline constexpr int32_t ListViewFullRowSelect = 0x20;
// Sets the style bits selected by the mask (the only one a view has to be
// told is full-row selection; views are always double buffered).
void SetListViewExStyle(QAbstractItemView* view, int32_t mask, int32_t bits);
// Selects the entry (0-based, a row of the view's top level) and scrolls it
// into view; an index outside the list changes nothing.
void SelectListItem(QAbstractItemView* view, int32_t index);
// When an entry is selected: deselects it and leaves no current entry.
void ClearListSelection(QAbstractItemView* view);

// Shows the topic, a page inside the help folder, in the help viewer owned
// by the window. A topic that would leave the folder, or a page that is not
// there, shows nothing and gives false.
bool ShowHelpTopic(QWidget* owner, const QString& helpFolder, const QString& topic);

// The message box icon of the host's icon.
QMessageBox::Icon MessageBoxIcon(MessageIcon icon);
// A modal box with only OK, its text shown as written (never as rich text).
void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text);
// A modal question with OK and Cancel; true for OK.
bool AskOkCancel(QWidget* owner, const QString& title, const QString& text);
// "Delete Resource": the question the panels ask before they remove a record.
bool ConfirmDeleteResource(QWidget* owner);

// The folder picker; the chosen folder, or "" when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& prompt);

// The low and the high 16 bits, 0 to 65,535.
int32_t LoWord(int32_t value);
int32_t HiWord(int32_t value);

}  // namespace tk
