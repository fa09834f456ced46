/*
 * Forwards each list operation to the combo box, using its 0-based indexes as positions and
 * storing the value as the entry's item data.
 */
#include "editor/shell/combo_list_sink.h"

#include <QComboBox>

namespace tk {

int32_t ComboListSink::Count() const { return combo_->count(); }

QString ComboListSink::Text(int32_t position) const { return combo_->itemText(position); }

// An entry without item data reads as 0, the same as a stored 0.
int32_t ComboListSink::Value(int32_t position) const { return combo_->itemData(position).toInt(); }

void ComboListSink::Insert(int32_t position, const QString& text, int32_t value) {
    combo_->insertItem(position, text, value);
}

void ComboListSink::Remove(int32_t position) { combo_->removeItem(position); }

void ComboListSink::SetText(int32_t position, const QString& text) { combo_->setItemText(position, text); }

// Position -1 clears the choice.
void ComboListSink::Select(int32_t position) { combo_->setCurrentIndex(position); }

}  // namespace tk
