#pragma once

// The Qt widgets of the row families that stand beside the text, time,
// list and choice rows: each family's widgets in a struct of its own, with
// the builder that makes them for a row (named as the rows' controls are
// found, their signals handed to the model's handlers) and the showing of
// the row's state on them. The node dialog builds and shows every family
// for every row; a family whose widgets the row lacks does nothing.

#include "editor/script_editor/node_editor_model.h"
#include "editor/shell/translate_form.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tk {

class frmScriptNode;

// Where a row's widgets are built: the dialog (its Model(), and its
// ShowState() to run after every handler), the widget the rows stand on,
// and the row.
struct RowWidgetPlace {
    frmScriptNode& dialog;
    QWidget* content;
    int32_t row;
};

// The control's name with its row ("lvwENUM_3"), as tests and the
// translation find the rows' widgets.
inline QString RowName(const char* name, size_t row) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(row);
}
template <typename Control>
Control* RowControl(Control* control, const char* name, size_t row) {
    control->setObjectName(RowName(name, row));
    control->setProperty(ControlIndexProperty, int(row));
    return control;
}
// The widget at the state's place, shown and enabled as the state says.
inline void PlaceRowWidget(QWidget* widget, const NodeWidget& state) {
    widget->setGeometry(state.left, state.top, std::max(state.width, 1), std::max(state.height, 1));
    widget->setEnabled(state.enabled);
    widget->setVisible(state.visible);
}

// Each family: its widgets (null where the row has none), All() of them
// for the dialog's walks, its builder and its showing. The showing runs
// with every widget of All() blocked from signalling.
struct EnumWidgets {
    // lvwENUM (a QListWidget), tvwMaps (a QTreeWidget), chkMap (a QCheckBox).
    QWidget* list = nullptr;
    QWidget* tree = nullptr;
    QWidget* mapBox = nullptr;
    std::vector<QWidget*> All() const {
        std::vector<QWidget*> all;
        for (QWidget* widget : {list, tree, mapBox})
            if (widget != nullptr) all.push_back(widget);
        return all;
    }
};
void BuildEnumWidgets(const RowWidgetPlace& place, const NodeRow& state, EnumWidgets& widgets);
void ShowEnumWidgets(NodeRow& state, EnumWidgets& widgets);

struct TileWidgets {
    QWidget* button = nullptr;  // cmdTILE, a QPushButton
    qint64 shownPicture = 0;    // the key of the picture it shows
    std::vector<QWidget*> All() const {
        if (button == nullptr) return {};
        return {button};
    }
};
void BuildTileWidgets(const RowWidgetPlace& place, const NodeRow& state, TileWidgets& widgets);
void ShowTileWidgets(NodeRow& state, TileWidgets& widgets);

struct ColourWidgets {
    QWidget* button = nullptr;   // cmdCOLOR, a QPushButton
    QWidget* opacity = nullptr;  // sldCOLOR, a QSlider
    QWidget* flag = nullptr;     // cmdCOMPLEXFLAG, a QPushButton
    int32_t shownColour = -1;
    // The auto-movement value the flag's caption describes, when it does.
    bool described = false;
    int32_t describedValue = 0;
    std::vector<QWidget*> All() const {
        std::vector<QWidget*> all;
        for (QWidget* widget : {button, opacity, flag})
            if (widget != nullptr) all.push_back(widget);
        return all;
    }
};
void BuildColourWidgets(const RowWidgetPlace& place, const NodeRow& state, ColourWidgets& widgets);
void ShowColourWidgets(NodeRow& state, ColourWidgets& widgets);

struct RangeWidgets {
    QWidget* label = nullptr;   // lblRANGE, a QLabel
    QWidget* slider = nullptr;  // sldRANGE, a QSlider
    QWidget* gates = nullptr;   // sldGATES, a QSlider
    std::vector<QWidget*> All() const {
        std::vector<QWidget*> all;
        for (QWidget* widget : {label, slider, gates})
            if (widget) all.push_back(widget);
        return all;
    }
};
void BuildRangeWidgets(const RowWidgetPlace& place, const NodeRow& state, RangeWidgets& widgets);
void ShowRangeWidgets(NodeRow& state, RangeWidgets& widgets);

struct AngleWidgets {
    QWidget* dial = nullptr;     // angROTATION, a ucAngle
    QWidget* options = nullptr;  // picBOOL
    QWidget* first = nullptr;    // optBOOL_yes, a QRadioButton
    QWidget* second = nullptr;   // optBOOL_no, a QRadioButton
    std::vector<QWidget*> All() const {
        std::vector<QWidget*> all;
        for (QWidget* widget : {dial, options, first, second})
            if (widget) all.push_back(widget);
        return all;
    }
};
void BuildAngleWidgets(const RowWidgetPlace& place, const NodeRow& state, AngleWidgets& widgets);
void ShowAngleWidgets(NodeRow& state, AngleWidgets& widgets);

// The grid is the run's first row's; every cell's text box and Use Value
// button (the dialog's own widgets of the row) stand inside it.
struct ChoicesWidgets {
    QWidget* grid = nullptr;      // picMULTICHOICES
    QWidget* holder = nullptr;    // the grid the row's cell stands in
    QWidget* text = nullptr;      // the cell's txtTEXT and buttonOBJECT
    QWidget* useValue = nullptr;
    std::vector<QWidget*> All() const { return grid ? std::vector<QWidget*>{grid} : std::vector<QWidget*>{}; }
};
void BuildChoicesWidgets(const RowWidgetPlace& place, const NodeRow& state, ChoicesWidgets& widgets);
void ShowChoicesWidgets(NodeRow& state, ChoicesWidgets& widgets);

class MultiTextBox;
class SpellingMarks;
struct MultiTextWidgets {
    MultiTextBox* box = nullptr;     // txtMULTITEXT, a rich text box
    SpellingMarks* marks = nullptr;  // its misspelt words' look
    std::vector<QWidget*> All() const;
};
void BuildMultiTextWidgets(const RowWidgetPlace& place, const NodeRow& state, MultiTextWidgets& widgets);
void ShowMultiTextWidgets(NodeRow& state, MultiTextWidgets& widgets);

}  // namespace tk
