#pragma once

// The "Fonts" panel: the project's bitmap fonts, each drawn from a typeface
// of this machine (face, size, styles, outlining, characters) into its
// glyph sheet, with a preview of a sample text. A selected font shows its
// stored sheet; only an edit draws it again.

#include "editor/resources/module/resource_panel_records.h"
#include "editor/shell/panel.h"

#include <QImage>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tk {

class frmMiniFonts : public Panel {
    Q_OBJECT

public:
    explicit frmMiniFonts(std::function<void()> clearObjectClipboard, QWidget* parent = nullptr);
    ~frmMiniFonts() override;
    // The main window's panel of the fonts node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    // Writes the marked fonts and deletes the file past the last; a failed
    // write is shown and leaves the panel dirty, the unwritten fonts marked.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    // True marks the selected font changed; false clears every mark.
    void SetDirty(bool dirty) override;
    void Validate() override;
    std::vector<QWidget*> SideBars() override { return {picSideBar}; }
    QWidget* ListItems() override;

    QWidget* picSideBar = nullptr;
    QListWidget* listItems = nullptr;
    QPushButton* buttonAdd = nullptr;
    QPushButton* buttonRemove = nullptr;
    QPushButton* buttonExport = nullptr;
    QLineEdit* txtboxName = nullptr;
    QComboBox* listFonts = nullptr;
    QLineEdit* txtboxFontSize = nullptr;
    std::array<QCheckBox*, 4> chkStyle{};
    std::array<QRadioButton*, 3> optOutlining{};
    QLabel* picHidden = nullptr;
    QPlainTextEdit* txtboxChars = nullptr;
    QLabel* txtBadSize = nullptr;
    QLabel* picPreview = nullptr;
    QPlainTextEdit* txtboxText = nullptr;

    // The sheet shown and the preview drawn from it.
    const QImage& Sheet() const { return sheet_; }
    const QImage& Preview() const { return preview_; }
    // Draws the selected font's sheet again (a double click on the sheet).
    void BuildGlyphSheet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void ListClick();
    void ShowSheet();
    void DrawFontPreview();
    Font* SelectedFont();
    // An edit of the selected font's source: drawn again and marked.
    void Edited(const std::function<void(Font&)>& change, bool dirty = true);
    void buttonAdd_Click();
    void buttonRemove_Click();
    void buttonExport_Click();
    void txtboxFontSize_Validate();

    std::function<void()> clearObjectClipboard_;
    FontRecords fonts_;
    QImage sheet_;
    QImage preview_;
    std::vector<QWidget*> shown_;
    bool loading_ = false;
    bool dirty_ = false;
};

}  // namespace tk
