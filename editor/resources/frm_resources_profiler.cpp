/*
 * Lists the rows of ProfileResources and sorts them on a header click. The measuring goes through
 * ProfilerMedia, a set of callbacks that EditorProfilerMedia binds to the texture table and the
 * audio device. The first showing builds the rows, whose text fills five visible and three hidden
 * columns. Sorting compares text alone, through ProfileItem, with the column and the direction
 * taken from sort_.
 */
#include "editor/resources/frm_resources_profiler.h"

#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/render/texture_table.h"
#include "engine/session/audio_backend.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <utility>

namespace tk {

namespace {

// 2646 twips at the usual 15 twips a pixel.
constexpr int SizeColumnWidth = 176;
// Columns 0 to 4 are shown; 5 to 7 still get their text but have no width and are hidden.
constexpr int VisibleColumns = 5;

// Rows order by their text in the sorted column, as the list compares it.
class ProfileItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // An item outside a tree has no sort column and compares by column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return ProfileTextLess(text(column), other.text(column));
    }
};

// Adds up width times height times pixel size over the mip levels. At 4 bytes a pixel, a 256 by
// 128 texture with a second level of 128 by 64 gives 131072 + 32768 = 163840. A number without a
// texture counts 0. The widening to int64_t comes before the multiplication, so large levels do
// not overflow 32 bits.
int64_t TextureBytes(calvix::TextureHandle number) {
    const TextureRef& texture = FindTexture(number);
    if (!texture) return 0;
    int64_t bytes = 0;
    const int64_t pixelBytes = gfx::BytesPerPixel(texture->GetFormat());
    for (uint32_t level = 0; level < texture->LevelCount(); ++level)
        bytes += int64_t(texture->Width(level)) * texture->Height(level) * pixelBytes;
    return bytes;
}

}  // namespace

frmResourcesProfiler::frmResourcesProfiler(ProfilerMedia media, QWidget* owner)
    : QDialog(owner), media_(std::move(media)) {
    setObjectName(QStringLiteral("frmResourcesProfiler"));
    setWindowTitle(QStringLiteral("Resource Profiler"));
    lvwResources = new QTreeWidget(this);
    lvwResources->setObjectName(QStringLiteral("lvwResources"));
    lvwResources->setColumnCount(ColumnCount);
    lvwResources->setRootIsDecorated(false);
    lvwResources->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Memory Size"),
                                   QStringLiteral("Save Size"), QStringLiteral("File Size"), QString(), QString(),
                                   QString()});
    QHeaderView* header = lvwResources->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    for (int column = 0; column < ColumnCount; ++column) {
        lvwResources->setColumnWidth(column, column < VisibleColumns ? SizeColumnWidth : 0);
        lvwResources->setColumnHidden(column, column >= VisibleColumns);
    }
    for (int column = 2; column < VisibleColumns; ++column)
        lvwResources->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &frmResourcesProfiler::lvwResources_ColumnClick);
    resize(VisibleColumns * SizeColumnWidth + 32, 400);

    SetListViewExStyle(lvwResources, ListViewFullRowSelect, ListViewFullRowSelect);
    TranslateForm(this);
}

void frmResourcesProfiler::Form_Activate() {
    if (built_) return;
    built_ = true;
    const std::vector<ResourceProfile> rows = ProfileResources(media_);
    for (size_t index = 0; index < rows.size(); ++index) {
        // The last row is the closing total, and the flag tells ProfileColumnTexts so.
        const std::array<QString, ColumnCount> texts = ProfileColumnTexts(rows[index], index + 1 == rows.size());
        auto* item = new ProfileItem(lvwResources, QStringList(texts.begin(), texts.end()));
        for (int column = 2; column < VisibleColumns; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frmResourcesProfiler::lvwResources_ColumnClick(int column) {
    if (column < 0 || column >= VisibleColumns) return;
    sort_.ColumnClick(column);
    // Sorts by sort_.key and not by the clicked column, because a size column has its sort key in
    // a hidden one. The list does not sort by itself; rows stay in the order of ProfileResources
    // until the first click.
    lvwResources->sortItems(sort_.key, sort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmResourcesProfiler::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmResourcesProfiler::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The list stands in no layout, so it is placed by hand with a margin of 4 pixels: a window of
    // 400 by 300 gives it 392 by 292. qMax keeps a tiny window from giving a negative size.
    lvwResources->setGeometry(4, 4, qMax(0, width() - 8), qMax(0, height() - 8));
}

ProfilerMedia EditorProfilerMedia() {
    ProfilerMedia media;
    media.textureBytes = TextureBytes;
    media.sampleBytes = [](int32_t handle) -> std::optional<int64_t> {
        audio::Device* device = AudioDevice();
        // No device and a handle of 0 or less take the same path as a failed query: -1, which
        // becomes an empty result. A length of 0 is passed on as a real size.
        const int64_t length = device != nullptr && handle > 0 ? device->Length(audio::Handle(handle)) : -1;
        if (length < 0) return std::nullopt;
        return length;
    };
    // The audio layer decodes every stream and music to 16-bit frames.
    media.channelInfo = [](int32_t handle) -> std::optional<ProfilerChannelInfo> {
        audio::Device* device = AudioDevice();
        if (device == nullptr || handle <= 0) return std::nullopt;
        const int channels = device->Channels(audio::Handle(handle));
        if (channels <= 0) return std::nullopt;
        return ProfilerChannelInfo{channels, int32_t(device->DefaultFrequency(audio::Handle(handle))), false, false};
    };
    return media;
}

void ShowResourceProfiler(QWidget* owner) {
    // Each opening makes a new window, so the rows are measured afresh; exec returns once it is
    // closed.
    frmResourcesProfiler window(EditorProfilerMedia(), owner);
    window.exec();
}

}  // namespace tk
