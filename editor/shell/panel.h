#pragma once

// The contract between the main window and the panel it shows: every
// editing panel derives from Panel. The main window hosts the panel's side
// bars in its side panel, asks it about unsaved changes, saves it and
// unloads it; a panel is deleted only with deleteLater, after any loop
// running in it has returned.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QTreeWidgetItem;

namespace tk {

class mdiMain;

class Panel : public QWidget {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr) : QWidget(parent) {}

    // File > Save: writes what the panel edits.
    virtual void Save() {}
    // The unsaved flag (for the resource manager: imports not committed).
    virtual bool Dirty() const { return false; }
    virtual void SetDirty(bool) {}
    // Commits an edit in progress in the panel's controls.
    virtual void Validate() {}
    // Runs before the flag is cleared when the panel is unloaded.
    virtual void BeforeUnload() {}
    // The side controls hosted in the main window's side panel (the map
    // panel has several), and the optional item list among them.
    virtual std::vector<QWidget*> SideBars() { return {}; }
    virtual QWidget* ListItems() { return nullptr; }
    // Lays the panel out after the side panel was laid out.
    virtual void FormResize() {}

    // The map panel: opens the map of the main window's shown node again in
    // the same panel.
    virtual void MapOpen() {}
    // The map panel: the open map's display name as it was read.
    virtual QString LoadedName() const { return {}; }
    // The map panel: the open map's parent map by name; empty for none.
    virtual void SetParentMap(const QString&) {}
};

// Makes the panel of a kind, owned by the main window's panel area.
using PanelFactory = std::function<Panel*(mdiMain& main, QWidget* parent)>;

// The panels the editor has: each panel's issue registers its factory under
// its kind. A kind without one shows the start page.
struct PanelFactories {
    static void Register(int32_t kind, PanelFactory factory);
    // Null when the kind has none.
    static const PanelFactory* Find(int32_t kind);
    static void Reset();
};

}  // namespace tk
