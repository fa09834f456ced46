/*
 * Shows the insert entries in two trees and turns clicks and keys into searches, category changes
 * and insert requests. Everything the lists depend on sits in state_: handlers change it first,
 * and FillInsertList then rebuilds a tree from it. Initialise has to run before Load, since it
 * supplies the categories and their labels. Typed characters refill the expanded list through
 * timerSearch, except the one that replaces the placeholder, which refills it at once. The panel
 * inserts nothing itself; it emits a signal, and PickedKey tells which entry is meant.
 */
#include "editor/script_editor/windows/insert_list_panel.h"

#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/shell/icon_lists.h"
#include "editor/shell/translate_form.h"
#include "editor/script/object_model.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace tk {

namespace {

// The entry's key; group headers hold none.
constexpr int EntryKeyRole = Qt::UserRole + 2;

constexpr int CategoryColumnWidth = 128;
constexpr int CategoryLabelHeight = 17;
constexpr int SearchBoxHeight = 21;

// Handed to the list filler as its test for pictures; without an image list no key counts as
// listed.
bool ImageListed(const QString& key) {
    const ImageList* images = NodeImages();
    return images && images->Contains(key);
}

QTreeWidget* NewList(QWidget* parent, int index) {
    auto* list = Named(new QTreeWidget(parent), "lvwInsert", index);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIndentation(8);
    return list;
}

}  // namespace

InsertListPanel::InsertListPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InsertListPanel"));
    lvwInsert[0] = NewList(this, 0);
    lvwInsert[1] = NewList(this, 1);
    picInsertCategory = Named(new QWidget(this), "picInsertCategory");
    toolbarClass = Named(new QToolBar(picInsertCategory), "toolbarClass");
    toolbarClass->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbarClass->setOrientation(Qt::Vertical);
    for (int32_t i = 0; i < ClassButtonCount; ++i) {
        QAction* button = toolbarClass->addAction(ClassButtons()[size_t(i)].Caption);
        button->setObjectName(QStringLiteral("toolbarClass_") + ClassButtons()[size_t(i)].Key);
        button->setCheckable(true);
        // triggered is not emitted by setChecked, so Initialise can restore the buttons without
        // writing the settings or refilling the list.
        connect(button, &QAction::triggered, this, [this, i](bool pressed) { ClassButtonClicked(i, pressed); });
        classButtons[size_t(i)] = button;
    }
    txtboxSearch = Named(new QLineEdit(picInsertCategory), "txtboxSearch");
    txtboxSearch->setReadOnly(true);
    // The box only shows the search; the keys go to the expanded list.
    txtboxSearch->setFocusProxy(lvwInsert[1]);
    timerSearch = new QTimer(this);
    timerSearch->setObjectName(QStringLiteral("timerSearch"));
    timerSearch->setInterval(300);
    // The timer repeats, so the tick that refills the list has to stop it; TypeCharacter starts it
    // again.
    connect(timerSearch, &QTimer::timeout, this, [this] {
        if (!expanded_) return;  // it keeps running until the list is shown
        FillInsertList(InsertListElement::Expanded, LastFilledInsertCategory);
        timerSearch->stop();
    });
    for (int list = 0; list < 2; ++list) {
        connect(lvwInsert[size_t(list)], &QTreeWidget::itemDoubleClicked, this, [this, list](QTreeWidgetItem* item) {
            // Group headers carry no key, so a double-click on one requests nothing.
            if (item && !item->data(0, EntryKeyRole).toString().isEmpty()) emit InsertRequested(list);
        });
    }
    // The filter sees keys before the tree does; otherwise the tree would use typed characters for
    // its own keyboard search.
    lvwInsert[1]->installEventFilter(this);
    ShowSearchBox();
    SetExpanded(false);
}

void InsertListPanel::Initialise(bool legacyTypedEvents, const QString& settingsFile) {
    settingsFile_ = settingsFile;
    state_ = OpenInsertLists(legacyTypedEvents, settingsFile);
    // Old labels are deleted first, so a repeated call does not leave two sets. The new ones are
    // stacked below the class buttons, 17 pixels apart: with a toolbar 100 high they start at 104,
    // 121 and 138.
    for (auto& [id, label] : txtInsertCategory) delete label;
    txtInsertCategory.clear();
    int top = toolbarClass->sizeHint().height() + 4;
    for (const InsertCategory& category : state_.Categories) {
        auto* label = Named(new QLabel(category.Caption, picInsertCategory), "txtInsertCategory", category.Id);
        label->setGeometry(2, top, CategoryColumnWidth - 4, CategoryLabelHeight);
        // Without this the label would not paint the Window colour that HighlightInsertCategory
        // uses as its mark.
        label->setAutoFillBackground(true);
        label->installEventFilter(this);
        label->show();
        txtInsertCategory[category.Id] = label;
        top += CategoryLabelHeight;
    }
    for (int32_t i = 0; i < ClassButtonCount; ++i) classButtons[size_t(i)]->setChecked(state_.ClassPressed[size_t(i)]);
}

void InsertListPanel::Load() {
    HighlightInsertCategory(AllInsertCategories);
    // The search is cleared before the fills because they read it from state_.
    state_.Search = SearchBoxText{};
    ShowSearchBox();
    FillInsertList(InsertListElement::Expanded, AllInsertCategories);
    FillInsertList(InsertListElement::Side, AllInsertCategories);
}

// Each key is looked up once. A key without a picture is cached as an empty icon too, so it stays
// empty for as long as the panel lives.
QIcon InsertListPanel::NodeIcon(const QString& key) {
    const auto cached = icons_.constFind(key);
    if (cached != icons_.constEnd()) return *cached;
    const ImageList* images = NodeImages();
    const QIcon icon = images && images->Contains(key) ? QIcon(QPixmap::fromImage(images->Picture(key))) : QIcon();
    icons_.insert(key, icon);
    return icon;
}

void InsertListPanel::FillInsertList(InsertListElement list, int32_t category) {
    // The tk:: prefix is needed: the member of the same name hides the free function that selects
    // the entries.
    const std::vector<InsertEntry> entries = tk::FillInsertList(state_, list, category, ObjectModel.get(), ImageListed);
    QTreeWidget* view = lvwInsert[size_t(list)];
    view->setUpdatesEnabled(false);
    view->clear();
    // Groups in the order the categories were registered, each once it has
    // an entry; entries of no group after them.
    std::map<int32_t, QTreeWidgetItem*> groups;
    // Maps a category id to its place in the registration order. If ids 7 and 3 were registered in
    // that order, 7 gets 0 and 3 gets 1; sorting the pairs (0,7) and (1,3) puts group 7 first,
    // although the groups map runs by id.
    std::map<int32_t, int32_t> order;
    for (size_t i = 0; i < state_.Categories.size(); ++i) order[state_.Categories[i].Id] = int32_t(i);
    for (const InsertEntry& entry : entries) {
        // A negative Group means the entry belongs to no group. The null pointer only reserves the
        // place until the header is created below.
        if (entry.Group >= 0 && !groups.count(entry.Group)) groups[entry.Group] = nullptr;
    }
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const auto& [id, item] : groups) shown.push_back({order[id], id});
    std::sort(shown.begin(), shown.end());
    QFont bold = view->font();
    bold.setBold(true);
    for (const auto& [position, id] : shown) {
        // The group shows its label's caption, translated with the window.
        const auto label = txtInsertCategory.find(id);
        const QString caption =
            label != txtInsertCategory.end() ? label->second->text() : state_.Categories[size_t(position)].Caption;
        auto* header = new QTreeWidgetItem(view, QStringList(caption));
        // Leaving out the selectable flag keeps headers from being picked and lets the iterator
        // below skip them.
        header->setFlags(Qt::ItemIsEnabled);
        header->setFont(0, bold);
        header->setExpanded(true);
        groups[id] = header;
    }
    for (const InsertEntry& entry : entries) {
        auto* item = entry.Group >= 0 ? new QTreeWidgetItem(groups[entry.Group], QStringList(entry.Text))
                                      : new QTreeWidgetItem(view, QStringList(entry.Text));
        item->setData(0, EntryKeyRole, entry.Key);
        item->setIcon(0, NodeIcon(entry.Icon));
    }
    // The expanded list's first entry is current and selected, so that Enter
    // takes it at once.
    QTreeWidgetItemIterator first(view, QTreeWidgetItemIterator::Selectable);
    if (list == InsertListElement::Expanded && *first) view->setCurrentItem(*first);
    view->setUpdatesEnabled(true);
    ShowLabelStates();
}

void InsertListPanel::ShowLabelStates() {
    for (const auto& [id, label] : txtInsertCategory) {
        // A category without an entry in LabelEnabled counts as enabled.
        const auto enabled = state_.LabelEnabled.find(id);
        label->setEnabled(enabled == state_.LabelEnabled.end() || enabled->second);
    }
}

void InsertListPanel::HighlightInsertCategory(int32_t category) {
    state_.HighlightedCategory = category;
    for (const auto& [id, label] : txtInsertCategory) {
        // Only Window and WindowText are overwritten; the source roles stay intact, so a label can
        // be marked and unmarked any number of times. An id that has no label leaves all of them
        // unmarked.
        QPalette colours = label->palette();
        const bool marked = id == category;
        colours.setColor(QPalette::Window, colours.color(marked ? QPalette::Highlight : QPalette::Button));
        colours.setColor(QPalette::WindowText,
                         colours.color(marked ? QPalette::HighlightedText : QPalette::ButtonText));
        label->setPalette(colours);
    }
}

void InsertListPanel::SetExpanded(bool on) {
    // The clean-up runs only on a real change from expanded to collapsed, so the constructor's
    // call fills nothing.
    if (!on && expanded_) {
        state_.Search = SearchBoxText{};
        ShowSearchBox();
        FillInsertList(InsertListElement::Expanded, LastFilledInsertCategory);
        // A timer left running would wait for the next expansion and refill the list then.
        timerSearch->stop();
    }
    expanded_ = on;
    lvwInsert[0]->setVisible(!on);
    lvwInsert[1]->setVisible(on);
    picInsertCategory->setVisible(on);
    LayOut();
    if (on) lvwInsert[1]->setFocus();
}

bool InsertListPanel::TypeCharacter(std::optional<QChar> typed) {
    // Each restart begins the wait anew: if two later characters come 100 ms apart and both
    // restart the timer, the list is refilled 400 ms after the first of them.
    const SearchKeyResult result = TypeSearchKey(state_.Search, typed);
    ShowSearchBox();
    if (result.restartTimer) {
        timerSearch->stop();
        timerSearch->start();
    }
    if (result.replacedPlaceholder) {
        HighlightInsertCategory(AllInsertCategories);
        FillInsertList(InsertListElement::Expanded, AllInsertCategories);
    }
    return result.swallowed;
}

std::optional<QString> InsertListPanel::PickedKey(InsertListElement list) const {
    const QTreeWidgetItem* item = lvwInsert[size_t(list)]->currentItem();
    // A tree can have a current item that is not selected, so both are checked. A header gives no
    // key and is refused as well.
    if (!item || !item->isSelected()) return std::nullopt;
    const QString key = item->data(0, EntryKeyRole).toString();
    if (key.isEmpty()) return std::nullopt;
    return key;
}

void InsertListPanel::ClassButtonClicked(int32_t index, bool pressed) {
    // The state is updated before the refill, which reads it; the setting is written at once, so
    // there is no separate save.
    state_.ClassPressed[size_t(index)] = pressed;
    WriteClassButton(settingsFile_, ClassButtons()[size_t(index)].Key, pressed);
    FillInsertList(InsertListElement::Expanded, LastFilledInsertCategory);
}

void InsertListPanel::CategoryClicked(int32_t category) {
    HighlightInsertCategory(category);
    state_.Search = SearchBoxText{};
    ShowSearchBox();
    FillInsertList(InsertListElement::Expanded, category);
}

void InsertListPanel::ShowSearchBox() {
    QPalette colours = txtboxSearch->palette();
    // The placeholder is real text in the box and differs only in colour. Whether a search is
    // active must therefore be read from state_.Search.placeholder, not from the box.
    colours.setColor(QPalette::Text,
                     colours.color(state_.Search.placeholder ? QPalette::PlaceholderText : QPalette::WindowText));
    txtboxSearch->setPalette(colours);
    txtboxSearch->setText(state_.Search.text);
}

void InsertListPanel::LayOut() {
    const int w = width();
    const int h = height();
    lvwInsert[0]->setGeometry(0, 0, w, h);
    picInsertCategory->setGeometry(0, 0, CategoryColumnWidth, h);
    toolbarClass->setGeometry(0, 0, CategoryColumnWidth, toolbarClass->sizeHint().height());
    txtboxSearch->setGeometry(2, h - SearchBoxHeight, CategoryColumnWidth - 4, SearchBoxHeight);
    // The width is kept from going negative: a panel 400 wide leaves 272 for the list, one 100
    // wide leaves 0 instead of -28.
    lvwInsert[1]->setGeometry(CategoryColumnWidth, 0, std::max(0, w - CategoryColumnWidth), h);
}

void InsertListPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

// Enter inserts, Esc collapses, Space and the other typed characters search.
bool InsertListPanel::ExpandedListKey(QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        emit InsertRequested(int(InsertListElement::Expanded));
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        emit CollapseRequested();
        return true;
    }
    if (key->key() == Qt::Key_Backspace) {
        // The result is dropped on purpose of the return below: the search loses a character and
        // the tree still receives the key.
        TypeCharacter(std::nullopt);
        return false;
    }
    const QString text = key->text();
    // Arrow keys and the like have no printable text and go on to the tree, as do combinations
    // with Ctrl, Alt or Meta. Shift is allowed, so capitals can be searched.
    const bool typed = text.size() == 1 && text[0].isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return typed && TypeCharacter(text[0]);
}

bool InsertListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvwInsert[1] && event->type() == QEvent::KeyPress) {
        return ExpandedListKey(static_cast<QKeyEvent*>(event)) || QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The labels have no click signal of their own, so a mouse release on one is matched by
        // pointer to its category id.
        for (const auto& [id, label] : txtInsertCategory) {
            if (label == watched) {
                CategoryClicked(id);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tk
