#pragma once

// What the script editor's Save and its Mode menu do to the edited script:
// the checks of the shown graph before it is compiled, the text stored,
// and the switch between the graph view and the text view. The window
// supplies the confirmations and the canvas selection; a graph the compiler
// refuses is shown in a "Compile Error" box through the host, as the
// compiler shows its own.

#include "editor/script/object_model.h"
#include "engine/language/script_records.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

inline constexpr const char* OverlapWarning = "There is a node that is overlapping another node.";
inline constexpr const char* UnconnectedWarning = "There is a node that is has nothing connected to it.";
inline constexpr const char* TextualSwitchWarning =
    "Text scripting is not recommended, nor provided with any support, and does not give you ANY power over "
    "graphical scripting.";
// The question before the graph view replaces a textual script.
QString GraphicalSwitchWarning();

// Two nodes at most this far apart, counted along both axes together,
// overlap.
inline constexpr float NodeOverlapDistance = 10.0f;

// The two views of a script; the values are the Mode menu's items.
enum class ScriptView { Graph = 0, Text = 1 };

// What the window lends the checks: a switchable confirmation (True for OK
// or a warning switched off) and the canvas's exclusive selection.
struct ScriptSaveHost {
    std::function<bool(const QString& text)> confirm;
    std::function<void(int32_t node)> selectNode;
};

// The compiler's inputs besides the script.
struct ScriptCompileContext {
    const colObjectModel& model;
    const std::vector<CustomEvent>& customEvents;
};

// A box the window shows instead of going on.
struct ScriptRefusal {
    QString title;
    QString text;
};

// The overlap and connection checks of one cluster, in node order: the
// first overlap and the first node without a way into it each ask once
// (the node concerned selected first); an exit leading back to its own node
// is no way in. False when a warning is cancelled.
bool CheckClusterForSave(const NodeCluster& cluster, const ScriptSaveHost& host);

// The text of the script's cluster; refused, and the refusal shown, for a
// graph that does not compile, or that leaves a loop from cluster 0, where
// no loop surrounds it.
struct ClusterCompile {
    QString text;
    std::optional<ScriptRefusal> refusal;
};
ClusterCompile CompileShownCluster(EventScript& script, int32_t cluster, const ScriptCompileContext& context);

// Save of the window showing the script's cluster in a view. The text
// view stores typedText with one CR LF added; the graph view checks and
// compiles the cluster and stores its text. Saved: NeedsCompile and
// DialogAccepted are set. Otherwise nothing is stored: a warning was
// cancelled (no refusal) or the graph was refused (the box shown).
struct ScriptSaveResult {
    bool saved = false;
    std::optional<ScriptRefusal> refusal;
};
ScriptSaveResult SaveEditedScript(EventScript& script, int32_t cluster, ScriptView view, const QString& typedText,
                                  const ScriptCompileContext& context, const ScriptSaveHost& host);

// The Mode menu offers the switch only in a window on cluster 0: the graph
// view replaces the whole script, which a sub window shares with its
// parent.
bool ModeSwitchOffered(int32_t cluster);

// The switch to a view. Nothing happens while the window updates itself,
// when the view is already shown, in a sub window, or when the question is
// cancelled (switched stays False). To the graph view the script becomes
// DefaultScript and the window reloads it; to the text view the cluster's
// compiled text is returned for the text view and the cluster is marked
// shown as text. A graph that does not compile is refused and unchanged.
struct ModeSwitchResult {
    bool switched = false;
    QString text;
    std::optional<ScriptRefusal> refusal;
};
ModeSwitchResult SwitchScriptView(EventScript& script, int32_t cluster, ScriptView shown, ScriptView chosen,
                                  bool updating, const ScriptCompileContext& context,
                                  const std::function<bool(const QString& text)>& confirm);

}  // namespace tk
