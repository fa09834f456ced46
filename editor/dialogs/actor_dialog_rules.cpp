/*
 * Answers the actor dialog's questions about one actor record: what it inherits, whether its
 * template locks it, which controls to hide, and what to warn about. The template lookup is shared
 * by the inherited view, the lock and the caption, so an index outside the template list counts as
 * no template in all three. The lock's answer is meant to be passed on as the flag that widens the
 * hidden controls. Only the position text changes the actor it is given; the other functions
 * return new values.
 */
#include "editor/dialogs/actor_dialog_rules.h"

#include "editor/dialogs/position_text.h"
#include "engine/load/actor_linking.h"
#include "engine/model/resources.h"

#include <cmath>
#include <numbers>

namespace tk {

namespace {

constexpr int32_t VehicleFly = 4;
constexpr int32_t GenericAi = 1;

// Null for a negative index or one past the list, so callers must test the result before reading
// the template.
const ActorTemplate* TemplateOf(const Actor& actor) {
    const int32_t index = actor.TemplateIndex;
    if (index < 0 || size_t(index) >= ActorTemplates.size()) return nullptr;
    return &ActorTemplates[size_t(index)];
}

}  // namespace

Actor ActorTemplateView(const Actor& edited, const ActorDialogUse& use) {
    Actor view = ActorDefaults;
    // A template the project no longer holds is read as none.
    if (TemplateOf(edited) == nullptr) {
        view.Triggers.clear();
        // The default actor may carry no statistics, so the list is tested before its first entry
        // is touched.
        if (!view.StatisticValues.empty()) view.StatisticValues[0].Maximum = 0;
        return view;
    }
    ActorFromTemplate(view, edited.TemplateIndex, true);
    if (!use.TemplateMode()) view.Triggers.clear();
    return view;
}

bool ActorLockedByTemplate(const Actor& edited, const ActorDialogUse& use) {
    const ActorTemplate* owner = TemplateOf(edited);
    return !use.TemplateMode() && owner != nullptr && owner->Changeable == 0;
}

QStringList ActorHiddenControls(const ActorDialogUse& use, bool locked) {
    const QStringList title = {QStringLiteral("labelTitle"), QStringLiteral("txtboxTitle")};
    const QStringList name = {QStringLiteral("labelName"), QStringLiteral("txtboxName")};
    const QStringList place = {QStringLiteral("labelPos"), QStringLiteral("txtboxPos"),
                               QStringLiteral("labelDirection"), QStringLiteral("angleDirection")};
    QStringList hidden;
    // One branch at most applies, and the order decides when several flags are set: a party member
    // comes before a changeable base, and that before a template record.
    if (use.partyMember)
        hidden << title << place << QStringLiteral("frameStatistics") << QStringLiteral("frameEquipment")
               << QStringLiteral("frameTileBased") << QStringLiteral("frameTurret") << QStringLiteral("frameRewards");
    else if (use.changeableBase)
        hidden << title << name << place << QStringLiteral("frameGeneral") << QStringLiteral("frameAction")
               << QStringLiteral("frameTileBased") << QStringLiteral("frameTurret");
    else if (use.templateRecord)
        hidden << name << place;
    // The lock adds to what the use already hides. A locked party member thus gets the title
    // controls and frameStatistics twice, which the removal of duplicates below puts right.
    if (locked) {
        hidden << title;
        for (const char* frame : {"frameSprite", "frameGeneral", "frameAttachedEffect", "frameStatistics",
                                  "frameEquipment", "frameTriggers", "frameVariables", "frameRewards", "frameAction",
                                  "frameTurret", "frameDriving", "frameTileBased", "frameBehaviourGeneral"})
            hidden << QString::fromLatin1(frame);
    }
    hidden.removeDuplicates();
    return hidden;
}

void ApplyActorPositionText(Actor& actor, const QString& text, const MapExtentRecord& extent) {
    const std::vector<double> parts = PositionTextParts(text);
    if (parts.size() > 0) actor.X = SnappedCoordinate(parts[0], 16, 0, extent.width);
    if (parts.size() > 1) actor.Y = SnappedCoordinate(parts[1], 16, 0, extent.height);
    if (parts.size() > 2) actor.Z = SnappedCoordinate(parts[2], 16, 0, extent.depth);
}

int32_t PreviewDragAngle(double x, double y, double w, int32_t shift) {
    // Half the width serves as the centre in both directions, so y is measured against it too.
    const double centre = w / 2;
    double angle = 0;
    // A drag straight above or below the centre would divide by zero in the slope. The exact
    // centre is not above it and so gives 90.
    if (x == centre) {
        angle = y < centre ? 270 : 90;
    } else {
        // The arctangent covers only -90 to 90 degrees, so the left half is turned by 180 and the
        // upper right, still negative, by 360. With w = 100, a drag at (100, 0) gives -45 and then
        // 315; one at (0, 0) gives 45 and then 225.
        angle = std::atan((centre - y) / (centre - x)) * 180 / std::numbers::pi;
        if (x < centre) angle += 180;
        if (angle < 0) angle += 360;
    }
    angle = std::nearbyint(angle);
    // With a key held, 52 degrees becomes 52 / 15 = 3.47, rounded to 3, and so 45.
    if (shift & 7) angle = std::nearbyint(angle / 15) * 15;
    return int32_t(angle);
}

QString ActorCaption(const Actor& edited) {
    const ActorTemplate* owner = TemplateOf(edited);
    if (owner == nullptr) return QStringLiteral("Actor");
    return QStringLiteral("Actor: ") + owner->Name;
}

std::vector<QString> ActorOkWarnings(const Actor& actor, bool drivingShown, bool turretShown) {
    std::vector<QString> warnings;
    // The shown flags keep the user from being asked about settings whose controls are not on
    // view.
    if (drivingShown && (actor.VehicleType & VehicleFly) != 0 && actor.RiseSpeed == 0)
        warnings.push_back(QStringLiteral("The actor is set to fly, but the rising speed is 0."));
    // The three turret tests are independent, so one actor can raise them all, in this order.
    if (turretShown && actor.AutomaticControl != 0) {
        if (actor.TurnSpeed == 0)
            warnings.push_back(QStringLiteral("The actor is set to act as a turret/camera, but the turning speed is 0."));
        if (actor.TurningRange == 0)
            warnings.push_back(QStringLiteral("The actor is set to act as a turret/camera, but the turning range is 0."));
        if ((actor.AIFlags & GenericAi) != 0)
            warnings.push_back(QStringLiteral("The actor is set to act as a turret/camera, but also has AI enabled."));
    }
    return warnings;
}

}  // namespace tk
