#pragma once

// The "Resource Profiler" window: every resource of the open project with
// its estimated memory, save and file sizes and a closing total, sortable by
// any column. It reads the loaded resources and changes nothing.

#include "editor/resources/module/resource_profiler.h"

#include <QDialog>

class QTreeWidget;

namespace tk {

class frmResourcesProfiler : public QDialog {
    Q_OBJECT

public:
    // Columns 5 to 7 are hidden: they hold the sort keys of the sizes.
    static constexpr int ColumnCount = 8;

    explicit frmResourcesProfiler(ProfilerMedia media, QWidget* owner = nullptr);

    // Builds the rows, once per window.
    void Form_Activate();
    // A click on a column header (0 to 4).
    void lvwResources_ColumnClick(int column);

    QTreeWidget* lvwResources;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ProfilerMedia media_;
    ProfilerSort sort_;
    bool built_ = false;
};

// What the editor's device and audio layer hold for the loaded resources.
ProfilerMedia EditorProfilerMedia();
// The Tools menu's opener: the window, modal, owned by the main window.
void ShowResourceProfiler(QWidget* owner);

}  // namespace tk
