#pragma once

// The compiler from an EventScript's node graph to script text: cluster by
// cluster, sub-clusters first, each node written once with its label and
// every later way into it a jump. Labels of cluster c are ":g" followed by
// c × 1000 + k, with c × 1000 + 999 its exit label; temporaries "_G" with a
// number of the same thousand, so that a sub-cluster's text can be pasted
// into its parent's without clashes.

#include "editor/script/object_model.h"
#include "engine/language/script_records.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>


namespace tk {

// The clusters whose labels fit a Long: c × 1000 + 999 at most 2^31 − 1.
inline constexpr int32_t MaxNodeCluster = (INT32_MAX - 999) / 1000;
// Labels of one cluster for its nodes and loop heads: k = 0 … 998.
inline constexpr int32_t ClusterLabelCount = 999;
// Temporaries of one cluster: k = 0 … 999.
inline constexpr int32_t ClusterTemporaryCount = 1000;
// Sub-clusters nested in one another below the compiled one.
inline constexpr int32_t MaxClusterNesting = 100;

// The first label and temporary number of the cluster; raises for a
// cluster beyond the label space.
int32_t ClusterNumberBase(int32_t cluster);

// The node's SubClusterText with indent before each line, ending with one
// line break; empty for an empty text.
QString IndentSubClusterText(const ScriptNode& node, const QString& indent);

// One set of compiler state per script editor window. A graph the compiler
// cannot turn into text (a cluster beyond the label space, a cycle of
// sub-clusters, an exit or sub-cluster that names nothing, a list argument
// that makes too many lines) raises a tk::Error naming the cluster or node.
// A command the object model does not know is shown in a "Compile Error"
// box through the host and skipped, and the compile goes on.
class NodeGraphCompiler {
public:
    NodeGraphCompiler(EventScript& script, const colObjectModel& model, const std::vector<CustomEvent>& customEvents);

    // The script text of one cluster; sets SubClusterText of its container
    // nodes whose body is not shown as text, and the WorkIndex label marks.
    QString CompileCluster(int32_t cluster);

private:
    // A node being compiled and where it stands.
    struct Place {
        int32_t cluster;
        int32_t index;
        ScriptNode& node;

        // An argument as stored; a missing one reads as empty.
        const QString& a(size_t k) const {
            static const QString none;
            return k < node.Arguments.size() ? node.Arguments[k] : none;
        }
        int32_t upper() const { return static_cast<int32_t>(node.Arguments.size()) - 1; }
        size_t exits() const { return node.Outputs.size(); }
        bool connected(size_t exit) const { return exit < node.Outputs.size() && node.Outputs[exit] >= 0; }
    };

    QString CompileClusterText(int32_t cluster, int32_t depth);
    void CompileNode(int32_t cluster, int32_t index, const QString& indent, QString& out);
    void CompileCommand(const Place& place, const QString& indent, QString& out);
    void CompileBuiltIn(const Place& place, const QString& indent, QString& out);

    // The shapes the node types share.
    void Body(const Place& place, size_t exit, const QString& indent, QString& out);
    void TwoExitTail(const Place& place, const QString& indent, QString& out);
    void NumberedClauses(const Place& place, const QString& indent, QString& out,
                         const std::function<QString(size_t)>& test);
    void TransactionClauses(const Place& place, const QString& indent, const QString& subject, QString& out);
    void CaseClauses(const Place& place, const QString& indent, QString& out, const std::vector<QString>& tests);
    void CompileMessageBox(const Place& place, const QString& indent, QString& out);
    void CompileLoop(const Place& place, const QString& indent, QString& out);
    // The label of a loop head, marked as a jump target.
    int32_t TakeLoopLabel(const Place& place);

    // The next number of a counter of the cluster, refused beyond count.
    int32_t TakeNumber(const Place& place, int32_t& next, int32_t count, const char* what);
    int32_t TakeLabel(const Place& place);
    int32_t TakeTemporary(const Place& place);
    void MarkLabelUsed(int32_t cluster, int32_t label);
    [[noreturn]] void FailAt(const Place& place, const QString& what) const;

    EventScript& script_;
    const colObjectModel& model_;
    const std::vector<CustomEvent>& customEvents_;
    int32_t nextLabel_ = 0;
    int32_t nextTemporary_ = 0;
    std::array<bool, 1000> labelUsed_{};
    std::vector<bool> compiling_;
};

}  // namespace tk
