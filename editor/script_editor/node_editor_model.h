#pragma once

// The node editor's logic without widgets. One row per argument of the
// node's command, each row described as plain state: which of its widgets
// exist, where they stand in pixels, whether they are shown and enabled and
// what they show. The window (frmScriptNode) builds its widgets from that
// state, hands every user action to the matching handler here and shows the
// state again afterwards; it never decides anything itself. OK checks the
// rows and writes the working copy back into CurrentNode.
//
// Rows are numbered from 1 in argument order; rows[r] is row r (rows[0] is
// never used) and its value text is ArgumentValues[r - 1].

#include "editor/script_editor/multitext_spelling.h"
#include "editor/script_editor/node_argument_values.h"
#include "editor/script_editor/value_list_sink.h"
#include "engine/language/script_records.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

class clsObjectModelNode;

// The node being edited: its opener fills it, shows the editor and takes it
// back when DialogAccepted.
extern ScriptNode CurrentNode;

// The variables editors a list row's Edit button opens (the script editor
// window's); each answers whether the edit was accepted. Empty until the
// script editor installs them: the Edit buttons are hidden meanwhile.
struct NodeVariableEditors {
    std::function<bool()> editLocal;                // the script's local variables
    std::function<bool(int32_t kind)> editGlobal;  // 0 variables, 1 switches, 2 collections, 3 tables
};
extern NodeVariableEditors InstalledVariableEditors;

struct NodeEditorGlobals {
    static void Reset();
};

// One widget of a row or of the window, in the window's pixels.
struct NodeWidget {
    bool exists = false;
    bool visible = false;
    bool enabled = true;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The design places and sizes, in pixels.
namespace node_layout {
inline constexpr int32_t LabelLeft = 4;
inline constexpr int32_t LabelWidth = 160;
inline constexpr int32_t LabelHeight = 16;
inline constexpr int32_t SideLeft = 104;    // Delay box, Edit button, operator list
inline constexpr int32_t ValueLeft = 168;   // every value widget
inline constexpr int32_t UseValueLeft = 340;
inline constexpr int32_t ValueWidth = 169;  // text box, time control, map preview
inline constexpr int32_t ValueHeight = 19;
inline constexpr int32_t UseValueWidth = 19;
inline constexpr int32_t ListWidth = 189;   // name and comparison lists, switch-value box
inline constexpr int32_t ListHeight = 21;
inline constexpr int32_t EditWidth = 61;
inline constexpr int32_t EditHeight = 21;
inline constexpr int32_t DelayWidth = 61;
inline constexpr int32_t OperatorWidth = 61;
inline constexpr int32_t MapHeight = 120;
inline constexpr int32_t ButtonWidth = 68;  // OK and Cancel
inline constexpr int32_t ButtonHeight = 21;
inline constexpr int32_t OkLeft = 216;
inline constexpr int32_t CancelLeft = 288;
inline constexpr int32_t CommentTop = 4;
inline constexpr int32_t CommentHeight = 20;
// The switch-value options inside their box: left and width.
inline constexpr int32_t SwitchOnLeft = 0, SwitchOnWidth = 61;
inline constexpr int32_t SwitchOffLeft = 64, SwitchOffWidth = 65;
inline constexpr int32_t SwitchToggleLeft = 132, SwitchToggleWidth = 53;
}  // namespace node_layout

inline const QString CommentPlaceholder = QStringLiteral("Comment");

// The widget state of the rows that the later families build, one struct
// per family. Widgets() lists every widget of the struct (the walks that
// move or enable a whole row); ReferenceWidgets() those the row hides while
// it shows a reference in its text box.

// ENUM rows: the list's entries, the tree of maps and "Only In Selected Map".
// The list itself is the row's enumList.
struct EnumMapNode {
    QString key;        // "this", or the file name with ".qmp" or ".qui"
    QString text;       // the display name
    QString icon;       // "map" or "interface"; empty for "this"
    int32_t parent = -1;  // index of the parent node, -1 at the top level
};
struct EnumRowState {
    std::vector<ValueListEntry> entries;  // the list's items in list order
    std::vector<bool> selected;           // per entry
    int32_t current = -1;                 // the list's selected item, -1 none
    NodeWidget tree;                      // tvwMaps
    std::vector<EnumMapNode> nodes;       // nodes[0] is "this"
    int32_t selectedNode = 0;
    NodeWidget mapBox;                    // chkMap, "Only In Selected Map"
    bool mapTicked = false;
    // The map prefix of the stored value's segments, in characters.
    int32_t mapPrefixLength = 0;

    // The first selected entry in list order, null when none.
    const ValueListEntry* SelectedEntry() const {
        for (size_t i = 0; i < entries.size() && i < selected.size(); ++i)
            if (selected[i]) return &entries[i];
        return nullptr;
    }
    std::vector<NodeWidget*> Widgets() { return {&tree, &mapBox}; }
    std::vector<NodeWidget*> ReferenceWidgets() { return {&tree, &mapBox}; }
};

// TILE rows: the tile picture button.
struct TileRowState {
    NodeWidget button;    // cmdTILE
    QImage picture;       // the tile it shows, in every state; null for none
    // The row's tile set was found: the button shows the tile and works.
    // Kept apart from the row's enabled state, which trigger rows switch.
    bool usable = false;
    std::vector<NodeWidget*> Widgets() { return {&button}; }
    std::vector<NodeWidget*> ReferenceWidgets() { return {&button}; }
};

// COLOR rows: the colour button and the opacity slider; COMPLEXFLAG rows
// use complexFlag of the row.
struct ColourRowState {
    NodeWidget button;          // cmdCOLOR
    int32_t colour = 0;         // its back colour, an editor colour (red lowest)
    NodeWidget opacity;         // sldCOLOR, 0 to 255
    int32_t opacityValue = 255;
    QString opacityTag;         // "FAKE" for a colour that has no opacity
    // The movement button's caption: ". . .", or the description of an
    // auto-movement value (the window words it as the dialog does).
    bool flagDescribed = false;
    int32_t flagValue = 0;
    std::vector<NodeWidget*> Widgets() { return {&button, &opacity}; }
    // A colour without opacity never shows its slider.
    std::vector<NodeWidget*> ReferenceWidgets() {
        if (opacityTag.isEmpty()) return {&button, &opacity};
        return {&button};
    }
};

// RANGE and GATES rows: the sliders and the value label. A RANGE slider
// works in positions, position p standing for p * step; a GATES slider's
// position is the value itself. A row has one of the two sliders.
struct RangeRowState {
    NodeWidget label;   // lblRANGE
    QString caption;
    NodeWidget slider;  // sldRANGE
    NodeWidget gates;   // sldGATES
    int32_t minimum = 0;
    int32_t maximum = 10;
    int32_t position = 0;
    int32_t smallChange = 1;
    int32_t largeChange = 5;
    int32_t tickFrequency = 1;
    double step = 0;    // the slider's Tag
    std::vector<NodeWidget*> Widgets() { return {&label, &slider, &gates}; }
    std::vector<NodeWidget*> ReferenceWidgets() { return {&label, &slider}; }
};

// DIRECTION and ROTATION rows: the angle dial; BOOL, BOOR and BOOLR rows:
// the yes/no options.
struct AngleRowState {
    NodeWidget dial;     // angROTATION
    float dialValue = 0; // radians, as the dial shows it
    bool rotation = false;
    int32_t snap = 0;    // whole degrees, 0 free
    NodeWidget options;  // picBOOL with optBOOL_yes and optBOOL_no
    QString captions[2] = {QStringLiteral("Yes"), QStringLiteral("No")};
    QString tags[2];     // the texts the options store
    int32_t bold = -1;   // the option that stores "1"
    int32_t selected = -1;
    std::vector<NodeWidget*> Widgets() { return {&dial, &options}; }
    std::vector<NodeWidget*> ReferenceWidgets() { return {&dial, &options}; }
};

// MULTICHOICES rows: the grid of choice cells. A run of choice arguments
// shows as one grid on the run's first row; every row of the run (the first
// included) has its text box and Use Value button as one cell of it, placed
// in the window's pixels like every other widget.
struct ChoicesRowState {
    NodeWidget grid;      // picMULTICHOICES, on the run's first row only
    bool inGrid = false;  // the row's text box and Use Value button are a cell
    int32_t cell = -1;    // 0 .. 19, four across and five down
    std::vector<NodeWidget*> Widgets() { return {&grid}; }
    std::vector<NodeWidget*> ReferenceWidgets() { return {}; }
};

// MULTITEXT rows: the multi-line text with its spelling marks. The box's
// text has its line breaks as "\n", as the box holds it; the row's value
// text has them as CR LF.
struct MultiTextRowState {
    NodeWidget box;                  // txtMULTITEXT
    QString text;
    std::vector<TextSpan> misspelt;  // the words shown in the error colour
    // The box's selection as it last reported it; the box takes it back
    // when selectionPending is set (and the focus with focusPending).
    int32_t selectionStart = 0;
    int32_t selectionLength = 0;
    bool selectionPending = false;
    bool focusPending = false;
    // The spelling menu's word, its suggestions and the selection it keeps.
    TextSpan menuWord;
    QStringList suggestions;
    int32_t menuSelectionStart = 0;
    int32_t menuSelectionLength = 0;
    std::vector<NodeWidget*> Widgets() { return {&box}; }
    std::vector<NodeWidget*> ReferenceWidgets() { return {}; }
};

// What a right click on a multi-line text asks the window to show: nothing
// (a word spelt correctly, or none under the pointer), or the spelling menu
// with the suggestions (none: "No Suggestions", disabled) and "Add to
// Dictionary".
struct NodeSpellingMenu {
    bool shown = false;
    QStringList suggestions;
};
// The spelling menu's answers besides a suggestion's index.
inline constexpr int32_t SpellingMenuNothing = -1;
inline constexpr int32_t SpellingMenuAdd = -2;

// One argument row's widgets. A widget that does not exist is not built.
struct NodeRow {
    QString type;                  // the full argument type (the label's Tag)
    NodeWidget label;              // lblParameter
    QString caption;               // "Name:"
    NodeWidget parameter;          // chkParameter, trigger-argument mode only
    bool parameterTicked = false;
    NodeWidget text;               // txtTEXT
    QString textValue;
    QString textTag;               // the box's Tag: the row's type keyword
    TextBoxMode textMode = TextBoxMode::Literal;
    int32_t textCaret = -1;        // a caret the box is to take, -1 none
    bool textFocus = false;        // the box is to take the input focus
    bool textSelectAll = false;    // the box's text is to be selected
    NodeWidget useValue;           // buttonOBJECT, "Use Value"
    NodeWidget edit;               // cmdEdit
    NodeWidget list;               // lstLIST
    QStringList listItems;
    int32_t listSelected = -1;
    NodeWidget operators;          // lstOPERATOR (items: OperatorChoices)
    int32_t operatorSelected = -1;
    NodeWidget comparison;         // lstCOMPARISON (items: ComparisonChoices)
    int32_t comparisonSelected = -1;
    NodeWidget switchValue;        // picSWITCHVALUE with its three options
    int32_t switchChoice = -1;     // 0 on, 1 off, 2 toggle, -1 none
    NodeWidget time;               // uctTIME
    int32_t timeValue = 0;
    NodeWidget delay;              // chkTIME, "Delay"
    bool delayTicked = false;
    NodeWidget map;                // picMap, the location preview
    // Filled by the enumerated and movement rows; OK's checks read them.
    NodeWidget enumList;           // lvwENUM
    bool enumMultiSelect = false;  // the list allows several selections
    int32_t enumSelectedCount = 0;
    NodeWidget complexFlag;        // cmdCOMPLEXFLAG
    QString complexFlagKind;       // its Tag, "CHARMOVE" for a movement list
    EnumRowState enums;
    TileRowState tile;
    ColourRowState colour;
    RangeRowState range;
    AngleRowState angle;
    ChoicesRowState choices;
    MultiTextRowState multiText;

    // Every widget of the row, the parameter box included, for the walks
    // that move or enable a whole row.
    std::vector<NodeWidget*> Widgets();
};

// What the window does after OK, Cancel or a close from its title bar.
enum class NodeCloseAction {
    Stay,         // the window stays open
    Close,        // close it now
    StopPreview,  // end the live preview; the window closes when its loop has ended
};

// OK's answer: a refusal to show (titled "Error", information icon) and
// the window stays, or the close.
struct NodeAcceptance {
    QString refusal;
    NodeCloseAction close = NodeCloseAction::Stay;
};

// Where the location picker starts: the position in the location rows.
struct NodeLocationStart {
    int32_t x = 0, y = 0, z = 0;
    bool threeDimensional = false;
    int32_t map = -1;  // the root field's fixed map
};

class NodeEditorModel {
public:
    NodeEditorModel();

    // Set by the opener before the first Load, kept by every later one.
    bool PickerMode = false;
    bool MemberArgumentsMode = false;
    bool TriggerArgumentMode = false;
    // The script editor kind (0 Zone .. 13 Field) the value lists follow.
    int32_t EditorKind = 0;

    // The width in pixels of a text in the window's font; FitFormWidth
    // measures the text boxes with it.
    std::function<int32_t(const QString&)> textWidth;

    // Builds every row from CurrentNode (also the rebuild's second half).
    // False when a row could not read its stored text: LoadError holds the
    // message, the rows built so far stay, Loading stays set and OK is
    // disabled, so that nothing half-read is written back.
    bool Load();
    // The window's inner width changed: the widths that follow it.
    void Resize(int32_t innerWidth);
    // Every row built again from the working copy Node.
    void RebuildDialog();

    // Handlers of the row widgets; see each family for what they do while
    // Loading is set.
    void TextChanged(int32_t row, const QString& text, bool hasFocus = false, int32_t caret = 0);
    void ListClicked(int32_t row, int32_t index);
    void OperatorClicked(int32_t row, int32_t index);
    void ComparisonClicked(int32_t row, int32_t index);
    void SwitchValueClicked(int32_t row, int32_t choice);
    void TimeChanged(int32_t row, int32_t milliseconds);
    void DelayClicked(int32_t row, bool ticked);
    void ParameterClicked(int32_t row, bool ticked);
    // The value picker's answer for the row (only when it was accepted):
    // a reference, or the empty text to return to the row's widget.
    void SetArgumentReference(int32_t row, const QString& text);
    // Whether the row's Edit button asks "Local" or "Global" first (the
    // row's full type is "VARIABLE"), and its action with the choice (0
    // none, 1 Local, 2 Global; other rows pass 2). Rebuilds the rows after
    // an accepted edit.
    bool EditAsksScope(int32_t row) const;
    void EditVariables(int32_t row, int32_t choice);

    void CommentFocusIn();
    void CommentFocusOut();
    void CommentChanged(const QString& text);

    // The live preview's first tick after the window showed.
    void PreviewTimerFired();
    // The location picker's start and its accepted answer.
    NodeLocationStart LocationStart() const;
    void LocationPicked(int32_t x, int32_t y, int32_t z);

    NodeAcceptance Accept();
    NodeCloseAction Cancel();
    NodeCloseAction CloseFromTitleBar();

    // Handlers of the enumerated rows and the dependent lists.
    // The list's selection changed to the entries (indices in list order;
    // empty for a click on no item).
    void EnumSelectionChanged(int32_t row, const std::vector<int32_t>& selected);
    // A node of the row's tree of maps was clicked.
    void EnumNodeClicked(int32_t row, int32_t node);
    // "Only In Selected Map" changed: whether the change asks the warning
    // first (EnumMapBoxWarning), and the change with the answer (confirmed
    // is true when nothing was asked).
    bool EnumMapBoxAsks(int32_t row, bool ticked) const;
    void EnumMapBoxClicked(int32_t row, bool ticked, bool confirmed);
    static const QString EnumMapBoxWarning;
    // Where the row's dependent lists and the map lists read the script
    // editor from, besides EditorKind.
    int32_t EditorEventIndex = -1;
    QString EditorTreeNodeText;

    // Handlers of the tile rows.
    // A tile button's click asks of the window a refusal to show (titled
    // "Error", information icon), or the tile picker on the layer, the set
    // and the tile.
    struct TilePick {
        QString refusal;
        bool pick = false;
        int32_t layer = 0;
        int32_t tileSet = -1;
        uint8_t tile = 0;
    };
    TilePick TileClicked(int32_t row);
    // The picker's accepted tile.
    void TilePicked(int32_t row, int32_t tile);

    // Handlers of the colour and complex-flag rows.
    // A colour button's click: whether the colour chooser opens and on
    // which colour; when it does not, the row's text is already recomputed.
    struct ColourChoice {
        bool choose = false;
        int32_t colour = 0;
    };
    ColourChoice ColourClicked(int32_t row);
    // The chooser's answer: the chosen colour, or -1 when cancelled.
    void ColourChosen(int32_t row, int32_t colour);
    void OpacityChanged(int32_t row, int32_t value);
    // A movement button's click primes MovementValue or MovementList from
    // the row and answers which dialog opens; once it has closed, the row
    // takes the dialog's value back.
    enum class MovementDialog { None, AutoMovement, MovementList };
    MovementDialog ComplexFlagClicked(int32_t row);
    void MovementDialogClosed(int32_t row);

    // Handlers of the range and gate rows. They also run while Loading is
    // set: the loader's own placing of a slider stores its grid value.
    void RangeChanged(int32_t row, int32_t position);
    void GatesChanged(int32_t row, int32_t position);

    // Handlers of the direction, rotation and yes/no rows (inactive while
    // Loading is set); option 0 is the first.
    void AngleChanged(int32_t row, float radians);
    void BoolClicked(int32_t row, int32_t option);

    // Handlers of the multiple-choice rows: their cells are text boxes,
    // typed into through TextChanged.

    // Handlers of the multi-line text rows. The box's text changed (line
    // breaks as "\n"); its selection moved; the right mouse button was
    // released over it at a cursor position (the menu to show), and the
    // menu's answer: a suggestion's index, SpellingMenuAdd or
    // SpellingMenuNothing.
    void MultiTextChanged(int32_t row, const QString& text);
    void MultiTextSelectionChanged(int32_t row, int32_t start, int32_t length);
    NodeSpellingMenu MultiTextRightClicked(int32_t row, int32_t position);
    void MultiTextSpellingChosen(int32_t row, int32_t choice);

    // The window.
    QString Caption;            // the command's MAlias
    QString IconKey;            // the node image's key
    NodeWidget comment;         // txtComment
    QString commentText;
    bool commentPlaceholder = true;  // grey "Comment": never stored
    NodeWidget ok;
    NodeWidget cancel;
    int32_t innerWidth = 0;
    int32_t innerHeight = 0;
    // FitFormWidth changed the width: the window is to be centred across
    // the screen; the window clears it.
    bool centreRequested = false;
    // Counts the loads: the window rebuilds its row widgets when it moved.
    int32_t generation = 0;
    QString LoadError;
    std::vector<NodeRow> rows;

    // The working state.
    ScriptNode Node;
    std::vector<QString> ArgumentValues;
    int32_t DelayRow = 0;
    bool Loading = false;
    QString VariantBType;
    int32_t LocationRow = 0;
    bool PreviewStarted = false;
    QString LocationType;
    int32_t SavedViewMap = -1;
    int32_t MapVariableRow = 0;
    int32_t ActorVariableRow = 0;
    int32_t MapRow = 0;
    int32_t ActorRow = 0;
    // The rows that other rows' lists follow, and those that follow them
    // (0 none; the lists in row order).
    int32_t CharTextureRow = 0;
    int32_t CharTextureTypeRow = 0;
    int32_t TileSetTypeRow = 0;
    std::vector<int32_t> TileSetRows;
    std::vector<int32_t> TileRows;
    int32_t EquipmentRow = 0;
    int32_t EquipmentTypeRow = 0;
    int32_t LastNumericRow = 0;
    int32_t LastLerpableRow = 0;
    int32_t PendingCaret = 0;

    // The row's full type and its keyword (before the first ":").
    QString RowType(int32_t row) const;
    // The label's caption up to its ":", for the refusals.
    QString RowLabel(int32_t row) const;

private:
    // The argument loop's values, which the row builders read and advance.
    struct ArgumentLoop {
        int32_t Row = 0;
        QStringList ArgumentWords;
        QString ArgumentType;
        QString TypeKeyword;
        QString TypeParameter;
        QString ArgumentValue;
        int32_t NextTop = 0;
        int32_t PendingHeight = 0;
        int32_t ExtraArguments = 0;
        int32_t RowCount = 0;  // the rows the command's arguments give
    };

    void ResetForLoad();
    void BuildRows(const clsObjectModelNode& entry);
    // The loop's steps of one row: its type, value and label (again for a
    // row that takes the type of the first row's reference), the family's
    // widgets, and the trigger box.
    void StartRow(const QString& type);
    void BuildRow();
    void FinishRow();
    void PlaceButtons();
    // A word of the command's argument list; raises tk::Error past its end.
    QString ArgumentWord(int32_t index) const;
    // The row's text box shows the reference and stores it; false when
    // that rebuilt the rows.
    bool ShowReference(int32_t row, const QString& text);
    // A widget row back from a reference: its widget's handler recomputes
    // the value.
    void RefreshFromWidget(const QString& keyword, int32_t row);

    // OK's checks: the first refusal, or the empty text.
    QString RowRefusal() const;
    bool RowLeftOut(const NodeRow& row) const;
    bool TypedConstant(int32_t row) const;
    NodeCloseAction Closing();

    // The row families.
    void BuildTextRow();
    void BuildTimeRow();
    void BuildListRow();
    void BuildSwitchValueRow();
    void BuildOperatorRow();
    void BuildComparisonRow();
    void TextTyped(int32_t row, const QString& text, bool hasFocus, int32_t caret);
    void RefreshTimeRow(int32_t row);
    // The location parts of a text row: the preview, the position row and
    // the hover box; the Y and Z rows hide inside a position row.
    void BuildLocationParts(int32_t top);
    // The node's stored text at the index is a strict number.
    bool StoredNumberAt(int32_t index) const;
    // The typing rules' store; false when the rows were rebuilt.
    bool StoreTypedText(int32_t row, const QString& text, bool hasFocus, int32_t caret);
    // The reference fallback of a widget row (colour, range, direction,
    // rotation, yes/no): its text box, hidden, and its Use Value button;
    // for a constant value (empty, a number, one quoted literal) the row
    // keeps its widgets and takes the constant height, for a reference the
    // widgets hide and the box shows it, 6 pixels.
    void BuildReferenceFallback(const std::vector<NodeWidget*>& widgets, int32_t constantHeight);

    // The enumerated rows and the dependent lists. A row that returns from
    // a reference to its list runs the list's item click; one that turns
    // into a reference lets the rows that depend on it follow.
    void BuildEnumRow();
    void RefreshEnumFromWidget(int32_t row);
    void EnumBecameReference(int32_t row);
    void BuildMapTree(NodeRow& row, const QString& kind);
    void PlaceEnumWidgets(NodeRow& row, bool usesTree);
    void FillEnumFromStoredValue(NodeRow& row, bool usesTree, int32_t listParameter, int32_t listActorIndex);
    void SelectStoredEntries(NodeRow& row, int32_t& segments, int32_t& found);
    bool EnumAllowsSeveral(const QString& type) const;
    // The list's entries for the keyword, from the map slot.
    void FillEnumList(NodeRow& row, const QString& keyword, int32_t parameter, int32_t slot, bool showIds,
                      int32_t actorIndex);
    // The value text the row's selection stands for.
    QString EnumSelectionValue(int32_t row) const;
    void EnumSelectionChangedNow(int32_t row);
    void EnumRefill(int32_t row);
    // The dependent rows: their set-up while the row is built (the list
    // filter and actor index it gives the fill) and their refresh.
    void SetUpDependentRow(int32_t row, const QString& type, int32_t& listParameter, int32_t& listActorIndex);
    void RefreshDependentLists(const QString& value, int32_t row);
    void RefreshMapDependents(const QString& value);
    void ResetTileRows();
    // The governing row's selected entry's tag without its quotes.
    QString GoverningValue(int32_t row) const;
    // Reads the map or interface (its file name and ".qmp" or ".qui") into
    // the slot; false when it is none of the project's or could not be read.
    bool LoadPreviewMap(const QString& key, int32_t slot);
    void GetSelectedActor(int32_t row, int32_t& mapIndex, int32_t& actorIndex) const;
    bool LocationBoxesHoldValues() const;

    // The tile rows.
    void BuildTileRow();
    void RefreshTileFromWidget(int32_t row);
    // The tile's picture on the row's button from the tile-set rows, and
    // (unless keepLayout) the swap between the button and the text box.
    void RefreshTileRow(int32_t row, int32_t tile, bool keepLayout);
    // The layer of the tile-set type row and the index in it of the tile
    // set chosen in the row above (-1 for an empty name); the refusal when
    // either list has no choice or a name is unknown, else empty.
    QString FindRowTileSet(int32_t row, int32_t& layer, int32_t& tileSet) const;

    // The colour and complex-flag rows.
    void BuildColourRow();
    void BuildComplexFlagRow();
    void RefreshColourFromWidget(int32_t row);
    // The row's text from its button's colour and its slider's opacity.
    void StoreColour(int32_t row);

    // The range and gate rows.
    void BuildRangeRow();
    void BuildGatesRow();
    void RefreshRangeFromWidget(int32_t row);
    // A RANGE or GATES type whose limits cannot be read: a text row.
    void BuildMalformedSliderRow(const QString& reason);
    void StoreRangePosition(int32_t row, bool keepReference);

    // The direction, rotation and yes/no rows.
    void BuildAngleRow();
    void BuildBoolRow();
    void RefreshAngleFromWidget(int32_t row);
    void RefreshBoolFromWidget(int32_t row);
    void StoreAngle(int32_t row);

    // The multiple-choice rows: the grid's cells, each the next row of the
    // run after the first.
    void BuildMultiChoicesRow();
    void BuildChoiceCell(int32_t cell, const NodeWidget& grid);
    void AdvanceChoiceRow();

    // The multi-line text rows; a picked reference goes in at the caret.
    void BuildMultiTextRow();
    void InsertMultiTextReference(int32_t row, const QString& text);
    // The row's box exists.
    bool IsMultiTextRow(int32_t row) const;
    // The box's new text: the value (unless Loading) and the marks.
    void SetMultiText(int32_t row, const QString& text);

    // Layout.
    void ShiftRowsBelow(bool shrink, int32_t row, int32_t amount);
    void FitFormWidth();
    void SetLocationRowsAsText(bool asText);
    void SetRowEnabled(bool enabled, int32_t row);
    void RestoreShownMap();

    ArgumentLoop loop_;
    bool loadFailed_ = false;
    bool rebuilding_ = false;
};

}  // namespace tk
