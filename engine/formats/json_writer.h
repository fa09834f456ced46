#pragma once

// The JSON text tk-dump prints. Members keep the order they are first added
// in. A member's name may be a path into the record's arrays and nested
// records, as the field descriptions name the elements of fixed arrays and
// the fields of records inside them: "TileLayers[1]" is element 1 of the
// array "TileLayers", "Rewards[0].Count" the member "Count" of element 0 of
// "Rewards". Elements land at their index whatever order they come in; an
// element never added prints as null.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // A null name adds an element to the array being written.
    void BeginObject(const char* name = nullptr);
    void EndObject();
    void BeginArray(const char* name = nullptr);
    void EndArray();
    void Number(const char* name, double value);
    void Number(const char* name, int64_t value);
    void String(const char* name, const QString& value);
    void Bool(const char* name, bool value);
    // An array of whole numbers, kept packed: the grids and long lists of a file.
    void Integers(const char* name, std::vector<int64_t> values);
    // A whole document another writer printed, nested here at this depth.
    void Document(const char* name, const QString& json);

    // Two-space indents, one member or element per line.
    QString text() const;

    struct Node;

private:
    Node& Place(const char* name);
    void Scalar(const char* name, QString json);
    void Open(const char* name, bool array);

    std::unique_ptr<Node> root_;
    std::vector<Node*> open_;
};

}  // namespace tk
