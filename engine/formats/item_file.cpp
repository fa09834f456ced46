/*
 * Reads, writes and prints an item through one ordered walk, in which version tests choose the
 * stored fields and reader-only code fills in or converts what older files lack. The steps depend
 * on each other: the legacy class and subclass are read early and decide values in later steps.
 * Reading consults the lists of statistics, body sprite sets, sounds, effects, items and equipment
 * areas in memory, so these must be filled before it. ReadItem replaces the global item only after
 * the whole record has been read.
 */
#include "engine/formats/item_file.h"

#include "engine/formats/event_script_block.h"
#include "engine/formats/resource_set_file.h"
#include "engine/io/image_operations.h"
#include "engine/io/project_files.h"
#include "engine/model/game_state.h"

#include <algorithm>
#include <limits>

namespace tk {

using namespace resource_set;

namespace {


// The file's script slots in stored order.
constexpr size_t UsedScript = 1;
constexpr size_t EquippedScript = 0;
constexpr size_t UnequippedScript = 3;
constexpr size_t TargetScript = 2;

// The categories a clothing entry stores: all but arms and sleeves, which
// follow the body and the shirt.
constexpr int32_t ClothingCategories[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
// Ten categories are listed, so an entry is ten identifiers long; 9 and 10 take no room in it.
constexpr int64_t ClothingEntryBytes = int64_t(std::size(ClothingCategories)) * IdBytes;
// Indexed by category number, so the table needs its places for 9 and 10 although
// ClothingCategories leaves them out.
constexpr const char* ClothingSpriteNames[SpriteCategoryCount] = {
    "Sprites[0]", "Sprites[1]", "Sprites[2]", "Sprites[3]",  "Sprites[4]",  "Sprites[5]",
    "Sprites[6]", "Sprites[7]", "Sprites[8]", "Sprites[9]", "Sprites[10]", "Sprites[11]"};
constexpr const char* ClothingColorNames[SpriteCategoryCount] = {
    "ClothingColors[0]", "ClothingColors[1]", "ClothingColors[2]",  "ClothingColors[3]",
    "ClothingColors[4]", "ClothingColors[5]", "ClothingColors[6]",  "ClothingColors[7]",
    "ClothingColors[8]", "ClothingColors[9]", "ClothingColors[10]", "ClothingColors[11]"};

// Usage flag bits.
constexpr int32_t UsageContinuous = 1;
constexpr int32_t UsageCanBeSold = 64;

// The values of one statistic, as the statistics block stores them.
struct StatisticValues {
    int32_t Equip = 0;
    int32_t Use = 0;
    int32_t Target = 0;
};

int32_t ValueOr0(const std::vector<int32_t>& list, size_t i) { return i < list.size() ? list[i] : 0; }

// Joins the three lists into one entry per statistic and fills the shorter ones up with 0. Equip
// values {5, 2}, use values {1} and no target values give {5, 1, 0} and {2, 0, 0}.
std::vector<StatisticValues> StatisticEntries(const Item& item) {
    const size_t count =
        std::max({item.EquipStatistics.size(), item.UseStatistics.size(), item.TargetStatistics.size()});
    std::vector<StatisticValues> entries(count);
    for (size_t i = 0; i < count; ++i)
        entries[i] = {ValueOr0(item.EquipStatistics, i), ValueOr0(item.UseStatistics, i),
                      ValueOr0(item.TargetStatistics, i)};
    return entries;
}

void SetNone(Reference& reference) { reference = Reference{}; }

// A reference to a built-in record, left for the linker.
Reference BuiltIn(const UniqueId& id) { return Reference{-2, id}; }

// One walk over one item. The legacy class and subclass are carried between the steps in members,
// so each item needs a fresh walk and the steps must run in Describe's order. The writer and the
// printer see a const item, which is why assignments stand under Io::Reads or go through
// io.Default.
template <FieldWalker Io>
class ItemWalk {
    template <typename T>
    using R = Rec<Io, T>;

public:
    ItemWalk(Io& io, ImageOperations* images = nullptr) : io(io), images_(images) {}

    void Describe(R<Item>& item) {
        DescribeIdentity(io, item);
        if constexpr (Io::Reads) {
            // The + 1 turns "up to and including 100380" into a test for the first version without
            // the block. The other tests with + 1 work the same way.
            if (!io.From(100380 + 1)) SkipOldBlock();
        }
        io.Picture("Icon", item.Icon);
        io.Picture("HoldingFrames", item.HoldingFrames);
        io.Text("Name", item.Name);
        // Files before 100492 hold one name, which then serves as the display name too. Name must
        // already be read at this point.
        if (io.From(100492)) {
            io.Text("DisplayName", item.DisplayName);
        } else {
            io.Default(item.DisplayName, item.Name);
        }
        io.Text("Description", item.Description);
        if constexpr (Io::Reads) {
            // Up to 100353 the used script lies here, before the price. From 100354
            // DescribeScripts reads it instead, so exactly one of the two places takes it from a
            // given file.
            if (!io.From(100353 + 1)) ReadOldScript(item.EventScripts[UsedScript], !io.From(100305));
        }
        if (io.From(100476)) {
            io.Long("Type", item.Type);
        } else {
            io.Default(item.Type, 0);
        }
        io.Currency("Price", item.Price);
        io.Long("Weight", item.Weight);
        if constexpr (Io::Reads) {
            // Both values stay 0 for files from 100472 on. A later check such as k_ == 0 would
            // therefore hold for new files as well, and needs a version test beside it.
            if (Legacy()) ReadLegacyClass();
        }
        DescribeSounds(item);
        DescribeHoldingFrames(item);
        DescribeProjectile(item);
        DescribeAmmunition(item);
        DescribeImpact(item);
        DescribeStatisticsAndDamage(item);
        DescribeClothing(item);
        DescribeUsage(item);
        DescribeScripts(item);
    }

private:
    // Before 100472 the legacy class and subclass decide much of the item.
    bool Legacy() const { return !io.From(100472); }

    // The field is set before failing so that the error can name it.
    [[noreturn]] void Refuse(const char* field, const QString& text) {
        io.place.SetField(QString::fromLatin1(field));
        io.stream.Fail(text);
    }

    // Passes 0 where the clothing references pass their sprite category.
    void Ref(const char* name, ResourceList list, R<Reference>& reference) {
        io.Reference(name, list, 0, reference.Index, reference.Id);
    }

    // ------------------------------------------------------------ fields

    void DescribeSounds(R<Item>& item) {
        if (io.From(100405)) {
            Ref("UseSound", ResourceList::Sounds, item.UseSound);
        } else if constexpr (Io::Reads) {
            // The use sound has three ages: a reference from 100405, a name from 100378 to 100404,
            // and nothing stored before that.
            if (io.From(100378)) {
                UseSoundByName(item);
            } else {
                SetNone(item.UseSound);
            }
        }
        if (io.From(100478)) {
            Ref("TargetSound", ResourceList::Sounds, item.TargetSound);
            Ref("UseEffect", ResourceList::Effects, item.UseEffect);
            Ref("TargetEffect", ResourceList::Effects, item.TargetEffect);
        } else if constexpr (Io::Reads) {
            // The references are cleared and not just left alone, because ReadItem starts from the
            // element already in memory, whose old references would otherwise remain.
            SetNone(item.TargetSound);
            SetNone(item.UseEffect);
            SetNone(item.TargetEffect);
        }
    }

    void DescribeHoldingFrames(R<Item>& item) {
        if (io.From(100460)) {
            io.Long("HoldingFramesWidth", item.HoldingFramesWidth);
            io.Long("HoldingFramesHeight", item.HoldingFramesHeight);
        } else if constexpr (Io::Reads) {
            // Without image operations the size is left as the starting item had it.
            if (images_ != nullptr) MeasureHoldingFrames(item);
        }
        if (io.From(100584)) {
            io.Long("PickUpSize", item.PickUpSize);
        } else {
            io.Default(item.PickUpSize, 48);
        }
        if (io.From(100582)) {
            io.Byte("HoldingFramesUnlit", item.HoldingFramesUnlit);
        } else {
            io.Default(item.HoldingFramesUnlit, 1);
        }
    }

    void DescribeProjectile(R<Item>& item) {
        io.Long("ProjectileCount", item.ProjectileCount);
        if constexpr (Io::Reads) {
            // The count is read in every version to keep the stream in step, then dropped unless a
            // legacy item has class 0 and a subclass other than 0. Class 0, subclass 1 with a
            // count of 3 keeps the 3, which DescribeAmmunition then uses as AmmunitionPerUse.
            if (Legacy() && (k_ != 0 || s_ == 0)) item.ProjectileCount = 0;
        }
        if (io.From(100309)) {
            Ref("ProjectileEffect", ResourceList::Effects, item.ProjectileEffect);
        } else if constexpr (Io::Reads) {
            ReadOldIndex("ProjectileEffect", item.ProjectileEffect, UpperBoundOf(Effects), false);
        }
        io.ByteArray("Spare", item.Spare);
        io.Single("ProjectileSpeed", item.ProjectileSpeed);
        io.Long("ProjectileRange", item.ProjectileRange);
        if (io.From(100309)) {
            Ref("AmmunitionItem", ResourceList::Items, item.AmmunitionItem);
        } else if constexpr (Io::Reads) {
            // The position is used only for versions 100306 to 100308; for older ones it is read
            // and ignored.
            ReadOldIndex("AmmunitionItem", item.AmmunitionItem, UpperBoundOf(Items), !io.From(100305 + 1));
        }
    }

    void DescribeAmmunition(R<Item>& item) {
        if (!Legacy()) {
            io.Long("AttractionDistance", item.AttractionDistance);
            io.Long("AmmunitionPerUse", item.AmmunitionPerUse);
            io.Long("ClipSize", item.ClipSize);
            io.Long("ReloadTime", item.ReloadTime);
            Ref("ReloadSound", ResourceList::Sounds, item.ReloadSound);
            Ref("EmptySound", ResourceList::Sounds, item.EmptySound);
        } else if constexpr (Io::Reads) {
            uint8_t legacyByte = 0;
            io.Byte("LegacyByte", legacyByte);
            const bool shoots = s_ == 1 || s_ == 2;
            // Class 0 with subclass 1 or 2 gets 320 when the byte is 0 and 160 otherwise. Class 0
            // with subclass 0 gets 90, and the rest keep 160.
            item.AttractionDistance = 160;
            if (k_ == 0 && shoots) item.AttractionDistance = legacyByte != 0 ? 160 : 320;
            if (k_ == 0 && s_ == 0) item.AttractionDistance = 90;
            // The ammunition reference was already read by DescribeProjectile, so it has to be
            // cleared here for items that take none. Only class 0 with subclass 1 or 2 keeps it.
            if (k_ != 0 || s_ == 3 || s_ == 4) {
                SetNone(item.AmmunitionItem);
                item.AmmunitionPerUse = 1;
            } else if (shoots) {
                item.AmmunitionPerUse = item.ProjectileCount;
            } else {
                SetNone(item.AmmunitionItem);
                item.AmmunitionPerUse = 0;
            }
            SetNone(item.ReloadSound);
            SetNone(item.EmptySound);
        }
    }

    void DescribeImpact(R<Item>& item) {
        if (io.From(100398)) {
            io.Byte("ProjectileReaction", item.ProjectileReaction);
        } else if constexpr (Io::Reads) {
            if (k_ == 0 && s_ == 3) item.ProjectileReaction = 1;
        }
        io.Single("VerticalSpeed", item.VerticalSpeed);
        if constexpr (Io::Reads) {
            // The speed is stored in every version and must be read, but before 100392 it is kept
            // only for subclass 3.
            if (!io.From(100392) && s_ != 3) item.VerticalSpeed = 0.0f;
        }
        if (io.From(100478)) {
            Ref("ResultSound", ResourceList::Sounds, item.ResultSound);
        } else if constexpr (Io::Reads) {
            SetNone(item.ResultSound);
        }
        if (io.From(100393)) {
            Ref("ResultEffect", ResourceList::Effects, item.ResultEffect);
        } else if constexpr (Io::Reads) {
            SetNone(item.ResultEffect);
        }
        if (!Legacy()) {
            io.Byte("ImpactDelay", item.ImpactDelay);
            io.Long("SlashDistance", item.SlashDistance);
            io.Long("SlashBackDistance", item.SlashBackDistance);
            io.Long("SlashWidth", item.SlashWidth);
        } else if constexpr (Io::Reads) {
            if (k_ == 0 && s_ == 0) {
                item.SlashDistance = 48;
                item.SlashBackDistance = 4;
                item.SlashWidth = 32;
            }
        }
        io.Single("Accuracy", item.Accuracy);
        io.Long("UseTime", item.UseTime);
        if constexpr (Io::Reads) {
            // A stored time of 0 or below becomes 1, whatever the version of the file.
            if (item.UseTime < 1) item.UseTime = 1;
        }
    }

    void DescribeStatisticsAndDamage(R<Item>& item) {
        if constexpr (Io::Reads) {
            // The lists get their full length before a value arrives, because
            // ReadOldStatisticValue and the statistics block in DescribeClothing index them
            // without growing them. Statistics the file does not mention stay 0.
            item.EquipStatistics.assign(Statistics.size(), 0);
            item.UseStatistics.assign(Statistics.size(), 0);
            item.TargetStatistics.assign(Statistics.size(), 0);
            if (!io.From(100384)) ReadOldStatisticValue(item);
        }
        io.Byte("DamageOn", item.DamageOn);
        if constexpr (Io::Reads) {
            // Runs after DamageOn is read, since it converts that value, and for class 0 only.
            if (!io.From(100395) && k_ == 0) ConvertOldDamage(item);
        }
        // Files before 100395 store no interval, so one that ConvertOldDamage has just set is not
        // overwritten.
        if (io.From(100395)) io.Long("DamageInterval", item.DamageInterval);
        if constexpr (Io::Reads) {
            if (!io.From(100408) && k_ == 0) {
                // This test must see the interval before the next line can raise it to 100. In the
                // other order, a subclass 1 item with a result effect and an interval of 0 would
                // also get reaction 2.
                if ((s_ == 1 || s_ == 2) && item.DamageInterval != 0) item.ProjectileReaction = 2;
                // The effect is tested by its identifier, which also recognises a built-in effect
                // set by ConvertOldDamage, whose index is still -2.
                if (s_ != 0 && item.DamageInterval == 0 && item.ResultEffect.Id != UniqueIdNone)
                    item.DamageInterval = 100;
            }
            // A file before 100373 passes both tests and skips 9 + 25 = 34 bytes; one from 100373
            // to 100380 skips 9.
            if (!io.From(100381)) io.Skip("Unused", 9);
            if (!io.From(100373)) io.Skip("Unused", 25);
        }
        // For older files the area is derived in DescribeUsage, once Usage is settled.
        if (io.From(100453)) Ref("EquipmentArea", ResourceList::EquipmentAreas, item.EquipmentArea);
    }

    void DescribeClothing(R<Item>& item) {
        // Every read starts with one blank entry per body sprite set in memory, so nothing of the
        // starting item's clothing is carried over.
        if constexpr (Io::Reads) item.ClothingSprites.assign(SpriteSets[PartBody].size(), ClothingEntry{});
        if (io.From(100403)) {
            io.LongArray("ClothingColors", item.ClothingColors);
            // Per body sprite set, matched by identifier when read back.
            io.EntriesById("ClothingSprites", "body", ResourceList::SpriteSets, item.ClothingSprites,
                           ClothingEntryBytes, [&](R<ClothingEntry>& entry) {
                               for (int32_t m : ClothingCategories)
                                   io.Reference(ClothingSpriteNames[m], ResourceList::SpriteSets, m,
                                                entry.Sprites[size_t(m)], entry.SpriteIds[size_t(m)]);
                           });
        } else if constexpr (Io::Reads) {
            if (io.From(100383)) {
                ReadSharedClothing(item);
            } else {
                item.ClothingColors.fill(-1);
            }
        }
        if constexpr (Io::Reads) {
            // In legacy files only class 1 keeps its sprite indexes. The stored clothing still has
            // to be read first, as its bytes lie in the stream.
            if (Legacy() && k_ != 1) {
                for (ClothingEntry& entry : item.ClothingSprites) entry.Sprites.fill(-1);
            }
        }
        if (io.From(100384)) {
            // The three lists travel together, one entry per statistic.
            std::vector<StatisticValues> entries;
            if constexpr (Io::Reads) {
                // The entries follow the statistics in memory, not those in the file, so that
                // entry i can be copied back to statistic i below.
                entries.resize(Statistics.size());
            } else {
                entries = StatisticEntries(item);
            }
            // The size of 4 counts only EquipValue, the one Long that every version with this
            // block stores. UseCost joins at 100473 and TargetValue at 100488; for older files
            // they stay 0.
            io.EntriesById("Statistics", "statistic", ResourceList::Statistics, entries, 4,
                           [&](R<StatisticValues>& values) {
                               io.Long("EquipValue", values.Equip);
                               if (io.From(100472 + 1)) io.Long("UseCost", values.Use);
                               if (io.From(100487 + 1)) io.Long("TargetValue", values.Target);
                           });
            if constexpr (Io::Reads) {
                for (size_t i = 0; i < entries.size() && i < Statistics.size(); ++i) {
                    item.EquipStatistics[i] = entries[i].Equip;
                    item.UseStatistics[i] = entries[i].Use;
                    item.TargetStatistics[i] = entries[i].Target;
                }
            }
        }
    }

    void DescribeUsage(R<Item>& item) {
        if (io.From(100384)) {
            io.Long("Usage", item.Usage);
        } else {
            io.Default(item.Usage, 0);
        }
        if constexpr (Io::Reads) {
            if (Legacy()) {
                // For legacy items the continuous bit follows from the class and subclass, not
                // from the file. A stored Usage of 65 stays 65 for class 0 with subclass 2,
                // becomes 64 for class 2 and 0 for class 1.
                item.Usage &= ~UsageContinuous;
                if (k_ == 0 && s_ == 2) {
                    item.Usage |= UsageContinuous;
                } else if (k_ != 2) {
                    item.Usage = 0;
                }
            }
        }
        if (io.From(100385)) {
            io.Long("TargetStatsMode", item.TargetStatsMode);
        } else {
            io.Default(item.TargetStatsMode, 1);
        }
        if constexpr (Io::Reads) {
            if (Legacy() && k_ != 2) item.TargetStatsMode = 0;
            if (!io.From(100453)) DeriveEquipmentArea(item);
            // Standing after the derivation, this also clears an area that files from 100453 to
            // 100471 stored themselves.
            if (Legacy() && ((k_ == 2 && (item.Usage & UsageContinuous) == 0) || k_ < 0 || k_ > 2))
                SetNone(item.EquipmentArea);
            // Older files lack this flag, so their items all get it. The line must follow the
            // legacy step above, which can set Usage to 0 and would wipe the bit.
            if (!io.From(100544)) item.Usage |= UsageCanBeSold;
            // Only -1 counts as having no area; a reference still waiting for the linker at -2
            // does not. With equip values {4, 1} the target values become {4, 1} and the equip
            // values {0, 0}, so the copy has to come before the fill.
            if (!io.From(100488) && item.EquipmentArea.Index == -1) {
                // An item that cannot be equipped gives its values to the target.
                item.TargetStatistics = item.EquipStatistics;
                std::fill(item.EquipStatistics.begin(), item.EquipStatistics.end(), 0);
                item.TargetStatsMode = 0;
            }
        }
    }

    void DescribeScripts(R<Item>& item) {
        // The file holds the slots in the order 1, 0, 3, 2, each with its own range of versions.
        if (io.From(100353 + 1)) {
            io.Script("EventScripts[1]", item.EventScripts[UsedScript]);
            if constexpr (Io::Reads) {
                // This applies to versions 100354 to 100380. Classes other than 2 lose the
                // compiled statements and are marked as not compiled, while the rest of the script
                // stays as read.
                if (!io.From(100380 + 1) && k_ != 2) {
                    item.EventScripts[UsedScript].Statements.clear();
                    item.EventScripts[UsedScript].IsCompiled = false;
                }
            }
        }
        // Slot 0 is stored from 100430 to 100437 and again from 100444. Files from 100438 to
        // 100443 have no such script, and trying to read one there would put every later field out
        // of step.
        if ((io.From(100430) && !io.From(100437 + 1)) || io.From(100444))
            io.Script("EventScripts[0]", item.EventScripts[EquippedScript]);
        if (io.From(100430)) io.Script("EventScripts[3]", item.EventScripts[UnequippedScript]);
        if (io.From(100478)) {
            io.Script("EventScripts[2]", item.EventScripts[TargetScript]);
        } else if constexpr (Io::Reads) {
            // The used script has been read by now, so class 2 can take a copy of it as its target
            // script.
            if (k_ == 2) item.EventScripts[TargetScript] = item.EventScripts[UsedScript];
        }
        if constexpr (Io::Reads) {
            // Versions 100480 to 100665 store one more script here. It is read into a local and
            // thrown away, just to move the stream past it.
            if (io.From(100480) && !io.From(100665 + 1)) {
                EventScript dropped;
                io.Script("DroppedScript", dropped);
            }
        }
    }

    // ------------------------------------------------------------ old files

    // Up to 100380 a counted block follows the identity.
    void SkipOldBlock() {
        int32_t count = 0;
        io.Long("OldBlock", count);
        io.Skip("OldBlock", count);
    }

    // Calls ReadEventScript directly to pass saveGameForm, and so has to set the field name for
    // errors itself.
    void ReadOldScript(EventScript& script, bool saveGameForm) {
        io.place.SetField(QStringLiteral("EventScripts[1]"));
        ReadEventScript(io.stream, script, saveGameForm, io.form.Context);
    }

    // The legacy class K and subclass S: Longs from 100384, Bytes before.
    void ReadLegacyClass() {
        if (io.From(100384)) {
            io.Long("LegacyClass", k_);
            io.Long("LegacySubclass", s_);
        } else {
            // The bytes are unsigned, so a negative class or subclass can come only from the Long
            // form.
            uint8_t k = 0;
            uint8_t s = 0;
            io.Byte("LegacyClass", k);
            io.Byte("LegacySubclass", s);
            k_ = k;
            s_ = s;
        }
    }

    // 100378 to 100404 name the use sound: the last sound of that name wins.
    void UseSoundByName(Item& item) {
        QString name;
        io.Text("UseSound", name);
        SetNone(item.UseSound);
        // There is no break, which is what lets the last match win. Only the index is set, and
        // without a match the reference stays cleared.
        for (size_t i = 0; i < Sounds.size(); ++i) {
            if (Sounds[i].Name.compare(name, Qt::CaseInsensitive) == 0) item.UseSound.Index = int32_t(i);
        }
    }

    // The editor's step before 100460: the size of the holding-frames picture.
    void MeasureHoldingFrames(Item& item) {
        // The size becomes 0 by 0 when no picture comes back. The pointer images_ is not tested
        // here, so the caller must do it.
        int32_t width = 0;
        int32_t height = 0;
        if (const ImagePtr picture = images_->GraphicToBitmap(item.HoldingFrames))
            images_->GetBitmapSize(*picture, width, height);
        item.HoldingFramesWidth = width;
        item.HoldingFramesHeight = height;
        item.Changed = true;
    }

    // Before 100309 a position; one that names no record is none, and up
    // to 100305 the ammunition position is not used at all.
    void ReadOldIndex(const char* name, Reference& reference, int32_t upperBound, bool ignored) {
        // The Long is read even when it is ignored, to keep the stream in step. With five records
        // the upper bound is 4: a position of 4 is kept, while 5 or -1 gives none.
        int32_t index = -1;
        io.Long(name, index);
        SetNone(reference);
        if (!ignored && index >= 0 && index <= upperBound) reference.Index = index;
    }

    // Before 100384 one value of the third statistic, stored a third of its size.
    void ReadOldStatisticValue(Item& item) {
        int32_t value = 0;
        io.Long("EquipStatistics[2]", value);
        // With fewer than three statistics the value has no place to go and is dropped, but only
        // after it has been read.
        if (Statistics.size() < 3) return;
        // The product is formed in 64 bits so that it can be checked before it is stored:
        // 700000000 gives 2100000000, which fits, while 800000000 gives 2400000000 and is refused.
        const int64_t tripled = int64_t(value) * 3;
        if (tripled < std::numeric_limits<int32_t>::min() || tripled > std::numeric_limits<int32_t>::max())
            Refuse("EquipStatistics[2]", QStringLiteral("Statistic value %1 x 3 does not fit a Long.").arg(value));
        item.EquipStatistics[2] = int32_t(tripled);
    }

    // Before 100395 the damage setting of class 0 also chose built-in effects.
    void ConvertOldDamage(Item& item) {
        // For subclasses 1 and 2, setting 4 gives a result effect, 3 a projectile effect with its
        // own speed and interval, and 2 another projectile effect. Subclass 3 gets the result
        // effect on setting 2, and subclass 4 on every setting. DamageOn ends at 0 except for
        // subclass 4, which keeps its value.
        const bool shoots = s_ == 1 || s_ == 2;
        const uint8_t on = item.DamageOn;
        if ((shoots && on == 4) || (s_ == 3 && on == 2) || s_ == 4) item.ResultEffect = BuiltIn(BuiltInEffectA);
        if (shoots && on == 3) {
            item.ProjectileEffect = BuiltIn(BuiltInEffectA);
            item.ProjectileSpeed = 0.3f;
            item.DamageInterval = 100;
        }
        if (shoots && on == 2) item.ProjectileEffect = BuiltIn(BuiltInEffectB);
        if (s_ != 4) item.DamageOn = 0;
    }

    // 100383 to 100402: after each colour but those of arms and sleeves, one
    // sprite that every body wears.
    void ReadSharedClothing(Item& item) {
        for (int32_t m = 0; m < SpriteCategoryCount; ++m) {
            io.Long(ClothingColorNames[m], item.ClothingColors[size_t(m)]);
            // The colour has already been read, so this leaves out the sprite alone.
            if (m == PartArms || m == PartSleeves) continue;
            int32_t index = -1;
            UniqueId id;
            // The file holds a single reference, so it is read once into locals and then copied to
            // each body. It is read even when there are no bodies to copy it to.
            io.Reference(ClothingSpriteNames[m], ResourceList::SpriteSets, m, index, id);
            for (ClothingEntry& entry : item.ClothingSprites) {
                entry.Sprites[size_t(m)] = index;
                entry.SpriteIds[size_t(m)] = id;
            }
        }
    }

    // Before 100453 the equipment area follows from the legacy class; one
    // that names no area is none.
    void DeriveEquipmentArea(Item& item) {
        // For class 1, subclass 0 gives area 0 and a higher one moves up by one: 1 gives 2 and 3
        // gives 4, so area 1 is never chosen. Class 0 always gives area 0. The sum is formed in 64
        // bits because adding 1 to the largest Long would overflow.
        int64_t area = -1;
        if (k_ == 1) {
            area = s_ > 0 ? int64_t(s_) + 1 : int64_t(s_);
        } else if (k_ == 0 || (k_ == 2 && (item.Usage & UsageContinuous) != 0)) {
            area = 0;
        }
        SetNone(item.EquipmentArea);
        if (area >= 0 && area <= UpperBoundOf(EquipmentAreas)) item.EquipmentArea.Index = int32_t(area);
        item.Changed = true;
    }

    Io& io;
    ImageOperations* images_;
    // The legacy class, subclass of files before 100472; 0 in later files.
    int32_t k_ = 0;
    int32_t s_ = 0;
};

// Works on its own copy of the item and returns it only when the walk has finished. A failure
// leaves by exception, so the caller's record is not touched.
Item ReadItemFile(const Bytes& bytes, const QString& fileName, Item item, ImageOperations* images,
                  const ReadContext& context, int32_t* version = nullptr) {
    FileReader file(bytes, fileName, context);
    ItemWalk<FieldReader> walk(file.reader, images);
    file.reader.Record("item", [&] { walk.Describe(item); });
    if (version != nullptr) *version = file.Version();
    return item;
}

}  // namespace

template <FieldWalker Io>
void DescribeItem(Io& io, Rec<Io, Item>& item) {
    // No image operations are passed, so a reader that comes this way does not measure the holding
    // frames.
    ItemWalk<Io>(io).Describe(item);
}

template void DescribeItem<FieldWriter>(FieldWriter&, const Item&);
template void DescribeItem<FieldReader>(FieldReader&, Item&);
template void DescribeItem<FieldPrinter>(FieldPrinter&, const Item&);

Bytes BuildItemFile(const Item& item) {
    return BuildFile(1048577, [&](FieldWriter& io) { DescribeItem(io, item); });
}

// The scripts go out as they stand; unlike WriteInputSetFile, nothing here compiles them first.
void WriteItemSetFile(const QString& path, int32_t index) { SaveFileAtomic(path, BuildItemFile(Element(Items, index))); }

Item ReadItemRecord(const Bytes& bytes, Item start, const QString& fileName, const ReadContext& context,
                    ImageOperations* images) {
    return ReadItemFile(bytes, fileName, std::move(start), images, context);
}

void ReadItem(const Bytes& bytes, int32_t position, const QString& fileName, const ReadContext& context) {
    Item& element = Element(Items, position);
    element = ReadItemRecord(bytes, element, fileName, context);
}

QString PrintItemFile(const Bytes& bytes, const QString& fileName) {
    int32_t version = 0;
    const Item item = ReadItemFile(bytes, fileName, Item{}, nullptr, {}, &version);
    // Printing uses the file's own version, so a value that was only derived while reading, such
    // as AttractionDistance before 100472, does not appear as a stored field.
    return PrintFile(version, [&](FieldPrinter& io) { DescribeItem(io, item); });
}

}  // namespace tk
