/*
 * Writes one bullet as a record of raw field values, collected in a local buffer and appended to
 * the stream in one call. The order of the Put calls is the stored layout, and the width of each
 * value comes from its C++ type, so changing a field's type in Bullet changes the record.
 */
#include "engine/formats/map_file.h"
#include "engine/model/bullet.h"

#include "engine/model/game_map.h"

#include <array>
#include <cstring>

namespace tk {

namespace {

// Builds the fixed record in place, then appends it in one write.
class FixedRecord {
public:
    // Copies the value's bytes in the machine's own order, without padding between values. The
    // sizes put into one record must add up to no more than BulletStoredSize.
    template <typename T>
    void Put(const T& value) {
        std::memcpy(bytes_.data() + size_, &value, sizeof(T));
        size_ += sizeof(T);
    }
    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return size_; }

private:
    std::array<uint8_t, BulletStoredSize> bytes_{};
    size_t size_ = 0;
};

}  // namespace

void WriteBullet(ByteStream& stream, const Bullet& bullet) {
    FixedRecord record;
    record.Put(bullet.X);
    record.Put(bullet.Y);
    record.Put(bullet.Z);
    record.Put(bullet.Direction);
    record.Put(bullet.ItemValue4);
    record.Put(bullet.Owner);
    record.Put(bullet.ItemIndex);
    record.Put(bullet.Range);
    record.Put(bullet.Speed);
    record.Put(bullet.LastHitActor);
    record.Put(bullet.EffectIndex);
    record.Put(bullet.ItemValue1);
    record.Put(bullet.Mode);
    // A four-byte slot: the Byte, two zero bytes and the low byte of ItemIndex.
    record.Put(bullet.ItemByte);
    record.Put(uint16_t(0));
    // An ItemIndex of 300 (0x12C) gives 0x2C here, and -1 gives 0xFF.
    record.Put(uint8_t(uint32_t(bullet.ItemIndex) & 0xFF));
    record.Put(bullet.Damage);
    record.Put(bullet.ItemValue3);
    record.Put(bullet.WallBehavior);
    record.Put(bullet.HoldEffect);
    record.Put(bullet.Elapsed);
    record.Put(bullet.FireValue);
    record.Put(bullet.ScaleX);
    record.Put(bullet.ScaleY);
    record.Put(bullet.ScaleZ);
    record.Put(bullet.State);
    record.Put(bullet.Marker);
    record.Put(bullet.ItemValue2);
    record.Put(bullet.ExplosiveKind);
    stream.WriteBytes(record.data(), int64_t(record.size()));
}

void WriteBullet(int32_t mapIndex, ByteStream& stream, int32_t bulletIndex) {
    WriteBullet(stream, ListElement(Maps[mapIndex].Bullets, bulletIndex));
}

}  // namespace tk
