#pragma once

// A cube as a DirectX .x text file: centred on the origin, half as wide as
// the size given, one material of the colour (also its emissive colour, so
// that it shows in that colour whatever the lights).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace tk::test {

inline QByteArray CubeXModel(float half = 16.0f, float red = 1.0f, float green = 0.0f, float blue = 0.0f) {
    const QString h = QString::number(double(half));
    const QString m = QStringLiteral("-") + h;
    const QString colour = QStringLiteral("%1;%2;%3").arg(double(red)).arg(double(green)).arg(double(blue));
    QString text = QStringLiteral("xof 0302txt 0064\n");
    text += QStringLiteral("Material Paint { %1;1;; 1; 0;0;0;; %1;; }\n").arg(colour);
    text += QStringLiteral("Mesh Cube {\n 8;\n");
    const QString corners[8] = {m + ";" + m + ";" + m, h + ";" + m + ";" + m, h + ";" + h + ";" + m,
                                m + ";" + h + ";" + m, m + ";" + m + ";" + h, h + ";" + m + ";" + h,
                                h + ";" + h + ";" + h, m + ";" + h + ";" + h};
    for (int i = 0; i < 8; ++i) text += QStringLiteral("  %1;%2\n").arg(corners[i]).arg(i == 7 ? ";" : ",");
    // Six quads, each wound both ways so that no culling hides a side.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    text += QStringLiteral(" 12;\n");
    for (int f = 0; f < 6; ++f) {
        const int* q = faces[f];
        text += QStringLiteral("  4;%1,%2,%3,%4;,\n").arg(q[0]).arg(q[1]).arg(q[2]).arg(q[3]);
        text += QStringLiteral("  4;%1,%2,%3,%4;%5\n").arg(q[3]).arg(q[2]).arg(q[1]).arg(q[0]).arg(f == 5 ? ";" : ",");
    }
    text += QStringLiteral(" MeshMaterialList { 1; 12; 0,0,0,0,0,0,0,0,0,0,0,0;; { Paint } }\n}\n");
    return text.toLatin1();
}

inline std::vector<uint8_t> CubeXModelBytes(float half = 16.0f, float red = 1.0f, float green = 0.0f,
                                            float blue = 0.0f) {
    const QByteArray bytes = CubeXModel(half, red, green, blue);
    return {bytes.begin(), bytes.end()};
}

}  // namespace tk::test
