/*
 * Reads and prints the files of vehicle sets, environment objects and turret sets. One templated
 * description per record names the fields in file order, and reader, writer and printer all walk
 * that same description; steps that only loading needs sit behind Io::Reads. ReadRecord runs a
 * description over a copy of a starting record and returns the result, which the functions that
 * fill the game's lists then assign to the element. Printing reads into a default record first and
 * walks that record again with a printer.
 */
#include "engine/formats/legacy_set_files.h"

#include "engine/formats/resource_set_file.h"

#include <algorithm>
#include <utility>

namespace tk {

using namespace resource_set;

namespace {

// The size of one collision point in the file: x and y, 4 bytes each. It has to change together
// with the fields walked under CollisionPoints, because the count check depends on it.
constexpr int64_t PointBytes = 8;

// The four stored values of a box; the reader orders them and completes the
// box with 0 and the height.
template <FieldWalker Io>
void DescribeLegacyBox(Io& io, Rec<Io, CollisionBox>& box, int32_t height) {
    io.Record("Box", [&] {
        io.Long("x1", box.x1);
        io.Long("y1", box.y1);
        io.Long("x2", box.x2);
        io.Long("y2", box.y2);
    });
    // The swaps make x1 <= x2 and y1 <= y2 hold for a box that was read: a stored x1 of 40 and x2
    // of 8 come out as 8 and 40. z1 and z2 are not in the file, so a writer drops them and the
    // next read rebuilds them.
    if constexpr (Io::Reads) {
        if (box.x2 < box.x1) std::swap(box.x1, box.x2);
        if (box.y2 < box.y1) std::swap(box.y1, box.y2);
        box.z1 = 0;
        box.z2 = height;
    }
}

// Reads the file over a copy of the record it starts from, so that a failed
// read leaves the caller's record as it was.
template <typename Record, typename Describe>
Record ReadRecord(const Bytes& bytes, const QString& fileName, const char* kind, Record record, Describe describe,
                  int32_t* version = nullptr) {
    FileReader file(bytes, fileName);
    file.reader.Record(kind, [&] { describe(file.reader, record); });
    // Set only after the walk has succeeded, so a failed read leaves the caller's variable alone.
    if (version != nullptr) *version = file.Version();
    return record;
}

// The file is read to the end before anything is printed, so a failed read gives no partial text.
// The values shown are the loaded ones, for example a box with its corners already ordered.
template <typename Record, typename Describe>
QString PrintRecord(const Bytes& bytes, const QString& fileName, const char* kind, Describe describe) {
    int32_t version = 0;
    const Record record = ReadRecord(bytes, fileName, kind, Record{}, describe, &version);
    return PrintFile(version, [&](FieldPrinter& io) { describe(io, record); });
}

// A function template cannot be passed as an argument, so these small types carry the descriptions
// into ReadRecord and PrintRecord. Record deduces as const for the printer and as non-const for
// the reader, which lets one object serve both.
struct DescribeVehicle {
    template <FieldWalker Io, typename Record>
    void operator()(Io& io, Record& record) const { DescribeVehicleSet(io, record); }
};
struct DescribeObject {
    template <FieldWalker Io, typename Record>
    void operator()(Io& io, Record& record) const { DescribeEnvironmentObject(io, record); }
};
struct DescribeTurret {
    template <FieldWalker Io, typename Record>
    void operator()(Io& io, Record& record) const { DescribeTurretSet(io, record); }
};

}  // namespace

template <FieldWalker Io>
void DescribeVehicleSet(Io& io, Rec<Io, VehicleSet>& set) {
    DescribeIdentity(io, set);
    io.Picture("FirstGraphic", set.FirstGraphic);
    io.Picture("ColoredGraphic", set.ColoredGraphic);
    io.Picture("UncoloredGraphic", set.UncoloredGraphic);
    io.Picture("ExtensionGraphic", set.ExtensionGraphic);
    io.Text("Name", set.Name);
    io.Long("Width", set.Width);
    io.Long("Height", set.Height);
    io.Long("Setting1", set.Setting1);
    io.Long("Setting2", set.Setting2);
    // The record holds the motion settings 1 to 6; the file stores the third first.
    io.Record("Motion", [&] {
        io.Single("Acceleration", set.Motion.Acceleration);
        io.Single("ReverseSpeed", set.Motion.ReverseSpeed);
        io.Single("Speed", set.Motion.Speed);
        io.Single("TurnSpeed", set.Motion.TurnSpeed);
        io.Long("Exits", set.Motion.Exits);
        io.Long("VehicleType", set.Motion.VehicleType);
    });
    io.Long("ExtensionKind", set.ExtensionKind);
    io.Long("ExtensionX", set.ExtensionX);
    io.Long("ExtensionY", set.ExtensionY);
    // Any upper bound below 0 stands for no points.
    int32_t upperBound = UpperBoundOf(set.CollisionPoints);
    io.Long("CollisionPointUpperBound", upperBound);
    if constexpr (Io::Reads) {
        // The stored number is the last index: 3 means 4 points and -1 means none. Widening before
        // adding 1 keeps the largest int32 from overflowing, and the floor of 0 turns a value such
        // as -5 into an empty list.
        const int64_t count = std::max<int64_t>(int64_t(upperBound) + 1, 0);
        // The count comes straight from the file, so it has to pass this check before assign
        // allocates that many points.
        io.stream.RequireCount(count, PointBytes, "collision points");
        // Replaces the starting record's points instead of adding to them. It must run before
        // Repeat, which takes its size from this list.
        set.CollisionPoints.assign(size_t(count), ShapePoint{});
    }
    io.Repeat("CollisionPoints", "point", set.CollisionPoints.size(), [&](size_t i) {
        io.Long("x", set.CollisionPoints[i].x);
        io.Long("y", set.CollisionPoints[i].y);
    });
}

template <FieldWalker Io>
void DescribeEnvironmentObject(Io& io, Rec<Io, EnvironmentObject>& object) {
    DescribeIdentity(io, object);
    io.Picture("Graphic", object.Graphic);
    io.Text("Name", object.Name);
    io.Long("Width", object.Width);
    io.Long("Height", object.Height);
    io.Long("Setting1", object.Setting1);
    io.Long("Setting2", object.Setting2);
    // Height is passed by value, so it must be read before this call; otherwise z2 would come from
    // the starting record's height.
    DescribeLegacyBox(io, object.Box, object.Height);
}

template <FieldWalker Io>
void DescribeTurretSet(Io& io, Rec<Io, TurretSet>& set) {
    DescribeIdentity(io, set);
    io.Picture("FirstGraphic", set.FirstGraphic);
    io.Picture("SecondGraphic", set.SecondGraphic);
    io.Text("Name", set.Name);
    io.Long("Width", set.Width);
    io.Long("Height", set.Height);
    io.LongArray("Settings", set.Settings);
    // Also depends on Height being read first: a set 32 high gets a box from 0 to 32.
    DescribeLegacyBox(io, set.Box, set.Height);
}

// The template bodies live in this source file, so other files can link only against the walkers
// instantiated here. A new walker type needs its own line for each description.
template void DescribeVehicleSet<FieldWriter>(FieldWriter&, const VehicleSet&);
template void DescribeVehicleSet<FieldReader>(FieldReader&, VehicleSet&);
template void DescribeVehicleSet<FieldPrinter>(FieldPrinter&, const VehicleSet&);
template void DescribeEnvironmentObject<FieldWriter>(FieldWriter&, const EnvironmentObject&);
template void DescribeEnvironmentObject<FieldReader>(FieldReader&, EnvironmentObject&);
template void DescribeEnvironmentObject<FieldPrinter>(FieldPrinter&, const EnvironmentObject&);
template void DescribeTurretSet<FieldWriter>(FieldWriter&, const TurretSet&);
template void DescribeTurretSet<FieldReader>(FieldReader&, TurretSet&);
template void DescribeTurretSet<FieldPrinter>(FieldPrinter&, const TurretSet&);

// A field the walk does not set keeps the value it had in start.
VehicleSet ReadVehicleSetRecord(const Bytes& bytes, VehicleSet start, const QString& fileName) {
    return ReadRecord(bytes, fileName, "vehicle set", std::move(start), DescribeVehicle{});
}

EnvironmentObject ReadEnvironmentObjectRecord(const Bytes& bytes, EnvironmentObject start, const QString& fileName) {
    return ReadRecord(bytes, fileName, "environment object", std::move(start), DescribeObject{});
}

TurretSet ReadTurretSetRecord(const Bytes& bytes, TurretSet start, const QString& fileName) {
    return ReadRecord(bytes, fileName, "turret set", std::move(start), DescribeTurret{});
}

void ReadVehicleSet(const Bytes& bytes, int32_t position, const QString& fileName) {
    VehicleSet& element = Element(VehicleSets, position);
    // The element is copied in as the start, and the assignment runs only once the whole file has
    // been read.
    element = ReadVehicleSetRecord(bytes, element, fileName);
}

void ReadEnvironmentObject(const Bytes& bytes, int32_t position, const QString& fileName) {
    EnvironmentObject& element = Element(EnvironmentObjects, position);
    element = ReadEnvironmentObjectRecord(bytes, element, fileName);
}

void ReadTurretSet(const Bytes& bytes, int32_t position, const QString& fileName) {
    TurretSet& element = Element(TurretSets, position);
    element = ReadTurretSetRecord(bytes, element, fileName);
}

// The record type is spelled out because PrintRecord's arguments give nothing to deduce it from.
QString PrintVehicleSetFile(const Bytes& bytes, const QString& fileName) {
    return PrintRecord<VehicleSet>(bytes, fileName, "vehicle set", DescribeVehicle{});
}

QString PrintEnvironmentObjectFile(const Bytes& bytes, const QString& fileName) {
    return PrintRecord<EnvironmentObject>(bytes, fileName, "environment object", DescribeObject{});
}

QString PrintTurretSetFile(const Bytes& bytes, const QString& fileName) {
    return PrintRecord<TurretSet>(bytes, fileName, "turret set", DescribeTurret{});
}

}  // namespace tk
