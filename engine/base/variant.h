#pragma once

// The tagged value of scripts and stored records. Scalar kinds are kept in
// their 16-byte stored form (the OLE Automation VARIANT layout: a 2-byte type
// code, 6 reserved bytes, 8 value bytes; a decimal uses all 16), so a value
// read from a file is written back bit for bit. Texts and the two array kinds
// that files store (texts and Longs) are held beside it.

#include "engine/base/types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tk {

class Variant {
public:
    // Type codes of the stored form.
    enum Type : uint16_t {
        Empty = 0,
        Null = 1,
        Integer = 2,
        Long = 3,
        Single = 4,
        Double = 5,
        Currency = 6,
        Date = 7,
        String = 8,
        ErrorCode = 10,
        Boolean = 11,
        Decimal = 14,
        Byte = 17,
        ArrayFlag = 0x2000,
        StringArray = ArrayFlag | String,
        LongArray = ArrayFlag | Long,
        // A list of tagged values: scripts' collections, signals and packed
        // arguments. Held in memory only; no stored form takes one.
        VariantArray = ArrayFlag | 12,
    };

    using Raw = std::array<uint8_t, 16>;

    Variant() = default;  // Empty
    explicit Variant(int16_t v) : raw_(ScalarRaw(Integer, v)) {}
    explicit Variant(int32_t v) : raw_(ScalarRaw(Long, v)) {}
    explicit Variant(float v) : raw_(ScalarRaw(Single, v)) {}
    explicit Variant(double v) : raw_(ScalarRaw(Double, v)) {}
    // Boolean: stored as the Integer -1 or 0
    explicit Variant(bool v) : raw_(ScalarRaw(Boolean, static_cast<int16_t>(v ? -1 : 0))) {}
    explicit Variant(uint8_t v) : raw_(ScalarRaw(Byte, v)) {}
    explicit Variant(QString v);
    explicit Variant(const char* v) : Variant(QString::fromUtf8(v)) {}
    explicit Variant(std::vector<QString> v);
    explicit Variant(std::vector<int32_t> v);
    explicit Variant(std::vector<Variant> v);

    // Between two scalars only the stored form is copied; the text or array
    // members are touched only when one side holds one.
    Variant(const Variant& other) : raw_(other.raw_), kind_(other.kind_) {
        if (kind_ != Kind::Scalar) copyHeld(other);
    }
    Variant(Variant&& other) noexcept : raw_(other.raw_), kind_(other.kind_) {
        if (kind_ != Kind::Scalar) moveHeld(other);
    }
    Variant& operator=(const Variant& other) {
        if (kind_ == Kind::Scalar && other.kind_ == Kind::Scalar) {
            raw_ = other.raw_;
        } else {
            assignHeld(other);
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        if (kind_ == Kind::Scalar && other.kind_ == Kind::Scalar) {
            raw_ = other.raw_;
        } else {
            moveAssignHeld(other);
        }
        return *this;
    }
    ~Variant() = default;

    static Variant MakeNull();
    static Variant MakeCurrency(int64_t scaled);  // x 10,000
    static Variant MakeDate(double days);
    static Variant MakeError(int32_t code);
    // Any 16-byte stored form; the type code in its first two bytes decides
    // the kind. Returns false (and leaves the value Empty) for a type code
    // that the stored form cannot hold (texts, references, arrays).
    static bool FromRaw(const uint8_t* bytes16, Variant& out);

    // In-place stores of a scalar: no temporary value is built, and a held
    // text or array is released only when there is one.
    void setLong(int32_t v) { storeScalar(ScalarRaw(Long, v)); }
    void setDouble(double v) { storeScalar(ScalarRaw(Double, v)); }
    // As FromRaw, into this value.
    bool assignRaw(const Raw& raw) {
        if (!IsScalarCode(TypeCodeOf(raw))) {
            storeScalar(Raw{});
            return false;
        }
        storeScalar(raw);
        return true;
    }

    Type type() const {
        switch (kind_) {
            case Kind::Scalar: break;
            case Kind::Text: return String;
            case Kind::Texts: return StringArray;
            case Kind::Longs: return LongArray;
            case Kind::List: return VariantArray;
        }
        return static_cast<Type>(TypeCodeOf(raw_));
    }
    bool isEmpty() const { return type() == Empty; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isArray() const { return kind_ == Kind::Texts || kind_ == Kind::Longs || kind_ == Kind::List; }
    bool isList() const { return kind_ == Kind::List; }
    // Integer, Long, Single, Double, Currency, Date, Boolean, Decimal, Byte.
    bool isNumber() const {
        constexpr uint32_t numberCodes = 1u << Integer | 1u << Long | 1u << Single | 1u << Double | 1u << Currency |
                                         1u << Date | 1u << Boolean | 1u << Decimal | 1u << Byte;
        const uint16_t code = TypeCodeOf(raw_);
        return kind_ == Kind::Scalar && code < 32 && ((numberCodes >> code) & 1u) != 0;
    }

    // The 16-byte stored form of a scalar value (Empty for texts and arrays).
    const Raw& raw() const { return raw_; }

    // Direct access to the stored value of each kind (no conversion: the
    // caller checks type() first).
    int16_t asInteger() const { return ValueOf<int16_t>(); }
    int32_t asLong() const { return ValueOf<int32_t>(); }
    float asSingle() const { return ValueOf<float>(); }
    double asDouble() const { return ValueOf<double>(); }
    int64_t asCurrency() const { return ValueOf<int64_t>(); }
    double asDate() const { return ValueOf<double>(); }
    int32_t asErrorCode() const { return ValueOf<int32_t>(); }
    bool asBoolean() const { return ValueOf<int16_t>() != 0; }
    uint8_t asByte() const { return ValueOf<uint8_t>(); }
    const QString& asText() const { return text_; }
    const std::vector<QString>& asTexts() const { return texts_; }
    std::vector<QString>& asTexts() { return texts_; }
    const std::vector<int32_t>& asLongs() const { return longs_; }
    std::vector<int32_t>& asLongs() { return longs_; }
    const std::vector<Variant>& asList() const { return list_; }
    std::vector<Variant>& asList() { return list_; }

    // Same kind and same stored bits (texts and arrays compared by content).
    bool operator==(const Variant& other) const;

private:
    // Only the member of the kind holds anything; a scalar holds none.
    enum class Kind : uint8_t { Scalar, Text, Texts, Longs, List };

    // The value bytes of every scalar kind but the decimal start here.
    static constexpr size_t ValueOffset = 8;

    static uint16_t TypeCodeOf(const Raw& raw) {
        uint16_t code;
        std::memcpy(&code, raw.data(), sizeof code);
        return code;
    }
    static bool IsScalarCode(uint16_t code) {
        constexpr uint32_t scalarCodes = 1u << Empty | 1u << Null | 1u << Integer | 1u << Long | 1u << Single |
                                         1u << Double | 1u << Currency | 1u << Date | 1u << ErrorCode |
                                         1u << Boolean | 1u << Decimal | 1u << Byte;
        return code < 32 && ((scalarCodes >> code) & 1u) != 0;
    }
    template <typename T>
    static Raw ScalarRaw(uint16_t type, T value) {
        static_assert(sizeof(T) <= sizeof(Raw) - ValueOffset);
        // Built as two whole words: byte-wise stores into a zeroed array
        // make the compiler read it back through a stalled load.
        uint64_t words[2] = {type, 0};
        std::memcpy(&words[1], &value, sizeof value);
        Raw raw;
        std::memcpy(raw.data(), words, sizeof raw);
        return raw;
    }
    template <typename T>
    T ValueOf() const {
        T value;
        std::memcpy(&value, raw_.data() + ValueOffset, sizeof(T));
        return value;
    }

    // By value: the bytes may lie inside the list that is released.
    void storeScalar(Raw raw) {
        if (kind_ != Kind::Scalar) releaseHeld();
        raw_ = raw;
    }
    // The slow paths, where a text or array is involved.
    void copyHeld(const Variant& other);
    void moveHeld(Variant& other) noexcept;
    void assignHeld(const Variant& other);
    void moveAssignHeld(Variant& other) noexcept;
    void releaseHeld() noexcept;

    // First and 8-byte aligned: a scalar copy is two aligned 8-byte moves.
    alignas(8) Raw raw_{};
    Kind kind_ = Kind::Scalar;
    QString text_;
    std::vector<QString> texts_;
    std::vector<int32_t> longs_;
    std::vector<Variant> list_;
};

}  // namespace tk
