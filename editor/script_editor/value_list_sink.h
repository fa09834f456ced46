#pragma once

// Where the value lists of arguments go: an entry is a shown text, the key
// of its small icon (empty for none) and the value text it stands for (empty
// when the shown text is the value). The node editor's list view, the text
// view's member list and the tests each take the entries through a sink.

#include <QString>

#include <vector>

namespace tk {

struct ValueListEntry {
    QString text;
    QString icon = {};
    QString tag = {};

    bool operator==(const ValueListEntry&) const = default;
};

class ValueListSink {
public:
    virtual ~ValueListSink() = default;
    virtual void add(const ValueListEntry& entry) = 0;
};

// A sink that keeps the entries in order.
class ValueListEntries final : public ValueListSink {
public:
    void add(const ValueListEntry& entry) override;
    std::vector<ValueListEntry> entries;
};

// The value a picked entry stands for: its tag, or its text when it has none.
QString PickedEntryValue(const ValueListEntry& entry);

}  // namespace tk
