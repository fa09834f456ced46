#include "editor/resources/item_sections.h"

namespace tk {

ItemGraphicsSection::ItemGraphicsSection(ResourceActionWindows& windows, QWidget* parent)
    : QWidget(parent), windows_(windows) {}

ItemGraphicsSection::~ItemGraphicsSection() = default;

void ItemGraphicsSection::ShowItem(int32_t index) { item_ = index; }

void ItemGraphicsSection::UpdateEnabled() {}

ItemStatisticGrid::ItemStatisticGrid(ItemStatisticList list, QWidget* parent) : QWidget(parent), list_(list) {}

ItemStatisticGrid::~ItemStatisticGrid() = default;

void ItemStatisticGrid::ShowItem(int32_t index) { item_ = index; }

void ItemStatisticGrid::UpdateEnabled() {}

void AttachSoundPreview(QComboBox*) {}

}  // namespace tk
