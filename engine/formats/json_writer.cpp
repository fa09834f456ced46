#include "engine/formats/json_writer.h"

#include <QLocale>

#include <cmath>
#include <cstring>
#include <utility>

namespace tk {

// The document is kept as a tree until it is printed, so that an element
// named by its index lands at that index.
struct JsonWriter::Node {
    enum class Kind : uint8_t { Null, Scalar, Object, Array, Integers, Document };
    Kind kind = Kind::Null;
    QString json;  // a scalar's or a nested document's text
    std::vector<std::pair<QString, std::unique_ptr<Node>>> members;
    std::vector<std::unique_ptr<Node>> elements;
    std::vector<int64_t> integers;
};

namespace {

using Node = JsonWriter::Node;
using Kind = Node::Kind;

// No description names an element this far out; a larger index is a name.
constexpr int64_t IndexLimit = 1 << 16;

// One step of a member's path: a member, or an element by its index.
struct Step {
    QString key;
    int64_t index = -1;
};

// "A[1].B" is A, [1], B. A name that is not such a path is one step.
std::vector<Step> PathOf(const char* name) {
    if (std::strpbrk(name, "[.") == nullptr) return {{QString::fromLatin1(name)}};
    std::vector<Step> steps;
    const char* p = name;
    while (*p != '\0') {
        if (*p == '[') {
            int64_t index = 0;
            const char* digits = ++p;
            while (*p >= '0' && *p <= '9' && index < IndexLimit) index = index * 10 + (*p++ - '0');
            if (p == digits || *p != ']' || index >= IndexLimit) return {{QString::fromLatin1(name)}};
            ++p;
            steps.push_back({{}, index});
            if (*p == '.') ++p;
        } else {
            const char* start = p;
            while (*p != '\0' && *p != '[' && *p != '.') ++p;
            if (p == start) return {{QString::fromLatin1(name)}};
            steps.push_back({QString::fromLatin1(start, p - start)});
            if (*p == '.') {
                ++p;
                if (*p == '\0' || *p == '[') return {{QString::fromLatin1(name)}};
            }
        }
    }
    return steps;
}

void Quote(const QString& value, QString& out) {
    out += QLatin1Char('"');
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20) {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
}

void Newline(int depth, QString& out) {
    out += QLatin1Char('\n');
    out += QString(qsizetype(2 * depth), QLatin1Char(' '));
}

void Write(const Node& node, int depth, QString& out) {
    switch (node.kind) {
        case Kind::Null: out += QStringLiteral("null"); return;
        case Kind::Scalar: out += node.json; return;
        case Kind::Document: {
            // Its lines move in by this node's depth.
            const QString indent(qsizetype(2 * depth), QLatin1Char(' '));
            out += QString(node.json).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
            return;
        }
        case Kind::Object:
            out += QLatin1Char('{');
            for (size_t i = 0; i < node.members.size(); ++i) {
                if (i > 0) out += QLatin1Char(',');
                Newline(depth + 1, out);
                Quote(node.members[i].first, out);
                out += QStringLiteral(": ");
                Write(*node.members[i].second, depth + 1, out);
            }
            if (!node.members.empty()) Newline(depth, out);
            out += QLatin1Char('}');
            return;
        case Kind::Array:
            out += QLatin1Char('[');
            for (size_t i = 0; i < node.elements.size(); ++i) {
                if (i > 0) out += QLatin1Char(',');
                Newline(depth + 1, out);
                Write(*node.elements[i], depth + 1, out);
            }
            if (!node.elements.empty()) Newline(depth, out);
            out += QLatin1Char(']');
            return;
        case Kind::Integers:
            out += QLatin1Char('[');
            for (size_t i = 0; i < node.integers.size(); ++i) {
                if (i > 0) out += QLatin1Char(',');
                Newline(depth + 1, out);
                out += QString::number(node.integers[i]);
            }
            if (!node.integers.empty()) Newline(depth, out);
            out += QLatin1Char(']');
            return;
    }
}

}  // namespace

JsonWriter::JsonWriter() = default;
JsonWriter::~JsonWriter() = default;

// The node the named value goes to: a new member of the open object, or
// the element its path names, with the arrays and objects on the way made
// as needed. A null name, or any name inside an array, adds an element.
JsonWriter::Node& JsonWriter::Place(const char* name) {
    if (open_.empty()) {
        root_ = std::make_unique<Node>();
        return *root_;
    }
    Node* at = open_.back();
    if (name == nullptr || at->kind == Kind::Array) {
        at->elements.push_back(std::make_unique<Node>());
        return *at->elements.back();
    }
    const std::vector<Step> path = PathOf(name);
    for (size_t i = 0; i < path.size(); ++i) {
        const bool last = i + 1 == path.size();
        const Kind inner = last ? Kind::Null : path[i + 1].index >= 0 ? Kind::Array : Kind::Object;
        Node* next = nullptr;
        if (path[i].index < 0) {
            if (!last) {
                for (auto& [key, child] : at->members)
                    if (child->kind == inner && key == path[i].key) next = child.get();
            }
            if (next == nullptr) {
                at->members.emplace_back(path[i].key, std::make_unique<Node>());
                next = at->members.back().second.get();
                next->kind = inner;
            }
        } else {
            const auto index = size_t(path[i].index);
            while (at->elements.size() <= index) at->elements.push_back(std::make_unique<Node>());
            next = at->elements[index].get();
            if (!last && next->kind != inner) {
                at->elements[index] = std::make_unique<Node>();
                next = at->elements[index].get();
                next->kind = inner;
            }
        }
        at = next;
    }
    return *at;
}

void JsonWriter::Scalar(const char* name, QString json) {
    Node& node = Place(name);
    node = Node{};
    node.kind = Kind::Scalar;
    node.json = std::move(json);
}

// An object or array already at that place (named by an earlier path) is
// added to, not replaced.
void JsonWriter::Open(const char* name, bool array) {
    Node& node = Place(name);
    const Kind kind = array ? Kind::Array : Kind::Object;
    if (node.kind != kind) {
        node = Node{};
        node.kind = kind;
    }
    open_.push_back(&node);
}

void JsonWriter::BeginObject(const char* name) { Open(name, false); }
void JsonWriter::EndObject() { open_.pop_back(); }
void JsonWriter::BeginArray(const char* name) { Open(name, true); }
void JsonWriter::EndArray() { open_.pop_back(); }

void JsonWriter::Number(const char* name, int64_t value) { Scalar(name, QString::number(value)); }

// Singles and Doubles print in the shortest form that reads back to the same
// value; JSON has no NaN or infinity, so those print as texts.
void JsonWriter::Number(const char* name, double value) {
    if (std::isnan(value)) {
        Scalar(name, QStringLiteral("\"NaN\""));
    } else if (std::isinf(value)) {
        Scalar(name, value > 0 ? QStringLiteral("\"Infinity\"") : QStringLiteral("\"-Infinity\""));
    } else {
        Scalar(name, QString::number(value, 'g', QLocale::FloatingPointShortest));
    }
}

void JsonWriter::Bool(const char* name, bool value) {
    Scalar(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void JsonWriter::String(const char* name, const QString& value) {
    QString json;
    Quote(value, json);
    Scalar(name, std::move(json));
}

void JsonWriter::Integers(const char* name, std::vector<int64_t> values) {
    Node& node = Place(name);
    node = Node{};
    node.kind = Kind::Integers;
    node.integers = std::move(values);
}

void JsonWriter::Document(const char* name, const QString& json) {
    Node& node = Place(name);
    node = Node{};
    node.kind = Kind::Document;
    node.json = json;
}

QString JsonWriter::text() const {
    QString out;
    if (root_) Write(*root_, 0, out);
    return out;
}

}  // namespace tk
