/*
 * Switches, selects and draws on behalf of the editor's windows, and puts up help pages and modal
 * questions. Enabling walks down the widget tree: SetControlsEnabled treats the outermost widget,
 * then SetPlacedControlsEnabled recurses through whatever IsContainer accepts and PlacedControls
 * lists. The only thing kept between calls is the HelpViewer pointer, which lets a later topic
 * reuse the open window.
 */
#include "editor/shell/window_utilities.h"

#include <QAbstractItemView>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace tk {

namespace {

// Widgets whose children are controls of the window; any other widget is one
// control, whatever it is made of.
bool IsContainer(const QWidget* widget) {
    // Plain widgets and frames are matched by exact type, because a cast would accept every
    // subclass as well: QLabel, for one, derives from QFrame and would count as a container.
    const QMetaObject* type = widget->metaObject();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QTabWidget*>(widget) ||
           qobject_cast<const QStackedWidget*>(widget) || qobject_cast<const QScrollArea*>(widget) ||
           qobject_cast<const QSplitter*>(widget);
}

// Tab widgets and scroll areas have inner widgets of their own, such as the tab bar or the
// viewport, so their pages are fetched through their interface. For the others the direct children
// are the controls.
QList<QWidget*> PlacedControls(QWidget* container) {
    QList<QWidget*> controls;
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        for (int i = 0; i < tabs->count(); ++i) controls += tabs->widget(i);
    } else if (auto* scroll = qobject_cast<QScrollArea*>(container)) {
        if (scroll->widget()) controls += scroll->widget();
    } else {
        controls = container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }
    return controls;
}

// Each control gets its own state, since enabling a parent does not enable a child that was
// disabled explicitly. Enabling therefore also turns on controls that had been disabled one by one
// before.
void SetPlacedControlsEnabled(QWidget* container, bool enabled) {
    for (QWidget* control : PlacedControls(container)) {
        // A dialog owned by the container is a child too, but not placed in it; it is passed over
        // with all it holds.
        if (control->isWindow()) continue;
        control->setEnabled(enabled);
        // A tool bar's own controls keep their state, like those of a cool-bar band.
        if (IsContainer(control) && !qobject_cast<QToolBar*>(control)) SetPlacedControlsEnabled(control, enabled);
    }
}

// Becomes null by itself when the viewer is deleted, either on closing or together with its owner,
// so ShowHelpTopic can tell from it whether a window is still there.
QPointer<QTextBrowser> HelpViewer;

}  // namespace

void SetRedraw(QWidget* widget, bool on) {
    widget->setUpdatesEnabled(on);
    if (on) widget->update();
}

void SetControlsEnabled(QWidget* container, bool enabled) {
    container->setEnabled(enabled);
    if (IsContainer(container)) SetPlacedControlsEnabled(container, enabled);
}

void TransparentStretchBlt(const QImage& source, const QRect& sourceRect, QPainter& destination,
                           const QRect& destinationRect, const QColor& transparentColor) {
    // The loop below reads each pixel as one QRgb, which needs this 32-bit format; the work is
    // done on a copy, so the source image stays as it is.
    QImage part = source.copy(sourceRect).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparentColor.rgb() & 0xFFFFFFu;
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        // A matching pixel becomes fully transparent, any other fully opaque. With the key
        // 0xFF00FF, 0x80FF00FF turns into 0 and 0x80102030 into 0xFF102030.
        for (int x = 0; x < part.width(); ++x)
            line[x] = (line[x] & 0xFFFFFFu) == key ? 0u : (line[x] | 0xFF000000u);
    }
    QRect target = destinationRect;
    const bool mirrorX = target.width() < 0;
    const bool mirrorY = target.height() < 0;
    // Drawing needs a positive size, so the picture is flipped and the rectangle turned round.
    // Left 100 with width -40 becomes left 60 with width 40.
    if (mirrorX || mirrorY) {
        part = part.mirrored(mirrorX, mirrorY);
        // A rectangle of negative size runs from its left/top edge backwards.
        target = QRect(QPoint(mirrorX ? target.left() + target.width() : target.left(),
                              mirrorY ? target.top() + target.height() : target.top()),
                       QSize(std::abs(target.width()), std::abs(target.height())));
    }
    destination.save();
    // Smoothing would blend kept and transparent pixels along the edges when stretching. The save
    // and restore around these settings give the caller its painter back unchanged.
    destination.setRenderHint(QPainter::SmoothPixmapTransform, false);
    destination.setCompositionMode(QPainter::CompositionMode_SourceOver);
    destination.drawImage(target, part);
    destination.restore();
}

// Bits outside the mask are ignored: mask 0x20 with bits 0 switches to single items, mask 0
// changes nothing.
void SetListViewExStyle(QAbstractItemView* view, int32_t mask, int32_t bits) {
    if (mask & ListViewFullRowSelect)
        view->setSelectionBehavior((bits & ListViewFullRowSelect) ? QAbstractItemView::SelectRows
                                                                  : QAbstractItemView::SelectItems);
}

void SelectListItem(QAbstractItemView* view, int32_t index) {
    QAbstractItemModel* model = view->model();
    if (!model || index < 0 || index >= model->rowCount()) return;
    const QModelIndex item = model->index(index, 0);
    // Replaces any earlier selection with the whole row and makes its first column the current
    // entry.
    view->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(item);
}

void ClearListSelection(QAbstractItemView* view) {
    QItemSelectionModel* selection = view->selectionModel();
    if (!selection || !selection->hasSelection()) return;
    // clear() drops the current index along with the selection, which clearSelection() would keep.
    // With nothing selected the return above leaves the current entry alone.
    selection->clear();
}

bool ShowHelpTopic(QWidget* owner, const QString& helpFolder, const QString& topic) {
    const QString folder = QDir(helpFolder).absolutePath();
    QString page = topic;
    QString anchor;
    // The anchor is cut off before the path is built, as it is not part of the file name:
    // "a.htm#b" looks for a.htm and jumps to b.
    if (const qsizetype hash = page.indexOf(QLatin1Char('#')); hash >= 0) {
        anchor = page.mid(hash + 1);
        page.truncate(hash);
    }
    // Must come before cleanPath, so that a ".." written with backslashes is resolved as a path
    // step on every platform.
    page.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + page);
    // The test runs on the resolved path: with folder /help, "../x.htm" becomes /x.htm and is
    // refused. The slash in the prefix keeps a neighbour such as /help2 from matching.
    if (!path.startsWith(folder + QLatin1Char('/')) || !QFileInfo(path).isFile()) return false;
    if (!HelpViewer) {
        HelpViewer = new QTextBrowser(owner);
        // Having a parent would embed the browser in the owner; the flag makes it a window of its
        // own that is still deleted with the owner.
        HelpViewer->setWindowFlag(Qt::Window);
        HelpViewer->setAttribute(Qt::WA_DeleteOnClose);
        HelpViewer->setObjectName(QStringLiteral("HelpViewer"));
        HelpViewer->setOpenExternalLinks(true);
        HelpViewer->setSearchPaths({folder});
        HelpViewer->resize(640, 480);
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    HelpViewer->setSource(url);
    HelpViewer->show();
    HelpViewer->raise();
    return true;
}

QMessageBox::Icon MessageBoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool AskOkCancel(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox question(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    // Escape and closing the box count as Cancel.
    return question.exec() == QMessageBox::Ok;
}

bool ConfirmDeleteResource(QWidget* owner) {
    return AskOkCancel(owner, QStringLiteral("Delete Resource"),
                       QStringLiteral("Are you sure you want to delete the selected resource?"));
}

QString BrowseForFolder(QWidget* owner, const QString& prompt) {
    return QFileDialog::getExistingDirectory(owner, prompt, QString(), QFileDialog::ShowDirsOnly);
}

int32_t LoWord(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFFu); }
// The shift is done unsigned so that no sign bits move in: 0x80010002 gives 32,769 here and 2 from
// LoWord.
int32_t HiWord(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16); }

}  // namespace tk
