#pragma once

// Builds expected bytes of the stored layouts value by value, independently
// of the writers under test: it knows only the documented encodings
// (little-endian values, texts as a Long byte length and UTF-16LE code units,
// the 16-byte stored scalar and the tagged value). Each value may carry a
// field name, so that a mismatch can say which field it fell in.

#include "engine/base/types.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace tk::testing {

class ByteBuilder {
public:
    ByteBuilder& Byte(uint8_t v, const std::string& name = {}) { return Le(v, 1, name, "Byte"); }
    ByteBuilder& Integer(int16_t v, const std::string& name = {}) { return Le(uint16_t(v), 2, name, "Integer"); }
    ByteBuilder& Long(int32_t v, const std::string& name = {}) { return Le(uint32_t(v), 4, name, "Long"); }
    ByteBuilder& Single(float v, const std::string& name = {}) {
        return Le(std::bit_cast<uint32_t>(v), 4, name, "Single");
    }
    ByteBuilder& Double(double v, const std::string& name = {}) {
        return Le(std::bit_cast<uint64_t>(v), 8, name, "Double");
    }
    ByteBuilder& Currency(int64_t v, const std::string& name = {}) { return Le(uint64_t(v), 8, name, "Currency"); }
    ByteBuilder& Id(const UniqueId& id, const std::string& name = {}) {
        return Put(Bytes(id.bytes.begin(), id.bytes.end()), name, "identifier");
    }
    ByteBuilder& Fill(uint8_t value, size_t count, const std::string& name = {}) {
        return Put(Bytes(count, value), name, "filler");
    }
    ByteBuilder& Raw(const Bytes& bytes, const std::string& name = {}) { return Put(bytes, name, "bytes"); }

    // A Long byte length, then the UTF-16LE code units.
    ByteBuilder& Text(const QString& text, const std::string& name = {}) {
        Le(uint32_t(text.size() * 2), 4, name.empty() ? name : name + " (length)", "text length");
        Bytes units;
        for (const QChar c : text) units.insert(units.end(), {uint8_t(c.unicode()), uint8_t(c.unicode() >> 8)});
        return Put(units, name, "text");
    }

    // The 16-byte stored scalar: type code, 6 reserved bytes, then the value's
    // low `width` bytes, zero-padded to 8.
    ByteBuilder& RawValue(uint16_t type, uint64_t value, int width, const std::string& name = {}) {
        Bytes raw(16, 0);
        for (int i = 0; i < 2; ++i) raw[size_t(i)] = uint8_t(type >> (8 * i));
        for (int i = 0; i < width; ++i) raw[size_t(8 + i)] = uint8_t(value >> (8 * i));
        return Put(raw, name, "stored scalar");
    }
    ByteBuilder& RawLong(int32_t v, const std::string& name = {}) { return RawValue(3, uint32_t(v), 4, name); }
    ByteBuilder& RawByte(uint8_t v, const std::string& name = {}) { return RawValue(17, v, 1, name); }
    ByteBuilder& RawEmpty(const std::string& name = {}) { return RawValue(0, 0, 0, name); }

    // A tagged value: tag 1 and the stored scalar, or tag 0 and the text.
    ByteBuilder& TaggedLong(int32_t v, const std::string& name = {}) { return Tag(1, name).RawLong(v, name); }
    ByteBuilder& TaggedText(const QString& text, const std::string& name = {}) { return Tag(0, name).Text(text, name); }

    // Another layout as a part of this one, its names under `scope`.
    ByteBuilder& Append(const ByteBuilder& other, const std::string& scope) {
        for (const Label& label : other.labels_)
            labels_.push_back({bytes_.size() + label.offset, label.size, Prefixed(scope + "." + label.name)});
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return *this;
    }

    // Names the values appended until the matching Pop.
    ByteBuilder& Push(const std::string& scope) {
        scopes_.push_back(scope);
        return *this;
    }
    ByteBuilder& Pop() {
        scopes_.pop_back();
        return *this;
    }

    const Bytes& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

    // The name of the value that covers an offset.
    std::string FieldAt(size_t offset) const {
        for (const Label& label : labels_)
            if (offset >= label.offset && offset < label.offset + label.size) return label.name;
        return "(past the expected end)";
    }

private:
    struct Label {
        size_t offset;
        size_t size;
        std::string name;
    };

    ByteBuilder& Le(uint64_t v, int width, const std::string& name, const char* kind) {
        Bytes b;
        for (int i = 0; i < width; ++i) b.push_back(uint8_t(v >> (8 * i)));
        return Put(b, name, kind);
    }
    ByteBuilder& Tag(uint8_t tag, const std::string& name) { return Byte(tag, name.empty() ? name : name + " (tag)"); }
    ByteBuilder& Put(const Bytes& b, const std::string& name, const char* kind) {
        labels_.push_back(
            {bytes_.size(), b.size(), Prefixed(name.empty() ? "(unnamed " + std::string(kind) + ")" : name)});
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    std::string Prefixed(const std::string& name) const {
        std::string full;
        for (const std::string& scope : scopes_) full += scope + ".";
        return full + name;
    }

    Bytes bytes_;
    std::vector<Label> labels_;
    std::vector<std::string> scopes_;
};

// "0A FF 10 ": every byte as two hex digits and a space.
inline std::string Hex(const Bytes& bytes) {
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (uint8_t v : bytes) out += {digits[v >> 4], digits[v & 15], ' '};
    return out;
}

// The bytes within 8 of an offset, that offset's byte in brackets.
inline std::string HexAround(const Bytes& bytes, size_t offset) {
    std::string out;
    for (size_t i = offset >= 8 ? offset - 8 : 0; i < std::min(bytes.size(), offset + 8); ++i) {
        const std::string hex = Hex({bytes[i]});
        out += i == offset ? "[" + hex.substr(0, 2) + "] " : hex;
    }
    return out;
}

namespace detail {

template <class FieldAt>
::testing::AssertionResult Compare(const Bytes& actual, const Bytes& want, const FieldAt& fieldAt) {
    const size_t common = std::min(actual.size(), want.size());
    for (size_t i = 0; i < common; ++i) {
        if (actual[i] != want[i])
            return ::testing::AssertionFailure()
                   << "first difference at offset " << i << fieldAt(i) << "\n  written:  " << HexAround(actual, i)
                   << "\n  expected: " << HexAround(want, i);
    }
    if (actual.size() != want.size())
        return ::testing::AssertionFailure()
               << "written " << actual.size() << " bytes, expected " << want.size()
               << (actual.size() > want.size() ? "; extra bytes" : "; missing") << " from offset " << common
               << fieldAt(common) << "\n  written:  " << HexAround(actual, common)
               << "\n  expected: " << HexAround(want, common);
    return ::testing::AssertionSuccess();
}

}  // namespace detail

// Compares written bytes with the expected layout; on a mismatch names the
// first differing offset and the field the layout has there.
inline ::testing::AssertionResult SameLayout(const Bytes& actual, const ByteBuilder& expected) {
    return detail::Compare(actual, expected.bytes(),
                           [&](size_t offset) { return " in field " + expected.FieldAt(offset); });
}

// The same for expected bytes without a layout: names the first differing offset.
inline ::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
    return detail::Compare(actual, expected, [](size_t) { return std::string(); });
}

// A UniqueId whose 16 bytes all hold one value.
inline UniqueId Filled(uint8_t value) {
    UniqueId id;
    id.bytes.fill(value);
    return id;
}

}  // namespace tk::testing
