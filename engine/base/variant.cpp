/*
 * Implements the parts of the tagged value that involve texts and arrays, along with the special
 * scalar makers and comparison. kind_ selects the one member that holds content, and the copy,
 * move and release helpers all switch on it, so it must be right before they run. Scalars live
 * entirely in raw_.
 */
#include "engine/base/variant.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "stored values are little-endian");

namespace tk {

// raw_ keeps its zero bytes in these four constructors, so raw() reads as Empty while type()
// answers from kind_.
Variant::Variant(QString v) : kind_(Kind::Text), text_(std::move(v)) {}
Variant::Variant(std::vector<QString> v) : kind_(Kind::Texts), texts_(std::move(v)) {}
Variant::Variant(std::vector<int32_t> v) : kind_(Kind::Longs), longs_(std::move(v)) {}
Variant::Variant(std::vector<Variant> v) : kind_(Kind::List), list_(std::move(v)) {}

Variant Variant::MakeNull() {
    Variant value;
    const uint16_t type = Null;
    std::memcpy(value.raw_.data(), &type, sizeof type);
    return value;
}

Variant Variant::MakeCurrency(int64_t scaled) {
    Variant value;
    value.raw_ = ScalarRaw(Currency, scaled);
    return value;
}

Variant Variant::MakeDate(double days) {
    Variant value;
    value.raw_ = ScalarRaw(Date, days);
    return value;
}

Variant Variant::MakeError(int32_t code) {
    Variant value;
    value.raw_ = ScalarRaw(ErrorCode, code);
    return value;
}

bool Variant::FromRaw(const uint8_t* bytes16, Variant& out) {
    Raw raw;
    // Copying the bytes first means the source needs no particular alignment.
    std::memcpy(raw.data(), bytes16, raw.size());
    return out.assignRaw(raw);
}

bool Variant::operator==(const Variant& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        // Compares bytes, not numbers: Integer 1 and Long 1 differ by type code, and the Doubles
        // 0.0 and -0.0 differ by their sign bit.
        case Kind::Scalar: return raw_ == other.raw_;
        case Kind::Text: return text_ == other.text_;
        case Kind::Texts: return texts_ == other.texts_;
        case Kind::Longs: return longs_ == other.longs_;
        case Kind::List: return list_ == other.list_;
    }
    return false;
}

// Called with kind_ already taken from other and every member empty.
void Variant::copyHeld(const Variant& other) {
    switch (kind_) {
        case Kind::Scalar: break;
        case Kind::Text: text_ = other.text_; break;
        case Kind::Texts: texts_ = other.texts_; break;
        case Kind::Longs: longs_ = other.longs_; break;
        case Kind::List: list_ = other.list_; break;
    }
}

// Only the content moves; other keeps its kind_, so a moved-from text still reports itself as a
// text.
void Variant::moveHeld(Variant& other) noexcept {
    switch (kind_) {
        case Kind::Scalar: break;
        case Kind::Text: text_ = std::move(other.text_); break;
        case Kind::Texts: texts_ = std::move(other.texts_); break;
        case Kind::Longs: longs_ = std::move(other.longs_); break;
        case Kind::List: list_ = std::move(other.list_); break;
    }
}

void Variant::assignHeld(const Variant& other) {
    if (this == &other) return;
    // Copied first: other may be an element of this value's list.
    Variant copy(other);
    moveAssignHeld(copy);
}

void Variant::moveAssignHeld(Variant& other) noexcept {
    if (this == &other) return;
    // Taken first: other may be an element of this value's list.
    Variant taken(std::move(other));
    // The release switches on the old kind_ and sets it to Scalar, so it comes before the new
    // kind_ is stored; moveHeld then needs the new one.
    releaseHeld();
    raw_ = taken.raw_;
    kind_ = taken.kind_;
    moveHeld(taken);
}

// Leaves raw_ alone, so the caller stores the new bytes afterwards. Assigning a fresh object,
// unlike clear on a vector, also gives up the old storage.
void Variant::releaseHeld() noexcept {
    switch (kind_) {
        case Kind::Scalar: break;
        case Kind::Text: text_ = QString(); break;
        case Kind::Texts: texts_ = std::vector<QString>(); break;
        case Kind::Longs: longs_ = std::vector<int32_t>(); break;
        case Kind::List: list_ = std::vector<Variant>(); break;
    }
    kind_ = Kind::Scalar;
}

}  // namespace tk
