#pragma once

// The editor's open, save and colour dialogs. An instance keeps its filter
// list, filter index, folder, caption, flags, last path, colour and its own
// 16 custom colours for its lifetime, so a window that keeps one offers the
// same choices each time.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QFileDialog;
class QWidget;

namespace tk {

// The option bits of the file dialogs (their Windows values, which callers
// store and combine).
inline constexpr int32_t FileOverwritePrompt = 0x2;
inline constexpr int32_t FileHideReadOnly = 0x4;
inline constexpr int32_t FileAllowMultiSelect = 0x200;
inline constexpr int32_t FilePathMustExist = 0x800;
inline constexpr int32_t FileMustExist = 0x1000;
inline constexpr int32_t FileExplorer = 0x80000;
inline constexpr int32_t FileLongNames = 0x200000;
inline constexpr int32_t DefaultFileFlags =
    FileOverwritePrompt | FileHideReadOnly | FilePathMustExist | FileMustExist | FileExplorer | FileLongNames;

// The option bits of the colour dialog.
inline constexpr int32_t ColorRgbInit = 0x1;
inline constexpr int32_t ColorFullOpen = 0x2;
inline constexpr int32_t ColorAnyColor = 0x100;
inline constexpr int32_t DefaultColorFlags = ColorRgbInit | ColorFullOpen | ColorAnyColor;

class clsCommonDialog {
public:
    clsCommonDialog();

    // Descriptions and patterns alternating, separated by "|" ("Images|*.bmp;*.png|All|*.*").
    QString Filters() const;
    void setFilters(const QString& filters);
    // 1-based; after a file dialog, the filter the user ended with.
    int32_t FilterIndex() const { return filterIndex_; }
    void setFilterIndex(int32_t index) { filterIndex_ = index; }
    // The pattern of the selected filter, "" when there is none.
    QString Filter() const;

    // The proposed name (or folder) before a dialog, the chosen path after it
    // (with several files chosen, the first).
    QString filename() const { return fileName_; }
    void setFilename(const QString& name) { fileName_ = name; }
    // The chosen file's name without its folder.
    QString FileTitle() const { return fileTitle_; }
    QString InitPath() const { return initPath_; }
    void setInitPath(const QString& path) { initPath_ = path; }
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    int32_t FileFlags() const { return fileFlags_; }
    void setFileFlags(int32_t flags) { fileFlags_ = flags; }
    int32_t ColorFlags() const { return colorFlags_; }
    void setColorFlags(int32_t flags) { colorFlags_ = flags; }
    // An editor colour (red in the lowest byte).
    int32_t Color() const { return color_; }
    void setColor(int32_t color) { color_ = color; }
    const std::array<int32_t, 16>& CustomColors() const { return customColors_; }

    // The chosen path, or "" when cancelled. The caption becomes the title.
    QString ShowSimpleOpen(QWidget* owner, const QString& caption);
    // The chosen paths in the order the dialog gives them, or none when cancelled.
    QStringList ShowMultipleOpen(QWidget* owner, const QString& caption);
    QString ShowSimpleSave(QWidget* owner, const QString& caption);
    // The chosen colour, which also becomes Color, or -1 when cancelled.
    int32_t ShowSimpleColor(QWidget* owner);

private:
    enum class FileMode { Open, OpenMany, Save };
    QStringList ShowFileDialog(QWidget* owner, const QString& caption, FileMode mode);
    void ApplyFilter(QFileDialog& dialog, int32_t index) const;
    QStringList QtFilters() const;

    QStringList filterItems_;
    int32_t filterIndex_ = 1;
    QString fileName_;
    QString fileTitle_;
    QString initPath_;
    QString title_;
    int32_t fileFlags_ = DefaultFileFlags;
    int32_t colorFlags_ = DefaultColorFlags;
    int32_t color_ = 0;
    std::array<int32_t, 16> customColors_{};
};

}  // namespace tk
