#pragma once

// What the sprite, tile-set and effect panels share, without widgets: the
// records of one resource array kept in step with the project's numbered
// files. A kind describes its lists, files and writer; Add appends a copy of
// the kind's default record, Remove moves the later records down, and Save
// writes the changed records, each through its writer's atomic file, and
// deletes every numbered file past the end of each list.
//
// Records are known by list and index only, never by UniqueId: companion
// records (arms, sleeves) share the default record's identifier.

#include "engine/model/resource_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tk {

class ResourceRecordKind {
public:
    virtual ~ResourceRecordKind() = default;

    // The lists of the kind (sprite categories, tile-set types, or one).
    virtual int32_t ListCount() const = 0;
    // Lists that have files of their own (not arms and sleeves, which are
    // written with their body or shirt).
    virtual bool HasFiles(int32_t list) const { return list >= 0 && list < ListCount(); }
    virtual int32_t Count(int32_t list) const = 0;
    virtual ResourceHeader& Record(int32_t list, int32_t index) = 0;
    // The extension of the list's files, without the dot ("qc0").
    virtual QString Extension(int32_t list) const = 0;
    // Sets the number of records (keeping the first ones); new ones are blank.
    virtual void Resize(int32_t list, int32_t count) = 0;
    // Record index becomes a copy of the default record, with its own id.
    virtual void MakeNew(int32_t list, int32_t index) = 0;
    // Record to takes record from; what other records keep per record moves too.
    virtual void Move(int32_t list, int32_t to, int32_t from) = 0;
    // Re-resolves the record's references before it is written.
    virtual void Prepare(int32_t, int32_t) {}
    // Writes the record (and its companion) atomically to path; raises Error.
    virtual void Write(const QString& path, int32_t list, int32_t index) = 0;
    // After a record was written (an effect's frames are built again).
    virtual void Written(int32_t, int32_t) {}
    // The records sharing the record's file (arms with a body).
    virtual std::vector<ResourceHeader*> Companions(int32_t, int32_t) { return {}; }
    // After every record was written: references held elsewhere re-linked.
    virtual void Relink() {}
    // Whether saving empties the map editor's object clipboard.
    virtual bool ClearsObjectClipboard() const { return true; }
};

// Appends a new record to the list, marked changed and its ID freely
// editable; its companions are reset too. Returns its index.
int32_t AddRecord(ResourceRecordKind& kind, int32_t list);

// Removes record index: the record before it and every moved record are
// marked changed.
void RemoveRecord(ResourceRecordKind& kind, int32_t list, int32_t index);

// Clears the changed flag of every record of every list of the kind.
void ClearChangedFlags(ResourceRecordKind& kind);

// The path of record index's file of the list in the folder.
QString RecordFilePath(const ResourceRecordKind& kind, const QString& folder, int32_t list, int32_t index);

struct RecordWrite {
    int32_t list = 0;
    int32_t index = 0;
    QString path;
};

// Save: the changed records of the lists with files, in order, and every
// numbered file of those lists past their last record.
struct RecordSavePlan {
    std::vector<RecordWrite> writes;
    QStringList deletes;
};
RecordSavePlan PlanRecordSave(ResourceRecordKind& kind, const QString& folder);

// Carries out the plan: each record written clears its own and its
// companions' changed and ID edit confirmed flags. The first failing write
// stops the save with its error and nothing deleted; the records not
// written keep their flags. Then the numbered files past the end are
// deleted and the references elsewhere re-linked. Returns the error text,
// empty on success.
QString SaveRecords(ResourceRecordKind& kind, const QString& folder);

// The sprite sets: categories 0 to 11, counted and sized through the
// resource engine; bodies carry arms (9) and shirts sleeves (10), which
// keep the default record's UniqueId.
class SpriteSetRecords : public ResourceRecordKind {
public:
    int32_t ListCount() const override { return SpriteCategoryCount; }
    bool HasFiles(int32_t list) const override;
    int32_t Count(int32_t list) const override;
    ResourceHeader& Record(int32_t list, int32_t index) override;
    QString Extension(int32_t list) const override;
    void Resize(int32_t list, int32_t count) override;
    void MakeNew(int32_t list, int32_t index) override;
    void Move(int32_t list, int32_t to, int32_t from) override;
    void Prepare(int32_t list, int32_t index) override;
    void Write(const QString& path, int32_t list, int32_t index) override;
    std::vector<ResourceHeader*> Companions(int32_t list, int32_t index) override;
    void Relink() override;
};

// The tile sets: one list per tile-set type, linked before each is written;
// saving them leaves the object clipboard alone, and a new set's tiles get
// the type's layer (a floor set of a platformer is a wall set).
class TileSetRecords : public ResourceRecordKind {
public:
    int32_t ListCount() const override { return TileSetTypeCount; }
    int32_t Count(int32_t list) const override;
    ResourceHeader& Record(int32_t list, int32_t index) override;
    QString Extension(int32_t list) const override;
    void Resize(int32_t list, int32_t count) override;
    void MakeNew(int32_t list, int32_t index) override;
    void Move(int32_t list, int32_t to, int32_t from) override;
    void Prepare(int32_t list, int32_t index) override;
    void Write(const QString& path, int32_t list, int32_t index) override;
    bool ClearsObjectClipboard() const override { return false; }
};

// The companion category of a sprite category: arms for bodies, sleeves
// for shirts, -1 for the others.
int32_t CompanionCategory(int32_t category);

// Re-links every item, the local party's actors and every actor template.
void RelinkResourceUsers();

// A kind of one list: the records of one vector, one numbered file each.
template <typename T>
class SingleListRecords : public ResourceRecordKind {
public:
    explicit SingleListRecords(std::vector<T>& records) : records_(records) {}
    int32_t ListCount() const override { return 1; }
    int32_t Count(int32_t) const override { return int32_t(records_.size()); }
    ResourceHeader& Record(int32_t, int32_t index) override { return records_.at(size_t(index)); }
    void Resize(int32_t, int32_t count) override { records_.resize(size_t(count > 0 ? count : 0)); }
    void Move(int32_t, int32_t to, int32_t from) override { records_.at(size_t(to)) = records_.at(size_t(from)); }

protected:
    std::vector<T>& records_;
};

// The items and magic: one list, written as ".qit" files; each item's
// references are re-resolved whenever it is written (saved or exported
// alone). A new item is NewItem's (item_settings.h).
class ItemRecords : public SingleListRecords<Item> {
public:
    ItemRecords();
    QString Extension(int32_t list) const override;
    void MakeNew(int32_t list, int32_t index) override;
    void Write(const QString& path, int32_t list, int32_t index) override;
};

// The effects: one list, written as ".qdy" files; a written effect's
// timeline is built again, as the preview plays it.
class EffectRecords : public SingleListRecords<Effect> {
public:
    EffectRecords();
    QString Extension(int32_t list) const override;
    void MakeNew(int32_t list, int32_t index) override;
    void Write(const QString& path, int32_t list, int32_t index) override;
    void Written(int32_t list, int32_t index) override;
    void Relink() override;
};

// The door sets: one list, written as ".qdo" files; a new set is the
// default door set with its own id.
class DoorSetRecords : public SingleListRecords<DoorSet> {
public:
    DoorSetRecords();
    QString Extension(int32_t list) const override;
    void MakeNew(int32_t list, int32_t index) override;
    void Write(const QString& path, int32_t list, int32_t index) override;
};

// The project's fonts: Fonts from 0 (the program's own below stay), written
// as ".qfo" files; a written font's line height is taken again from its
// first glyph. A new font has the default characters, every cell empty.
class FontRecords : public ResourceRecordKind {
public:
    int32_t ListCount() const override { return 1; }
    int32_t Count(int32_t list) const override;
    ResourceHeader& Record(int32_t list, int32_t index) override;
    QString Extension(int32_t list) const override;
    void Resize(int32_t list, int32_t count) override;
    void MakeNew(int32_t list, int32_t index) override;
    void Move(int32_t list, int32_t to, int32_t from) override;
    void Write(const QString& path, int32_t list, int32_t index) override;
    void Written(int32_t list, int32_t index) override;
};

// The sounds and music: one list, written as ".qso" files; a new sound is
// a copy of DefaultSound with its own id. Saving re-links the items, which
// find their sounds by identifier.
class SoundRecords : public SingleListRecords<Sound> {
public:
    SoundRecords();
    QString Extension(int32_t list) const override;
    void MakeNew(int32_t list, int32_t index) override;
    void Write(const QString& path, int32_t list, int32_t index) override;
    void Relink() override;
};

}  // namespace tk
