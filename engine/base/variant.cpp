#include "engine/base/variant.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "stored values are little-endian");

namespace tk {

namespace {

// The value bytes of every scalar kind but the decimal start here.
constexpr size_t ValueOffset = 8;

uint16_t TypeCodeOf(const Variant::Raw& raw) {
    uint16_t code;
    std::memcpy(&code, raw.data(), sizeof code);
    return code;
}

template <typename T>
T ValueOf(const Variant::Raw& raw) {
    T value;
    std::memcpy(&value, raw.data() + ValueOffset, sizeof(T));
    return value;
}

bool IsScalarCode(uint16_t code) {
    switch (code) {
        case Variant::Empty:
        case Variant::Null:
        case Variant::Integer:
        case Variant::Long:
        case Variant::Single:
        case Variant::Double:
        case Variant::Currency:
        case Variant::Date:
        case Variant::ErrorCode:
        case Variant::Boolean:
        case Variant::Decimal:
        case Variant::Byte:
            return true;
        default:
            return false;
    }
}

}  // namespace

Variant::Variant(int16_t v) { setScalar(Integer, &v, sizeof v); }
Variant::Variant(int32_t v) { setScalar(Long, &v, sizeof v); }
Variant::Variant(float v) { setScalar(Single, &v, sizeof v); }
Variant::Variant(double v) { setScalar(Double, &v, sizeof v); }
Variant::Variant(bool v) {
    const int16_t stored = v ? -1 : 0;
    setScalar(Boolean, &stored, sizeof stored);
}
Variant::Variant(uint8_t v) { setScalar(Byte, &v, sizeof v); }
Variant::Variant(QString v) : kind_(Kind::Text), text_(std::move(v)) {}
Variant::Variant(std::vector<QString> v) : kind_(Kind::Texts), texts_(std::move(v)) {}
Variant::Variant(std::vector<int32_t> v) : kind_(Kind::Longs), longs_(std::move(v)) {}
Variant::Variant(std::vector<Variant> v) : kind_(Kind::List), list_(std::move(v)) {}

Variant Variant::MakeNull() {
    Variant value;
    value.setScalar(Null, nullptr, 0);
    return value;
}

Variant Variant::MakeCurrency(int64_t scaled) {
    Variant value;
    value.setScalar(Currency, &scaled, sizeof scaled);
    return value;
}

Variant Variant::MakeDate(double days) {
    Variant value;
    value.setScalar(Date, &days, sizeof days);
    return value;
}

Variant Variant::MakeError(int32_t code) {
    Variant value;
    value.setScalar(ErrorCode, &code, sizeof code);
    return value;
}

bool Variant::FromRaw(const uint8_t* bytes16, Variant& out) {
    out = Variant();
    Raw raw;
    std::memcpy(raw.data(), bytes16, raw.size());
    if (!IsScalarCode(TypeCodeOf(raw))) return false;
    out.raw_ = raw;
    return true;
}

Variant::Type Variant::type() const {
    switch (kind_) {
        case Kind::Text: return String;
        case Kind::Texts: return StringArray;
        case Kind::Longs: return LongArray;
        case Kind::List: return VariantArray;
        case Kind::Scalar: break;
    }
    return static_cast<Type>(TypeCodeOf(raw_));
}

bool Variant::isNumber() const {
    if (kind_ != Kind::Scalar) return false;
    switch (type()) {
        case Integer:
        case Long:
        case Single:
        case Double:
        case Currency:
        case Date:
        case Boolean:
        case Decimal:
        case Byte:
            return true;
        default:
            return false;
    }
}

int16_t Variant::asInteger() const { return ValueOf<int16_t>(raw_); }
int32_t Variant::asLong() const { return ValueOf<int32_t>(raw_); }
float Variant::asSingle() const { return ValueOf<float>(raw_); }
double Variant::asDouble() const { return ValueOf<double>(raw_); }
int64_t Variant::asCurrency() const { return ValueOf<int64_t>(raw_); }
double Variant::asDate() const { return ValueOf<double>(raw_); }
int32_t Variant::asErrorCode() const { return ValueOf<int32_t>(raw_); }
bool Variant::asBoolean() const { return ValueOf<int16_t>(raw_) != 0; }
uint8_t Variant::asByte() const { return ValueOf<uint8_t>(raw_); }

bool Variant::operator==(const Variant& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Scalar: return raw_ == other.raw_;
        case Kind::Text: return text_ == other.text_;
        case Kind::Texts: return texts_ == other.texts_;
        case Kind::Longs: return longs_ == other.longs_;
        case Kind::List: return list_ == other.list_;
    }
    return false;
}

void Variant::setScalar(uint16_t type, const void* value, size_t size) {
    kind_ = Kind::Scalar;
    text_.clear();
    texts_.clear();
    longs_.clear();
    list_.clear();
    raw_.fill(0);
    std::memcpy(raw_.data(), &type, sizeof type);
    if (size > 0) std::memcpy(raw_.data() + ValueOffset, value, size);
}

}  // namespace tk
