/*
 * Reads, writes and prints door sets through one field walk, DescribeDoorSet, whose call order is
 * the file's order. Reads fill a copy, which ReadDoorSet assigns to the list element once it is
 * complete. Saving needs no preparation step: the bytes are built straight from the element.
 */
#include "engine/formats/door_set_file.h"

#include "engine/formats/resource_set_file.h"
#include "engine/io/project_files.h"

namespace tk {

using namespace resource_set;

namespace {

// Also the stride of TileCells in memory, where the cells lie row by row.
constexpr int32_t DoorColumns = 8;
constexpr int32_t DoorRows = 4;

// Reads the file over a copy of the record it starts from, so that a failed
// read leaves the caller's record as it was.
DoorSet ReadDoorSetFile(const Bytes& bytes, const QString& fileName, DoorSet set, int32_t* version = nullptr) {
    FileReader file(bytes, fileName);
    file.reader.Record("door set", [&] { DescribeDoorSet(file.reader, set); });
    if (version != nullptr) *version = file.Version();
    return set;
}

}  // namespace

template <FieldWalker Io>
void DescribeDoorSet(Io& io, Rec<Io, DoorSet>& set) {
    DescribeIdentity(io, set);
    io.Picture("Pictures[0]", set.Pictures[0]);
    io.Picture("Pictures[1]", set.Pictures[1]);
    io.Picture("Pictures[2]", set.Pictures[2]);
    io.Text("Name", set.Name);
    // Cell (column, row) is TileCells[column + 8 row]; the file goes column by column.
    io.Repeat("TileCells", "column", DoorColumns, [&](size_t column) {
        io.Repeat("Rows", "row", DoorRows, [&](size_t row) {
            // Column 2, row 3 is TileCells[26]. The fifth cell in the file is column 1, row 0,
            // which is TileCells[1], so file order and memory order differ.
            io.ByteArray("Cell", set.TileCells[column + DoorColumns * row]);
        });
    });
}

// The walk is defined in this source file, so each walker used elsewhere must be instantiated
// here.
template void DescribeDoorSet<FieldWriter>(FieldWriter&, const DoorSet&);
template void DescribeDoorSet<FieldReader>(FieldReader&, DoorSet&);
template void DescribeDoorSet<FieldPrinter>(FieldPrinter&, const DoorSet&);

Bytes BuildDoorSetFile(const DoorSet& set) {
    return BuildFile(4096, [&](FieldWriter& io) { DescribeDoorSet(io, set); });
}

void WriteDoorSetFile(const QString& path, int32_t index) {
    SaveFileAtomic(path, BuildDoorSetFile(Element(DoorSets, index)));
}

DoorSet ReadDoorSetRecord(const Bytes& bytes, DoorSet start, const QString& fileName) {
    return ReadDoorSetFile(bytes, fileName, std::move(start));
}

void ReadDoorSet(const Bytes& bytes, int32_t position, const QString& fileName) {
    DoorSet& element = Element(DoorSets, position);
    element = ReadDoorSetRecord(bytes, element, fileName);
}

QString PrintDoorSetFile(const Bytes& bytes, const QString& fileName) {
    int32_t version = 0;
    const DoorSet set = ReadDoorSetFile(bytes, fileName, DoorSet{}, &version);
    // Uses the version found in the file, so that the walk prints the fields that version stores.
    return PrintFile(version, [&](FieldPrinter& io) { DescribeDoorSet(io, set); });
}

}  // namespace tk
