/*
 * Edits the project's fonts: a list on the left, the selected font's fields, its glyph sheet and a
 * sample text drawn with that sheet. Selecting a font only displays its stored sheet, while edits
 * to the drawing fields go through Edited, which changes the record and builds the sheet again.
 * sheet_ holds the picture that both the sheet box and the preview are drawn from. loading_ is set
 * while code fills the controls, so that their signals are not taken for edits. SetDirty keeps the
 * panel's state and the Changed flags of the fonts in step, and Save clears both after a
 * successful write.
 */
#include "editor/resources/frm_mini_fonts.h"

#include "editor/project/name_utilities.h"
#include "editor/resources/module/font_glyph_sheet.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/font_file.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace tk {
namespace {

constexpr int32_t MinimumSize = 6;
constexpr int32_t MaximumSize = 72;

template <typename Control>
Control* Place(Control* control, const char* name, const QRect& at) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(at);
    return control;
}

}  // namespace

frmMiniFonts::frmMiniFonts(std::function<void()> clearObjectClipboard, QWidget* parent)
    : Panel(parent), clearObjectClipboard_(std::move(clearObjectClipboard)) {
    setObjectName(QStringLiteral("frmMiniFonts"));
    setWindowTitle(QStringLiteral("Fonts"));
    picSideBar = Place(new QWidget(this), "picSideBar", {0, 0, 180, 400});
    listItems = Place(new QListWidget(picSideBar), "listItems", {0, 0, 180, 368});
    buttonAdd = Place(new QPushButton(QStringLiteral("Add"), picSideBar), "buttonAdd", {0, 370, 58, 26});
    buttonRemove = Place(new QPushButton(QStringLiteral("Remove"), picSideBar), "buttonRemove", {60, 370, 58, 26});
    buttonExport = Place(new QPushButton(QStringLiteral("Export"), picSideBar), "buttonExport", {120, 370, 60, 26});

    auto* nameLabel = Place(new QLabel(QStringLiteral("&Name:"), this), "txtInfoName", {8, 8, 60, 20});
    txtboxName = Place(new QLineEdit(this), "txtboxName", {72, 8, 160, 20});
    nameLabel->setBuddy(txtboxName);
    auto* source = Place(new QGroupBox(QStringLiteral("Source Font"), this), "frameSource", {8, 36, 240, 130});
    auto* faceLabel = Place(new QLabel(QStringLiteral("&Font Face:"), source), "txtInfoFace", {8, 20, 70, 20});
    listFonts = Place(new QComboBox(source), "listFonts", {80, 20, 150, 22});
    listFonts->setEditable(true);
    faceLabel->setBuddy(listFonts);
    auto* sizeLabel = Place(new QLabel(QStringLiteral("Font Si&ze:"), source), "txtInfoSize", {8, 48, 70, 20});
    txtboxFontSize = Place(new QLineEdit(source), "txtboxFontSize", {80, 48, 50, 20});
    sizeLabel->setBuddy(txtboxFontSize);
    // The position in this list is the link to the font's fields: ListClick and the click handler
    // below list Bold, Italic, Underline and Strikethrough in the same order. The boxes form two
    // columns, so i = 3 lands at x = 118, y = 100.
    const std::array<const char*, 4> styles{"Bold", "Italic", "Underline", "Strikethrough"};
    for (size_t i = 0; i < styles.size(); ++i) {
        chkStyle[i] = Place(new QCheckBox(QString::fromLatin1(styles[i]), source), "chkStyle",
                            {8 + int(i % 2) * 110, 76 + int(i / 2) * 24, 105, 20});
    }
    auto* outlining = Place(new QGroupBox(QStringLiteral("Outlining"), this), "frameOutlining", {8, 172, 240, 110});
    // The index of each button is the value stored in Font::Outlining: 0 none, 1 hollow, 2
    // bordered. Reordering them would change the meaning of stored fonts.
    optOutlining[0] = Place(new QRadioButton(QStringLiteral("None"), outlining), "optOutlining", {8, 20, 200, 20});
    Place(new QLabel(QStringLiteral("The following will not work for all fonts:"), outlining), "txtInfoOutline",
          {8, 44, 230, 20});
    optOutlining[1] = Place(new QRadioButton(QStringLiteral("Hollow"), outlining), "optOutlining", {8, 64, 200, 20});
    optOutlining[2] = Place(new QRadioButton(QStringLiteral("Bordered"), outlining), "optOutlining", {8, 84, 200, 20});
    picHidden = Place(new QLabel(this), "picHidden", {256, 8, GlyphSheetSize, GlyphSheetSize});
    picHidden->installEventFilter(this);
    auto* available = Place(new QGroupBox(QStringLiteral("Available Characters"), this), "frameChars",
                            {8, 288, 504, 110});
    txtboxChars = Place(new QPlainTextEdit(available), "txtboxChars", {8, 20, 488, 60});
    txtboxChars->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtBadSize = Place(new QLabel(QStringLiteral("This font will be unable to use all possible characters."), available),
                       "txtBadSize", {8, 84, 488, 20});
    auto* previewFrame = Place(new QGroupBox(QStringLiteral("Preview"), this), "framePreview", {8, 404, 504, 180});
    picPreview = Place(new QLabel(previewFrame), "picPreview", {8, 20, 488, 110});
    // One image of the same size as picPreview, reused for each drawing of the preview.
    preview_ = QImage(488, 110, QImage::Format_ARGB32);
    txtboxText = Place(new QPlainTextEdit(previewFrame), "txtboxText", {8, 134, 488, 40});
    txtboxText->setPlainText(QStringLiteral("The quick brown fox jumps over the lazy dog...\r\nTobrin lost 20 HP!\r\n"
                                            "Selan: \"It's nice out, eh?\"\r\n"));
    // Hidden as a group while there are no fonts. Controls inside the group boxes follow their
    // parents, and picSideBar is left out so that Add stays reachable.
    shown_ = {nameLabel, txtboxName, source, outlining, picHidden, available, previewFrame};

    connect(listItems, &QListWidget::currentRowChanged, this, [this] {
        if (!loading_) ListClick();
    });
    connect(buttonAdd, &QPushButton::clicked, this, [this] { buttonAdd_Click(); });
    connect(buttonRemove, &QPushButton::clicked, this, [this] { buttonRemove_Click(); });
    connect(buttonExport, &QPushButton::clicked, this, [this] { buttonExport_Click(); });
    // Does not go through Edited, which would build the sheet again. A selected font implies a
    // current list row, so currentItem() is not null here.
    connect(txtboxName, &QLineEdit::textChanged, this, [this](const QString& text) {
        Font* font = loading_ ? nullptr : SelectedFont();
        if (!font) return;
        // The name is not drawn: the sheet stays as it is.
        font->Name = text;
        listItems->currentItem()->setText(text);
        SetDirty(true);
    });
    connect(listFonts, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { Edited([&](Font& font) { font.FaceName = text; }); });
    // Typing updates the sheet but passes false for the dirty mark; that is left to
    // editingFinished, when the value is validated for good.
    connect(txtboxFontSize, &QLineEdit::textChanged, this, [this] {
        Edited([this](Font& font) { ValidateLongBox(false, txtboxFontSize, font.Size, MinimumSize, MaximumSize); },
               false);
    });
    connect(txtboxFontSize, &QLineEdit::editingFinished, this, [this] { txtboxFontSize_Validate(); });
    for (size_t i = 0; i < chkStyle.size(); ++i) {
        // clicked is emitted for the user's clicks and not for setChecked, so filling the boxes in
        // ListClick does not come back here. The same holds for the outlining buttons.
        connect(chkStyle[i], &QCheckBox::clicked, this, [this, i](bool on) {
            Edited([&](Font& font) {
                std::array<uint8_t*, 4> fields{&font.Bold, &font.Italic, &font.Underline, &font.Strikethrough};
                *fields[i] = on ? 1 : 0;
            });
        });
    }
    for (size_t i = 0; i < optOutlining.size(); ++i) {
        connect(optOutlining[i], &QRadioButton::clicked, this,
                [this, i] { Edited([&](Font& font) { font.Outlining = uint8_t(i); }); });
    }
    // The characters are not written to a field here; BuildGlyphSheet reads them from the box. The
    // empty change is there to get the rebuild and the dirty mark.
    connect(txtboxChars, &QPlainTextEdit::textChanged, this, [this] { Edited([](Font&) {}); });
    // The sample text belongs to no font, so only the preview is drawn again and nothing becomes
    // dirty.
    connect(txtboxText, &QPlainTextEdit::textChanged, this, [this] { DrawFontPreview(); });
    // Comes last because selecting the first font relies on the connections made above.
    Form_Load();
}

frmMiniFonts::~frmMiniFonts() = default;

Panel* frmMiniFonts::Make(mdiMain& main, QWidget* parent) {
    return new frmMiniFonts([&main] { main.ClearObjectClipboard(); }, parent);
}

QWidget* frmMiniFonts::ListItems() { return listItems; }

// Fills the panel from scratch: at construction, when the first font is added and when the last
// one is removed, the cases in which the controls appear or vanish.
void frmMiniFonts::Form_Load() {
    TranslateForm(this);
    const bool any = fonts_.Count(0) > 0;
    for (QWidget* control : shown_) control->setVisible(any);
    // Showing the group box would bring this note along, so it is hidden separately until a build
    // finds the sheet full.
    txtBadSize->hide();
    loading_ = true;
    listFonts->clear();
    listFonts->addItems(QFontDatabase::families());
    listItems->clear();
    for (int32_t k = 0; k < fonts_.Count(0); ++k) listItems->addItem(Fonts[k].Name);
    loading_ = false;
    buttonRemove->setEnabled(any);
    buttonExport->setEnabled(any);
    // Done with loading_ off again, so that the row change runs ListClick and fills the fields.
    if (any) listItems->setCurrentRow(0);
}

// The list row doubles as the record index, so the list and Fonts must gain and lose entries
// together.
Font* frmMiniFonts::SelectedFont() {
    const int32_t row = listItems->currentRow();
    return row >= 0 && row < fonts_.Count(0) ? &Fonts[row] : nullptr;
}

void frmMiniFonts::ListClick() {
    Font* font = SelectedFont();
    if (!font) return;
    loading_ = true;
    txtboxName->setText(font->Name);
    // findText gives -1 for a face that is not installed here, which clears the selection;
    // setEditText then still shows the stored name, so it is not lost from view.
    listFonts->setCurrentIndex(listFonts->findText(font->FaceName, Qt::MatchFixedString));
    listFonts->setEditText(font->FaceName);
    txtboxFontSize->setText(QString::number(font->Size));
    const std::array<uint8_t, 4> styles{font->Bold, font->Italic, font->Underline, font->Strikethrough};
    for (size_t i = 0; i < chkStyle.size(); ++i) chkStyle[i]->setChecked(styles[i] != 0);
    // The test keeps a stored value of 3 or more from indexing past the three buttons.
    if (font->Outlining < optOutlining.size()) optOutlining[font->Outlining]->setChecked(true);
    txtboxChars->setPlainText(GlyphCharacters(*font));
    loading_ = false;
    // The stored sheet is shown: drawing it again from this machine's
    // typefaces would change glyphs the project has without an edit.
    sheet_ = GraphicToPicture(font->Picture);
    // Whether all characters fit is known only after a build, and none has taken place for this
    // selection.
    txtBadSize->hide();
    ShowSheet();
}

// The common path for edits that affect drawing. The change has to reach the record first, since
// the sheet is then drawn from it. Does nothing while loading or without a selected font.
void frmMiniFonts::Edited(const std::function<void(Font&)>& change, bool dirty) {
    Font* font = loading_ ? nullptr : SelectedFont();
    if (!font) return;
    change(*font);
    BuildGlyphSheet();
    if (dirty) SetDirty(true);
}

void frmMiniFonts::BuildGlyphSheet() {
    txtBadSize->hide();
    Font* font = SelectedFont();
    // Emptied first, so that without a selected font ShowSheet clears the picture and does not
    // leave the last font's sheet standing.
    sheet_ = QImage();
    if (font) {
        // The qualifier is needed: inside the class, the plain name would find the member function
        // of the same name.
        const GlyphSheet sheet = tk::BuildGlyphSheet(*font, txtboxChars->toPlainText());
        sheet_ = sheet.Picture;
        txtBadSize->setVisible(sheet.Full);
    }
    ShowSheet();
}

void frmMiniFonts::ShowSheet() {
    picHidden->setPixmap(sheet_.isNull() ? QPixmap() : QPixmap::fromImage(sheet_));
    DrawFontPreview();
}

void frmMiniFonts::DrawFontPreview() {
    const Font* font = SelectedFont();
    if (font) {
        // toPlainText ends lines with a line feed alone, while the drawing function is given
        // carriage return and line feed: "a\nb" is passed as "a\r\nb".
        tk::DrawFontPreview(*font, sheet_, txtboxText->toPlainText().replace(u'\n', QStringLiteral("\r\n")), preview_);
    } else {
        // Covers the text left in preview_ by a font that is no longer selected.
        DrawCheckerboard(preview_);
    }
    picPreview->setPixmap(QPixmap::fromImage(preview_));
}

bool frmMiniFonts::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the sheet draws it anew from the typefaces installed here, without any
    // field being edited.
    if (watched == picHidden && event->type() == QEvent::MouseButtonDblClick) {
        BuildGlyphSheet();
        return true;
    }
    return Panel::eventFilter(watched, event);
}

// Not symmetric: true flags only the selected font as changed, while false clears the flags of all
// fonts. The edited font must therefore be the selected one when this is called.
void frmMiniFonts::SetDirty(bool dirty) {
    dirty_ = dirty;
    if (!dirty) {
        ClearChangedFlags(fonts_);
    } else if (Font* font = SelectedFont()) {
        font->Changed = true;
    }
}

void frmMiniFonts::txtboxFontSize_Validate() {
    Font* font = loading_ ? nullptr : SelectedFont();
    if (!font) return;
    ValidateLongBox(true, txtboxFontSize, font->Size, MinimumSize, MaximumSize);
    SetDirty(true);
}

// A save started by a shortcut need not take the focus from the size box, so editingFinished may
// not have fired yet; the entry is completed here.
void frmMiniFonts::Validate() {
    if (txtboxFontSize->hasFocus()) txtboxFontSize_Validate();
}

void frmMiniFonts::buttonAdd_Click() {
    const int32_t index = AddRecord(fonts_, 0);
    // Index 0 means the list was empty and the controls are hidden, so the whole panel is loaded.
    // Otherwise one row is appended and selecting it runs ListClick.
    if (index == 0) {
        Form_Load();
    } else {
        loading_ = true;
        listItems->addItem(Fonts[index].Name);
        loading_ = false;
        listItems->setCurrentRow(index);
    }
    // A new font has no sheet yet.
    BuildGlyphSheet();
    SetDirty(true);
}

void frmMiniFonts::buttonRemove_Click() {
    const int32_t row = listItems->currentRow();
    if (row < 0 || !ConfirmDeleteResource(this)) return;
    RemoveRecord(fonts_, 0, row);
    if (fonts_.Count(0) == 0) {
        Form_Load();
    } else {
        // takeItem can move the current row by itself; the flag keeps ListClick from running
        // before the final row is chosen.
        loading_ = true;
        delete listItems->takeItem(row);
        loading_ = false;
        // The following font moves into the gap, or the new last one is taken: removing row 1 of 5
        // selects row 1 again, removing row 4 selects min(4, 3) = 3.
        listItems->setCurrentRow(std::min(row, int32_t(listItems->count()) - 1));
        // Called directly because setCurrentRow emits nothing when that row is already current,
        // although it now stands for another font.
        ListClick();
    }
    // SetDirty(true) would also flag the font that is now selected, which has not been changed.
    dirty_ = true;
}

void frmMiniFonts::buttonExport_Click() {
    const int32_t row = listItems->currentRow();
    if (row < 0) return;
    clsCommonDialog dialog;
    dialog.setFilters(QStringLiteral("Qel font (*.qfo)|*.qfo"));
    dialog.setFilename(CleanFileName(txtboxName->text()));
    QString path = dialog.ShowSimpleSave(this, QStringLiteral("Export ") + txtboxName->text());
    if (path.isEmpty()) return;
    // The suffix is matched regardless of case: "title" becomes "title.qfo", while "TITLE.QFO"
    // stays as it is.
    if (!path.endsWith(QStringLiteral(".qfo"), Qt::CaseInsensitive)) path += QStringLiteral(".qfo");
    try {
        fonts_.Write(path, 0, row);
    } catch (const Error& error) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), error.text);
    }
}

void frmMiniFonts::Save() {
    Validate();
    if (clearObjectClipboard_) clearObjectClipboard_();
    const QString failure = SaveRecords(fonts_, GameFolder);
    // An empty text means success. On failure dirty_ is set directly, which adds no Changed flag,
    // and the return skips SetDirty(false), which would clear them.
    if (!failure.isEmpty()) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), failure);
        dirty_ = true;
        return;
    }
    SetDirty(false);
}

}  // namespace tk
