/*
 * Edits which sprites of each category fit one body, and the body's default part and colour per
 * category. The widget arrays are indexed by sprite category, not by column position, and each
 * signal carries its category k. Ticks go to SetFitsBody, defaults and colours to edit_, all at
 * the moment of the click, so the dialog has nothing to confirm. Loading must be set whenever code
 * refills a list, because Qt reports those changes like the user's own. ShowSpriteConnections
 * wraps the dialog and reports whether the marks of changed sprites differ afterwards.
 */
#include "editor/resources/frm_sprite_connections.h"

#include "editor/resources/sprite_dialogs.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "engine/model/resources.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// The column captions, indexed by sprite category.
const char* ColumnCaption(int32_t category) {
    // A category without a case of its own gets the accessories caption.
    switch (category) {
    case PartFace: return "Faces:";
    case PartHair: return "Hairs:";
    case PartMask: return "Masks:";
    case PartHat: return "Hats:";
    case PartShoes: return "Shoes:";
    case PartPants: return "Pants:";
    case PartBelt: return "Belts:";
    case PartShirt: return "Shirts:";
    default: return "Accessories:";
    }
}

// Faces to shoes stand in the upper row, the rest in the lower.
constexpr int32_t UpperRowColumns = 5;
// Grid rows a column takes: caption, two buttons, the list and the line of defaults. The upper
// block fills rows 0 to 4, the lower one starts at 5.
constexpr int ColumnRows = 5;

}  // namespace

frmSpriteConnections::frmSpriteConnections(int32_t body, QWidget* owner) : QDialog(owner), edit_(body) {
    setObjectName(QStringLiteral("frmSpriteConnections"));
    setWindowTitle(QStringLiteral("Body Connections"));
    buttonCheck[0] = Named(new QPushButton(QStringLiteral("Check All Accessories"), this), "buttonCheck", 0);
    buttonCheck[1] = Named(new QPushButton(QStringLiteral("Uncheck All Accessories"), this), "buttonCheck", 1);
    auto* top = new QHBoxLayout;
    top->addWidget(buttonCheck[0]);
    top->addWidget(buttonCheck[1]);
    top->addStretch(1);
    auto* columns = new QGridLayout;
    for (int row = 0; row < 2; ++row) {
        auto* label = Named(new QLabel(QStringLiteral("Default:"), this), "txtInfoDefault", row);
        // Gives grid rows 4 and 9, level with the default parts of each block; grid column 0 is
        // kept for these labels.
        columns->addWidget(label, row * ColumnRows + ColumnRows - 1, 0);
    }
    for (size_t column = 0; column < ConnectionCategories.size(); ++column) {
        const int32_t k = ConnectionCategories[column];
        BuildColumn(k);
        const int row = int(column) < UpperRowColumns ? 0 : ColumnRows;
        // Column 6 lands in the lower block at 1 + (6 - 5) = 2, and column 0 in the upper one at
        // 1.
        const int at = 1 + (int(column) < UpperRowColumns ? int(column) : int(column) - UpperRowColumns);
        columns->addWidget(Named(new QLabel(QString::fromLatin1(ColumnCaption(k)), this), "txtInfo", k), row, at);
        columns->addWidget(buttonLinksClothingCheck[size_t(k)], row + 1, at);
        columns->addWidget(buttonLinksClothingUncheck[size_t(k)], row + 2, at);
        columns->addWidget(listLinksClothing[size_t(k)], row + 3, at);
        auto* defaults = new QHBoxLayout;
        defaults->addWidget(buttonColor[size_t(k)]);
        defaults->addWidget(listDefaultClothing[size_t(k)], 1);
        columns->addLayout(defaults, row + 4, at);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(columns, 1);
    resize(860, 620);
    connect(buttonCheck[0], &QPushButton::clicked, this, [this] {
        for (const int32_t k : ConnectionCategories) SetAllLinks(k, true);
    });
    connect(buttonCheck[1], &QPushButton::clicked, this, [this] {
        for (const int32_t k : ConnectionCategories) SetAllLinks(k, false);
    });
    TranslateForm(this);
    // Comes after TranslateForm, so that only the captions pass through the translation and not
    // the sprite names, and after BuildColumn has made the widgets.
    FillLists();
}

void frmSpriteConnections::BuildColumn(int32_t k) {
    const size_t at = size_t(k);
    listLinksClothing[at] = Named(new QListWidget(this), "listLinksClothing", k);
    buttonLinksClothingCheck[at] = Named(new QPushButton(QStringLiteral("Check All"), this), "buttonLinksClothingCheck", k);
    buttonLinksClothingUncheck[at] =
        Named(new QPushButton(QStringLiteral("Uncheck All"), this), "buttonLinksClothingUncheck", k);
    listDefaultClothing[at] = Named(new QComboBox(this), "listDefaultClothing", k);
    buttonColor[at] = Named(new QPushButton(this), "buttonColor", k);
    buttonColor[at]->setFixedWidth(24);
    // Fires for a tick by the user and for setCheckState from code alike; SetAllLinks relies on
    // this to store its changes.
    connect(listLinksClothing[at], &QListWidget::itemChanged, this,
            [this, k](QListWidgetItem* entry) { listLinksClothing_ItemCheck(k, entry); });
    connect(buttonLinksClothingCheck[at], &QPushButton::clicked, this, [this, k] { SetAllLinks(k, true); });
    connect(buttonLinksClothingUncheck[at], &QPushButton::clicked, this, [this, k] { SetAllLinks(k, false); });
    connect(listDefaultClothing[at], &QComboBox::currentIndexChanged, this, [this, k] { listDefaultClothing_Click(k); });
    connect(buttonColor[at], &QPushButton::clicked, this, [this, k] { buttonColor_Click(k); });
}

void frmSpriteConnections::FillLists() {
    // Adding entries and setting their ticks would otherwise run the handlers and write values
    // back that were only just read.
    Loading = true;
    for (const int32_t k : ConnectionCategories) {
        QListWidget* list = listLinksClothing[size_t(k)];
        list->clear();
        const std::vector<SpriteSet>& sets = SpriteSets[size_t(k)];
        for (size_t j = 0; j < sets.size(); ++j) {
            // Entries are added in index order and the list is never sorted, so a row number is
            // also the sprite's index; listLinksClothing_ItemCheck depends on that.
            auto* entry = new QListWidgetItem(sets[j].Name, list);
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(FitsBody(k, int32_t(j), edit_.Body()) ? Qt::Checked : Qt::Unchecked);
        }
        list->scrollToTop();
        FillDefaultList(k);
        SetButtonColor(buttonColor[size_t(k)], edit_.PartColor(k));
    }
    Loading = false;
}

// Rebuilds the choices from the current links. The caller must hold Loading, since clear, addItem
// and setCurrentIndex each can emit currentIndexChanged, which would store a default nobody chose.
void frmSpriteConnections::FillDefaultList(int32_t k) {
    QComboBox* list = listDefaultClothing[size_t(k)];
    const DefaultPartChoices choices = DefaultPartChoicesOf(k, edit_.Body());
    list->clear();
    for (const DefaultPartEntry& entry : choices.Entries) list->addItem(entry.Text, entry.ItemData);
    list->setCurrentIndex(choices.Selected);
}

// Only sets the ticks; the storing happens in listLinksClothing_ItemCheck, once for each row whose
// state really changes. With 10 rows of which 7 are ticked, checking all stores 3 links. Loading
// must be clear, or nothing is stored.
void frmSpriteConnections::SetAllLinks(int32_t k, bool value) {
    QListWidget* list = listLinksClothing[size_t(k)];
    for (int row = 0; row < list->count(); ++row) list->item(row)->setCheckState(value ? Qt::Checked : Qt::Unchecked);
    list->scrollToTop();
}

void frmSpriteConnections::listLinksClothing_ItemCheck(int32_t k, QListWidgetItem* entry) {
    if (Loading || !entry) return;
    SetFitsBody(k, listLinksClothing[size_t(k)]->row(entry), edit_.Body(), entry->checkState() == Qt::Checked);
    // The link is written first, because the default choices are worked out from the links; a
    // changed tick can add or remove a choice.
    Loading = true;
    FillDefaultList(k);
    Loading = false;
}

void frmSpriteConnections::listDefaultClothing_Click(int32_t k) {
    const QComboBox* list = listDefaultClothing[size_t(k)];
    // An index below 0 means that no entry is selected, so there is no data to store.
    if (Loading || list->currentIndex() < 0) return;
    // The entry's data and not its row identifies the part, as the list holds only the choices
    // DefaultPartChoicesOf gave.
    edit_.ChooseDefault(k, list->currentData().toInt());
}

void frmSpriteConnections::buttonColor_Click(int32_t k) {
    QPushButton* button = buttonColor[size_t(k)];
    colorDialog_.setColor(ButtonColor(button));
    const int32_t chosen = colorDialog_.ShowSimpleColor(this);
    // A negative result means no colour was chosen; the button and the body keep theirs.
    if (chosen < 0) return;
    SetButtonColor(button, chosen);
    edit_.SetPartColor(k, chosen);
}

bool ShowSpriteConnections(QWidget* owner, int32_t body, const QString& titleSuffix) {
    // Every edit marks the sprite it changed; the opener learns of them so
    // that its panel knows it holds unsaved edits.
    const auto marks = [] {
        // Flattens the marks of every category into one row of flags, so that a single comparison
        // covers them all: {false, true} before and {true, true} after makes the function return
        // true.
        std::vector<bool> changed;
        for (const std::vector<SpriteSet>& list : SpriteSets)
            for (const SpriteSet& set : list) changed.push_back(set.Changed);
        return changed;
    };
    const std::vector<bool> before = marks();
    {
        // The inner block destroys the dialog before the marks are taken a second time.
        frmSpriteConnections dialog(body, owner);
        dialog.setWindowTitle(dialog.windowTitle() + titleSuffix);
        dialog.exec();
    }
    return marks() != before;
}

// Hands the opener to SpriteDialogs, so that callers can go through it without knowing
// frmSpriteConnections.
void RegisterSpriteConnectionsDialog() { SpriteDialogs::RegisterSpriteConnections(ShowSpriteConnections); }

}  // namespace tk
