#pragma once

// Drop-down lists of project resources brought up to date in place, entry by
// entry, with the selection on the stored value (-1 none, -2 deleted, -3 the
// actor template's).

#include <QString>

#include <cstdint>

namespace tk {

// The list a filler works on; the widget layer adapts a combo box.
class ResourceListSink {
public:
    virtual ~ResourceListSink() = default;
    virtual int32_t Count() const = 0;
    virtual QString Text(int32_t position) const = 0;
    virtual int32_t Value(int32_t position) const = 0;
    virtual void Insert(int32_t position, const QString& text, int32_t value) = 0;
    virtual void Remove(int32_t position) = 0;
    virtual void SetText(int32_t position, const QString& text) = 0;
    virtual void Select(int32_t position) = 0;
};

}  // namespace tk
