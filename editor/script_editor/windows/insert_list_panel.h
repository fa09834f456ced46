#pragma once

// The script editor's insert lists as one control: the side list beside the
// canvas while collapsed; expanded, the category column (class buttons,
// category labels, search box) and the expanded list over the canvas. The
// window that hosts it places it, switches it (SetExpanded) and
// hands it the characters typed elsewhere (TypeCharacter); a double-click
// on an entry, or Enter in the expanded list, asks the window to insert it.

#include "editor/script_editor/insert_list.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QTimer;
class QToolBar;
class QTreeWidget;

namespace tk {

class InsertListPanel : public QWidget {
    Q_OBJECT

public:
    explicit InsertListPanel(QWidget* parent = nullptr);

    // The one-time part of the window's load: the categories and their
    // labels, the class buttons as the settings file keeps them.
    void Initialise(bool legacyTypedEvents, const QString& settingsFile);
    // Every load: "All" highlighted, the placeholder, then the expanded list
    // and the side list filled for all categories.
    void Load();

    void FillInsertList(InsertListElement list, int32_t category);
    void HighlightInsertCategory(int32_t category);
    // The lists' part of the expand toggle: collapsing clears the search,
    // refills the expanded list and stops the search timer.
    void SetExpanded(bool on);
    bool Expanded() const { return expanded_; }
    // A character typed while the expanded list is shown (Backspace when
    // null); the first one of a search lists all categories at once, later
    // ones 300 ms after the last. True when the key is swallowed.
    bool TypeCharacter(std::optional<QChar> typed);
    // The key of the list's current entry while it is selected.
    std::optional<QString> PickedKey(InsertListElement list) const;

    const InsertListState& State() const { return state_; }

    std::array<QTreeWidget*, 2> lvwInsert{};
    QWidget* picInsertCategory;
    std::map<int32_t, QLabel*> txtInsertCategory;
    QLineEdit* txtboxSearch;
    QToolBar* toolbarClass;
    std::array<QAction*, ClassButtonCount> classButtons{};
    QTimer* timerSearch;

signals:
    // A double-click on an entry of the list, or Enter in the expanded one.
    void InsertRequested(int list);
    // Esc in the expanded list.
    void CollapseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClassButtonClicked(int32_t index, bool pressed);
    void CategoryClicked(int32_t category);
    void ShowSearchBox();
    void ShowLabelStates();
    void LayOut();
    QIcon NodeIcon(const QString& key);
    bool ExpandedListKey(QKeyEvent* key);

    InsertListState state_;
    QString settingsFile_;
    bool expanded_ = false;
    QHash<QString, QIcon> icons_;
};

}  // namespace tk
