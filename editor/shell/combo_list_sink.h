#pragma once

// A combo box as the list the resource list fillers bring up to date: the
// item value is the entry's item data.

#include "editor/project/resource_list_fillers.h"

class QComboBox;

namespace tk {

class ComboListSink final : public ResourceListSink {
public:
    explicit ComboListSink(QComboBox* combo) : combo_(combo) {}

    int32_t Count() const override;
    QString Text(int32_t position) const override;
    int32_t Value(int32_t position) const override;
    void Insert(int32_t position, const QString& text, int32_t value) override;
    void Remove(int32_t position) override;
    void SetText(int32_t position, const QString& text) override;
    // As the user's choice would: the combo box reports the change.
    void Select(int32_t position) override;

private:
    QComboBox* combo_;
};

}  // namespace tk
