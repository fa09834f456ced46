#pragma once

// The vehicle sets (<n>.qve), environment objects (<n>.qro) and turret or
// camera sets (<n>.qtu) of older projects: only read, when the editor opens
// such a project and converts them into sprite sets and tiles, so there is
// no writer. Every version up to FormatVersion has one layout but for the
// Owner, stored from 100494.

#include "engine/formats/fields.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

inline const QString VehicleSetExtension = QStringLiteral("qve");
inline const QString EnvironmentObjectExtension = QStringLiteral("qro");
inline const QString TurretSetExtension = QStringLiteral("qtu");

// The stored fields. Boxes read back ordered (x1 <= x2, y1 <= y2), with 0
// and the height as their fifth and sixth values.
template <FieldWalker Io>
void DescribeVehicleSet(Io& io, Rec<Io, VehicleSet>& set);
template <FieldWalker Io>
void DescribeEnvironmentObject(Io& io, Rec<Io, EnvironmentObject>& object);
template <FieldWalker Io>
void DescribeTurretSet(Io& io, Rec<Io, TurretSet>& set);

// Read a file as a value, over start (the Owner of a file before 100494
// keeps start's); they touch no global list and fail as the readers below.
VehicleSet ReadVehicleSetRecord(const Bytes& bytes, VehicleSet start = {}, const QString& fileName = {});
EnvironmentObject ReadEnvironmentObjectRecord(const Bytes& bytes, EnvironmentObject start = {},
                                              const QString& fileName = {});
TurretSet ReadTurretSetRecord(const Bytes& bytes, TurretSet start = {}, const QString& fileName = {});

// Read a file into VehicleSets, EnvironmentObjects or TurretSets(position),
// which must exist. A file newer than FormatVersion is refused with
// "Resource is too new for this version of Tessark."; any failure names the
// file, the record and the field, and leaves the element as it was.
void ReadVehicleSet(const Bytes& bytes, int32_t position, const QString& fileName = {});
void ReadEnvironmentObject(const Bytes& bytes, int32_t position, const QString& fileName = {});
void ReadTurretSet(const Bytes& bytes, int32_t position, const QString& fileName = {});

// The files as JSON; fail as the readers do.
QString PrintVehicleSetFile(const Bytes& bytes, const QString& fileName);
QString PrintEnvironmentObjectFile(const Bytes& bytes, const QString& fileName);
QString PrintTurretSetFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
