#pragma once

// The script editor's insert lists: which commands of the object model they
// offer, in which category, filtered by class level and search words, and
// the parent check that every insertion and the expand toggle make first.
// The side list offers the basic commands of every category; the expanded
// list the commands of the pressed class buttons, of one category or all.

#include "editor/script/object_model.h"
#include "editor/script_editor/value_picker.h"
#include "engine/language/script_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tk {

struct InsertCategory {
    int32_t Id = 0;
    QString Caption;
};

// "All": a label of the category column, no group of the lists.
inline constexpr int32_t AllInsertCategories = 0;
// A fill of the expanded list for the category it showed last.
inline constexpr int32_t LastFilledInsertCategory = -1;

// The categories in the order they are registered; the Characters,
// Vehicles, Turrets/Cameras and Dynamic Objects categories only with the
// project's legacy typed-events setting.
std::vector<InsertCategory> InsertCategories(bool legacyTypedEvents);

// The command's path without "SYSTEM.", its key in the lists.
QString InsertShortPath(const clsObjectModelNode& node);
// The category of a short path: a fixed table of commands first, then the
// built-in types, root commands, and the object part before the last ".".
int32_t InsertCategoryOf(const QString& shortPath);
// A node with a class letter, worth offering in the project, and not the
// start node.
bool IsOfferedForInsert(const clsObjectModelNode& node);

// The class buttons of the expanded list, in toolbar order.
struct ClassButton {
    QString Key;
    QString Caption;
};
inline constexpr int32_t ClassButtonCount = 4;
const std::array<ClassButton, ClassButtonCount>& ClassButtons();
using ClassButtonStates = std::array<bool, ClassButtonCount>;
// The pressed states kept in the editor's settings file ("Event Class v2 "
// and the key in [Editor]); Basic, Intermediate and Advanced when missing.
ClassButtonStates ReadClassButtons(const QString& settingsFile);
// Stores "1" or "0" under the button's key.
void WriteClassButton(const QString& settingsFile, const QString& key, bool pressed);

enum class InsertListElement : int32_t { Side = 0, Expanded = 1 };

// One entry of a list: the short path, the node's MAlias, the node image's
// key ("." when the image list lacks the node's icon) and the category's
// group, -1 when the category has none.
struct InsertEntry {
    QString Key;
    QString Text;
    QString Icon;
    int32_t Group = -1;
    bool operator==(const InsertEntry&) const = default;
};

// What the lists show besides their entries.
struct InsertListState {
    std::vector<InsertCategory> Categories;
    ClassButtonStates ClassPressed{true, true, true, false};
    SearchBoxText Search;
    // The category of the expanded list's last fill.
    int32_t CurrentInsertCategory = AllInsertCategories;
    // The highlighted label of the category column.
    int32_t HighlightedCategory = AllInsertCategories;
    // One entry per registered category: whether its label is enabled.
    std::map<int32_t, bool> LabelEnabled;
};

// The state at a window's opening: the categories registered, every label
// enabled, the class buttons as the settings file keeps them.
InsertListState OpenInsertLists(bool legacyTypedEvents, const QString& settingsFile);

// The entries of a refill in display order (ascending by text). The
// category is an id, AllInsertCategories, or LastFilledInsertCategory (the
// expanded list only); the expanded list's fills keep the category and the
// labels' enabled states. No model loaded: no entries.
std::vector<InsertEntry> FillInsertList(InsertListState& state, InsertListElement list, int32_t category,
                                        const colObjectModel* model, const ImageExists& imageExists);

// One key typed into the search box (Backspace when null).
struct SearchKeyResult {
    // The key replaced the placeholder: the first character of a search.
    bool replacedPlaceholder = false;
    // The search timer starts again (not for a Backspace on the placeholder).
    bool restartTimer = false;
    // The key goes no further (every key but Backspace).
    bool swallowed = false;
};
SearchKeyResult TypeSearchKey(SearchBoxText& box, std::optional<QChar> typed);

inline const QString NoParentTitle = QStringLiteral("Problem");
inline const QString NoParentText = QStringLiteral("You must select at least one free event to be the parent first.");
// True when a selected node has a free exit; with no node selected and
// exactly one node with a free exit, that node is selected and the answer is
// true. False when the caller must show the NoParent message.
bool EnsureParentSelected(NodeCluster& cluster);

}  // namespace tk
