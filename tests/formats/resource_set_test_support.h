#pragma once

// Helpers of the resource-set file tests: a fixture that empties the game's
// lists and sets the host, a recording fake of the image operations, and
// small builders of graphics and shapes.

#include "engine/base/settings.h"
#include "engine/io/image_operations.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"
#include "map_test_support.h"
#include "support/byte_builder.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace tk::testing {

inline Graphic PictureOf(std::initializer_list<uint8_t> bytes) {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = bytes;
    return graphic;
}

// The Graphic block of a picture: its byte count, then the bytes.
inline void ExpectPicture(ByteBuilder& b, const Bytes& bytes, const std::string& name) {
    b.Long(int32_t(bytes.size()), name + " (byte count)");
    if (!bytes.empty()) b.Raw(bytes, name);
}

inline void ExpectNoGraphic(ByteBuilder& b, const std::string& name) { b.Long(0, name); }

// The collision-shape block: rotate flag, the box, the point upper bound,
// the points, the polygon height.
inline void ExpectShape(ByteBuilder& b, const CollisionShape& shape, const std::string& name) {
    b.Push(name);
    b.Byte(shape.rotates, "rotates");
    b.Long(shape.x1, "x1").Long(shape.y1, "y1").Long(shape.x2, "x2").Long(shape.y2, "y2");
    b.Long(shape.z1, "z1").Long(shape.z2, "z2");
    b.Long(int32_t(shape.points.size()) - 1, "point upper bound");
    for (const ShapePoint& point : shape.points) b.Long(point.x, "point x").Long(point.y, "point y");
    b.Long(shape.polygonHeight, "polygonHeight");
    b.Pop();
}

// The same block as a file of version v stores it: the rotate flag from
// 100598, the polygon height from 100608.
inline void ExpectShapeOfVersion(ByteBuilder& b, const CollisionShape& shape, int32_t v, const std::string& name) {
    b.Push(name);
    if (v >= 100598) b.Byte(shape.rotates, "rotates");
    b.Long(shape.x1, "x1").Long(shape.y1, "y1").Long(shape.x2, "x2").Long(shape.y2, "y2");
    b.Long(shape.z1, "z1").Long(shape.z2, "z2");
    b.Long(int32_t(shape.points.size()) - 1, "point upper bound");
    for (const ShapePoint& point : shape.points) b.Long(point.x, "point x").Long(point.y, "point y");
    if (v >= 100608) b.Long(shape.polygonHeight, "polygonHeight");
    b.Pop();
}

// Images of the fake: their size comes from the picture bytes (width and
// height as two little-endian 16-bit numbers), and an encoded image is a
// picture of those four bytes followed by the image's number, so that it
// decodes to its size again and shows which image it was.
class RecordingImageOperations : public ImageOperations {
public:
    class FakeImage : public Image {
    public:
        FakeImage(RecordingImageOperations& owner, int number, int32_t width, int32_t height)
            : owner(owner), number(number), width(width), height(height) {}
        ~FakeImage() override { owner.calls.push_back("release " + std::to_string(number)); }
        RecordingImageOperations& owner;
        int number;
        int32_t width;
        int32_t height;
    };

    static Graphic Picture(int32_t width, int32_t height, uint8_t tag = 0) {
        return PictureOf({uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), tag});
    }

    ImagePtr GraphicToBitmap(const Graphic& graphic) override {
        if (graphic.tgKind != calvix::GraphicPicture || graphic.tgPicture.size() < 4) {
            calls.push_back("decode none");
            return nullptr;
        }
        const Bytes& p = graphic.tgPicture;
        const int number = ++made;
        calls.push_back("decode " + std::to_string(number));
        return std::make_unique<FakeImage>(*this, number, p[0] | (p[1] << 8), p[2] | (p[3] << 8));
    }
    void GetBitmapSize(const Image& image, int32_t& width, int32_t& height) override {
        const auto& fake = static_cast<const FakeImage&>(image);
        calls.push_back("size " + std::to_string(fake.number));
        width = fake.width;
        height = fake.height;
    }
    ImagePtr NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t color) override {
        const int number = ++made;
        calls.push_back(QStringLiteral("new %1 %2x%3 %4 %5")
                            .arg(number)
                            .arg(width)
                            .arg(height)
                            .arg(bitsPerPixel)
                            .arg(QStringLiteral("%1").arg(uint32_t(color), 8, 16, QLatin1Char('0')).toUpper())
                            .toStdString());
        return std::make_unique<FakeImage>(*this, number, width, height);
    }
    void PasteBitmapRect(Image& destination, const Image& source, int32_t x, int32_t y, int32_t sourceX,
                         int32_t sourceY, int32_t width, int32_t height) override {
        calls.push_back(QStringLiteral("paste %1<-%2 (%3,%4) from (%5,%6) %7x%8")
                            .arg(static_cast<const FakeImage&>(destination).number)
                            .arg(static_cast<const FakeImage&>(source).number)
                            .arg(x)
                            .arg(y)
                            .arg(sourceX)
                            .arg(sourceY)
                            .arg(width)
                            .arg(height)
                            .toStdString());
    }
    Graphic EncodeGraphicPicture(const Image& image) override {
        const auto& fake = static_cast<const FakeImage&>(image);
        calls.push_back("encode " + std::to_string(fake.number));
        return Picture(fake.width, fake.height, uint8_t(fake.number));
    }
    ImagePtr FitBitmap(const Image& image, int32_t width, int32_t height) override {
        const int number = ++made;
        calls.push_back("fit " + std::to_string(number) + "<-" +
                        std::to_string(static_cast<const FakeImage&>(image).number) + " " + std::to_string(width) +
                        "x" + std::to_string(height));
        return std::make_unique<FakeImage>(*this, number, width, height);
    }

    std::vector<std::string> calls;
    int made = 0;
};

// Every global as the program starts and the built-in symbols; no image
// operations installed.
class ResourceSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeSymbols();
        FormatGlobals::ResetAll();
        InstallPort(&EnginePorts::imageOperations, nullptr);
    }
    void TearDown() override {
        FormatGlobals::ResetAll();
        InstallPort(&EnginePorts::imageOperations, nullptr);
    }
};

// The message of the tk::Error that running f raises; empty when none.
template <typename F>
QString ErrorOf(F f) {
    try {
        f();
    } catch (const Error& error) {
        return error.text;
    }
    return {};
}

}  // namespace tk::testing
