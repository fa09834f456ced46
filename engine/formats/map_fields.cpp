#include "engine/formats/map_fields.h"

namespace tk {

namespace {

template <typename Io, typename Record>
void DescribePosition(Io& io, Record& record) {
    io.Single("X", record.X);
    io.Single("Y", record.Y);
    io.Single("Z", record.Z);
}

}  // namespace

template <typename Io>
void DescribeLight(Io& io, Rec<Io, Light>& light) {
    io.Text("Name", light.Name);
    io.Text("Title", light.Title);
    io.Byte("On", light.On);
    DescribePosition(io, light);
    io.Long("Radius", light.Radius);
    io.Single("StartAngle", light.StartAngle);
    io.Single("EndAngle", light.EndAngle);
    io.Single("Sharpness", light.Sharpness);
    io.Byte("Red", light.Red);
    io.Byte("Green", light.Green);
    io.Byte("Blue", light.Blue);
    io.Byte("Dark", light.Dark);
    io.ByteArray("Amplitudes", light.Amplitudes);
    io.Long("TimeSpan", light.TimeSpan);
}
TK_DESCRIBE_FOR_EVERY_WALKER(DescribeLight, Light);

}  // namespace tk
