/*
 * Runs Qt's file and colour dialogs from settings kept in the object. Filters are stored flat,
 * descriptions at even places and patterns at odd ones, so the 1-based filter n has its patterns
 * at 2n - 1. The open and save calls share ShowFileDialog, which sets up a fresh dialog from the
 * fields and writes the filter index, path and file title back only when the user accepts. The
 * colour call swaps this object's custom colours into Qt's shared set and back out.
 */
#include "editor/shell/common_dialog.h"

#include "editor/shell/system_colors.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace tk {

namespace {

// A pattern list of the stored form ("*.bmp;*.png") as the file dialog reads
// it: "*.*" is every file, and an application ("*.exe") is any executable
// file, which the dialog's entry filter picks out.
QString QtPatterns(const QString& patterns) {
    QStringList result;
    for (QString pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        // As a wildcard "*.*" would miss names without a dot, such as "Makefile", so both cases
        // widen to "*".
        if (pattern == QLatin1String("*.*") || pattern.compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0)
            pattern = QStringLiteral("*");
        // Widening can produce repeats: "*.exe;*.*" ends as a single "*".
        if (!result.contains(pattern)) result += pattern;
    }
    // Qt separates patterns with spaces: "*.bmp; *.png" becomes "*.bmp *.png". An empty list shows
    // every file.
    return result.isEmpty() ? QStringLiteral("*") : result.join(QLatin1Char(' '));
}

// One "*.exe" among several patterns is enough to answer true.
bool WantsExecutables(const QString& patterns) {
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (pattern.trimmed().compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

clsCommonDialog::clsCommonDialog() : filterItems_{QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")} {}

QString clsCommonDialog::Filters() const { return filterItems_.join(QLatin1Char('|')); }

void clsCommonDialog::setFilters(const QString& filters) { filterItems_ = filters.split(QLatin1Char('|')); }

QString clsCommonDialog::Filter() const {
    // Filter 2 reads item 3. Filter 0 gives -1, which the lower bound below turns into an empty
    // pattern.
    const qsizetype item = 2 * qsizetype{filterIndex_} - 1;
    return item >= 1 && item < filterItems_.size() ? filterItems_[item] : QString();
}

QStringList clsCommonDialog::QtFilters() const {
    // Qt reads the patterns from the parentheses, so a description's own are removed first: "All
    // Files (*.*)" with pattern "*.*" becomes "All Files (*)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList filters;
    for (qsizetype i = 0; i < filterItems_.size(); i += 2) {
        QString description = filterItems_[i];
        description.remove(trailingPatterns);
        // A last description without a pattern gets an empty one, which QtPatterns turns into "*".
        const QString patterns = i + 1 < filterItems_.size() ? filterItems_[i + 1] : QString();
        filters += QStringLiteral("%1 (%2)").arg(description, QtPatterns(patterns));
    }
    return filters;
}

void clsCommonDialog::ApplyFilter(QFileDialog& dialog, int32_t index) const {
    const qsizetype item = 2 * qsizetype{index} - 1;
    const QString patterns = item >= 1 && item < filterItems_.size() ? filterItems_[item] : QString();
    // AllDirs lists folders whatever the name filter says, so the user can still move between
    // them.
    QDir::Filters entries = QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot;
    // The name pattern has become "*" by now, so execute permission is what picks out the
    // programs.
    if (WantsExecutables(patterns)) entries |= QDir::Executable;
    dialog.setFilter(entries);
}

QStringList clsCommonDialog::ShowFileDialog(QWidget* owner, const QString& caption, FileMode mode) {
    // The caption replaces the stored title even when it is empty or the dialog is then cancelled.
    title_ = caption;
    QFileDialog dialog(owner);
    if (!title_.isEmpty()) dialog.setWindowTitle(title_);
    int32_t flags = fileFlags_;
    if (mode == FileMode::OpenMany) flags |= FileAllowMultiSelect;  // for this call only
    // A native dialog need not honour the entry filter that picks out executables. All filters are
    // searched, not just the selected one, because the user can switch while the dialog is open.
    if (WantsExecutables(filterItems_.join(QLatin1Char(';')))) dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (mode == FileMode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & FileOverwritePrompt));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (flags & FileAllowMultiSelect)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else
            dialog.setFileMode((flags & FileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    const QStringList filters = QtFilters();
    dialog.setNameFilters(filters);
    // An index outside the list falls back to the first filter without changing the stored one.
    const int32_t index = filterIndex_ >= 1 && filterIndex_ <= filters.size() ? filterIndex_ : 1;
    if (!filters.isEmpty()) dialog.selectNameFilter(filters[index - 1]);
    ApplyFilter(dialog, index);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog, &filters](const QString& chosen) {
        // The list place plus 1 is the filter index. An unknown text gives 0, for which
        // ApplyFilter finds no patterns and lists all files. Filters with identical text resolve
        // to the first of them.
        ApplyFilter(dialog, static_cast<int32_t>(filters.indexOf(chosen)) + 1);
    });
    if (!initPath_.isEmpty()) dialog.setDirectory(initPath_);
    // Applied after InitPath so that a folder stored as the file name wins over it.
    if (QFileInfo(fileName_).isDir())
        dialog.setDirectory(fileName_);
    else if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    // Returning here leaves the filter index, path and file title as they were before the dialog.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    const qsizetype chosenFilter = filters.indexOf(dialog.selectedNameFilter());
    // If the selected text is not in the list, the previous index stays.
    if (chosenFilter >= 0) filterIndex_ = static_cast<int32_t>(chosenFilter) + 1;
    fileName_ = files.front();
    fileTitle_ = QFileInfo(files.front()).fileName();
    return files;
}

QString clsCommonDialog::ShowSimpleOpen(QWidget* owner, const QString& caption) {
    const QStringList files = ShowFileDialog(owner, caption, FileMode::Open);
    return files.isEmpty() ? QString() : files.front();
}

QStringList clsCommonDialog::ShowMultipleOpen(QWidget* owner, const QString& caption) {
    return ShowFileDialog(owner, caption, FileMode::OpenMany);
}

QString clsCommonDialog::ShowSimpleSave(QWidget* owner, const QString& caption) {
    const QStringList files = ShowFileDialog(owner, caption, FileMode::Save);
    return files.isEmpty() ? QString() : files.front();
}

int32_t clsCommonDialog::ShowSimpleColor(QWidget* owner) {
    // The toolkit keeps one set of custom colours for the whole program;
    // this instance lends it its own for the call.
    const int count = std::min<int>(QColorDialog::customCount(), static_cast<int>(customColors_.size()));
    std::array<QColor, 16> shared;
    for (int i = 0; i < count; ++i) {
        // The shared colour has to be saved before its slot is overwritten, or it could not be
        // restored below.
        shared[static_cast<size_t>(i)] = QColorDialog::customColor(i);
        QColorDialog::setCustomColor(i, DisplayColor(static_cast<uint32_t>(customColors_[static_cast<size_t>(i)] & 0xFFFFFF)));
    }
    QColorDialog dialog(owner);
    if (colorFlags_ & ColorRgbInit) dialog.setCurrentColor(DisplayColor(static_cast<uint32_t>(color_ & 0xFFFFFF)));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Runs before the answer is checked, so custom colours edited in a cancelled dialog are kept
    // here too, and the shared set is restored either way.
    for (int i = 0; i < count; ++i) {
        customColors_[static_cast<size_t>(i)] = EditorColor(QColorDialog::customColor(i));
        QColorDialog::setCustomColor(i, shared[static_cast<size_t>(i)]);
    }
    // Editor colours are never negative, so -1 cannot be mistaken for one; the stored colour stays
    // as it was.
    if (!accepted) return -1;
    color_ = EditorColor(dialog.selectedColor());
    return color_;
}

}  // namespace tk
