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
    explicit Variant(int16_t v);
    explicit Variant(int32_t v);
    explicit Variant(float v);
    explicit Variant(double v);
    explicit Variant(bool v);  // Boolean: stored as the Integer -1 or 0
    explicit Variant(uint8_t v);
    explicit Variant(QString v);
    explicit Variant(const char* v) : Variant(QString::fromUtf8(v)) {}
    explicit Variant(std::vector<QString> v);
    explicit Variant(std::vector<int32_t> v);
    explicit Variant(std::vector<Variant> v);

    static Variant MakeNull();
    static Variant MakeCurrency(int64_t scaled);  // x 10,000
    static Variant MakeDate(double days);
    static Variant MakeError(int32_t code);
    // Any 16-byte stored form; the type code in its first two bytes decides
    // the kind. Returns false (and leaves the value Empty) for a type code
    // that the stored form cannot hold (texts, references, arrays).
    static bool FromRaw(const uint8_t* bytes16, Variant& out);

    Type type() const;
    bool isEmpty() const { return type() == Empty; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isArray() const { return kind_ == Kind::Texts || kind_ == Kind::Longs || kind_ == Kind::List; }
    bool isList() const { return kind_ == Kind::List; }
    // Integer, Long, Single, Double, Currency, Date, Boolean, Decimal, Byte.
    bool isNumber() const;

    // The 16-byte stored form of a scalar value (Empty for texts and arrays).
    const Raw& raw() const { return raw_; }

    // Direct access to the stored value of each kind (no conversion: the
    // caller checks type() first).
    int16_t asInteger() const;
    int32_t asLong() const;
    float asSingle() const;
    double asDouble() const;
    int64_t asCurrency() const;
    double asDate() const;
    int32_t asErrorCode() const;
    bool asBoolean() const;
    uint8_t asByte() const;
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
    enum class Kind : uint8_t { Scalar, Text, Texts, Longs, List };

    void setScalar(uint16_t type, const void* value, size_t size);

    Kind kind_ = Kind::Scalar;
    Raw raw_{};
    QString text_;
    std::vector<QString> texts_;
    std::vector<int32_t> longs_;
    std::vector<Variant> list_;
};

}  // namespace tk
