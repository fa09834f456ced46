/*
 * Turns an XML document into the catalogue. The text is read twice: the first pass refuses what is
 * malformed or out of bounds, the second walks the elements into a new model, parents before their
 * members. Then the custom events get their nodes, and the members of the typed actor objects are
 * repeated below Actor. A document that fails adds messages and contributes no nodes, but these
 * last two steps still run, so the caller gets a model either way. LoadObjectModel puts the result
 * into the global ObjectModel.
 */
#include "editor/script/object_model_loader.h"

#include "engine/base/error.h"
#include "engine/io/ini.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>

namespace tk {

namespace {

const QString XmlErrorTitle = QStringLiteral("XML Error");
const QString FileMissingTitle = QStringLiteral("File Missing");
// Begins with the parenthesis that closes the one CannotLoad and CannotRead open before the file
// name.
const QString FailureEnding = QStringLiteral(
    "). This will prevent usage of many scripting features. Make sure you installed Tessark completely without error.");
constexpr qsizetype SourceTextLimit = 200;

ObjectModelMessage CannotLoad(const QString& fileName) {
    return {FileMissingTitle, QStringLiteral("Cannot load object model (") + fileName + FailureEnding};
}

ObjectModelMessage CannotRead(const QString& fileName, const QString& where) {
    return {FileMissingTitle,
            QStringLiteral("Could not properly read object model (") + fileName + FailureEnding + "\r\n" + where};
}

// The text of one line of the file (counted from 1), cut to a readable length.
QString SourceText(const QByteArray& text, qint64 line) {
    qsizetype start = 0;
    for (qint64 i = 1; i < line && start >= 0; ++i) {
        start = text.indexOf('\n', start);
        if (start >= 0) ++start;
    }
    if (start < 0 || start > text.size()) return {};
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    // The cut counts bytes, as it comes before decoding.
    const qsizetype length = std::min(end - start, SourceTextLimit);
    return QString::fromUtf8(text.sliced(start, length)).trimmed();
}

ObjectModelMessage XmlError(const QString& fileName, qint64 line, qint64 column, const QString& reason,
                            const QString& source) {
    QString text = fileName + " : " + QString::number(line) + " : " + QString::number(column) + "\r\n" + reason;
    if (!source.isEmpty()) text += "\r\n" + source;
    return {XmlErrorTitle, text};
}

// Reads the whole document once without building anything: whether it is
// well formed and within the bounds. Empty when it is.
std::optional<ObjectModelMessage> CheckDocument(const QByteArray& text, const QString& fileName) {
    // Checking first keeps a malformed document away from the model, and the depth bound also
    // limits how deep ReadNode and ReadChild call each other.
    QXmlStreamReader xml(text);
    int depth = 0;
    QString refusal;
    // atEnd also turns true on a parse error. Either way the reader stops where it failed, which
    // gives the message its line and column.
    while (!xml.atEnd() && refusal.isEmpty()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > ObjectModelDepthLimit) {
                refusal = QStringLiteral("Elements are nested deeper than %1.").arg(ObjectModelDepthLimit);
            }
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attribute.value().size() > ObjectModelAttributeLimit) {
                    refusal = QStringLiteral("The attribute \"%1\" is longer than %2 characters.")
                                  .arg(attribute.qualifiedName().toString())
                                  .arg(ObjectModelAttributeLimit);
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (refusal.isEmpty() && !xml.hasError()) return std::nullopt;
    const QString reason = refusal.isEmpty() ? xml.errorString() : refusal;
    return XmlError(fileName, xml.lineNumber(), xml.columnNumber(), reason, SourceText(text, xml.lineNumber()));
}

QString Underscored(QString text) { return text.replace(u' ', u'_'); }

// The walk of a checked document: each element read where it stands, in
// document order, into the model.
class ObjectModelWalk {
public:
    ObjectModelWalk(const QByteArray& text, colObjectModel& model, const QSet<QString>& overrides,
                    const TranslateFunction& translate)
        : xml_(text), model_(model), overrides_(overrides), translate_(translate) {}

    void ReadRoot() {
        if (!xml_.readNextStartElement()) Refuse(QStringLiteral("The document has no root element."));
        ReadNode({});
        // The document was checked whole before; a failure now is the reader's own.
        if (xml_.hasError()) Refuse(xml_.errorString());
    }

private:
    // ReadDocument catches this error, puts the file name in front of the text and drops the
    // half-built model.
    [[noreturn]] void Refuse(const QString& reason) {
        throw Error(-1, QStringLiteral("%1 : %2 : %3")
                            .arg(QString::number(xml_.lineNumber()), QString::number(xml_.columnNumber()), reason));
    }

    // Tells an absent attribute from one written empty. The values belong to the start element the
    // reader stands on, so they must be fetched before it moves to a child.
    std::optional<QString> Attribute(const char* name) const {
        const QXmlStreamAttributes attributes = xml_.attributes();
        const QLatin1String key(name);
        if (!attributes.hasAttribute(key)) return std::nullopt;
        return attributes.value(key).toString();
    }

    QString Name() {
        const std::optional<QString> name = Attribute("name");
        // One unnamed node, command or argument ends the whole walk, not just its own element.
        if (!name) Refuse(QStringLiteral("The element \"%1\" has no name.").arg(xml_.name().toString()));
        return *name;
    }

    bool IsYes(const char* name) const {
        const std::optional<QString> value = Attribute(name);
        return value && value->compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    }

    // The display text of a key, else the text the file writes.
    QString Text(const QString& key, const QString& written) const {
        const QString translated = translate_(key, written);
        return translated.isEmpty() ? written : translated;
    }

    QString ValueType() const {
        // Blanks separate the parts of an argument list, so a type must not hold one: "Game
        // Object" with collection "yes" gives Game_Object:COLLECTION.
        QString type = Underscored(Attribute("type").value_or(QString()));
        if (Attribute("collection") == QStringLiteral("yes")) type += QLatin1String(":COLLECTION");
        return type;
    }

    void ReadNode(const QString& parentPath) {
        const QString name = Name();
        const QString path = parentPath.isEmpty() ? name : parentPath + u'.' + name;
        // An element that repeats a path changes no field of the node already there, but its
        // children are still read and can add members.
        if (!model_.ContainsKey(path)) {
            clsObjectModelNode& node = model_.Add(path, name, ObjectModelStyle::Object, {}, 0);
            node.SetAlias(Text("objects." + path + ".alias", Attribute("alias").value_or(QString())));
            if (const std::optional<QString> index = Attribute("index")) {
                node.ArgumentCount = 1;
                // Needs the alias set above. Alias "Game Actor" and index NUMBER give "Game_Actor
                // NUMBER"; without an alias text the id is the name.
                node.Arguments = Underscored(node.Alias()) + u' ' + *index;
            }
            if (const std::optional<QString> icon = Attribute("icon")) node.SetIcon(*icon);
        }
        while (xml_.readNextStartElement()) ReadChild(path);
    }

    void ReadChild(const QString& path) {
        if (const std::optional<QString> name = Attribute("name")) {
            if (clsObjectModelNode* node = model_.ItemByKey(path)) {
                // AddKeyed lists a path once, even when several elements carry the same name.
                node->Children.AddKeyed(path + u'.' + *name);
            }
        }
        const QString kind = xml_.name().toString().toLower();
        if (kind == QLatin1String("node")) {
            ReadNode(path);
        } else if (kind == QLatin1String("method")) {
            ReadMethod(path, ObjectModelStyle::Method);
        } else if (kind == QLatin1String("function")) {
            ReadMethod(path, ObjectModelStyle::Function);
        } else if (kind == QLatin1String("property")) {
            ReadProperty(path);
        } else {
            // Each branch must leave the reader at the end of this element, or the loop in
            // ReadNode would take its contents for further siblings.
            xml_.skipCurrentElement();
        }
    }

    // The attributes methods, functions and properties share.
    void ReadCommand(clsObjectModelNode& node) {
        if (const std::optional<QString> pnc = Attribute("pnc")) {
            node.PNC = pnc->toUpper();
            node.OriginalPNC = node.PNC;
            // An override turns A into B and any other letter into A, while OriginalPNC keeps the
            // letter of the file. Without a pnc attribute it has no effect. The path must match
            // with its letter case.
            if (overrides_.contains(node.Path)) node.PNC = node.PNC == ClassBasic ? ClassIntermediate : ClassBasic;
        }
        if (const std::optional<QString> icon = Attribute("icon")) node.SetIcon(*icon);
        if (const std::optional<QString> branch = Attribute("branch")) node.Branch = *branch;
        if (Attribute("warning")) node.Warning = IsYes("warning");
    }

    void ReadMethod(const QString& path, ObjectModelStyle style) {
        const QString name = Name();
        const QString memberPath = path + u'.' + name;
        // The first definition of a path stays. Add would raise an error for a second one, so the
        // element is skipped, arguments included.
        if (model_.ContainsKey(memberPath)) {
            xml_.skipCurrentElement();
            return;
        }
        clsObjectModelNode& node = model_.Add(memberPath, name, style, {}, 0);
        if (Attribute("type")) node.ReturnType = ValueType();
        if (Attribute("continuous")) node.ArgumentFlagContinious = IsYes("continuous");
        const QString alias = Text("objects." + memberPath + ".alias", Attribute("alias").value_or(QString()));
        node.SetAlias(alias);
        node.SetMAlias(alias);
        if (Attribute("container")) node.Container = IsYes("container");
        // Must come before the loop over the arguments, which moves the reader off this element
        // and its attributes.
        ReadCommand(node);
        QStringList arguments;
        while (xml_.readNextStartElement()) {
            if (xml_.name().compare(QLatin1String("arg"), Qt::CaseInsensitive) == 0) {
                arguments << ReadArgument(memberPath);
            }
            // Needed after an arg too: ReadArgument takes its attributes but leaves the reader at
            // its start.
            xml_.skipCurrentElement();
        }
        if (!arguments.isEmpty()) {
            // Line of type STRING and "Time Out" of type NUMBER give "Line STRING Time_Out NUMBER"
            // and a count of 2.
            node.Arguments = arguments.join(u' ');
            node.ArgumentCount = static_cast<int32_t>(arguments.size());
        }
    }

    // One name/type pair; the two states of a BOOL type take their labels
    // from the language file when it has both.
    QString ReadArgument(const QString& memberPath) {
        const QString name = Name();
        const QString key = "objects." + memberPath + u'.' + name;
        QString type = ValueType();
        const QString kind = type.section(u':', 0, 0);
        if (kind == QLatin1String("BOOL") || kind == QLatin1String("BOOR") || kind == QLatin1String("BOOLR")) {
            // The written text is empty here so that a missing label can come back empty, as it
            // does from TextAsWritten.
            const QString first = translate_(key + u'.' + kind + QLatin1String(".a"), {});
            const QString second = translate_(key + u'.' + kind + QLatin1String(".b"), {});
            // Both labels or neither: for BOOL:On;Off the translations "Yes" and "Not now" give
            // BOOL:Yes;Not_now, while one alone leaves the type as the file has it.
            if (!first.isEmpty() && !second.isEmpty()) {
                type = kind + u':' + Underscored(first) + u';' + Underscored(second);
            }
        }
        return Underscored(Text(key, name)) + u' ' + type;
    }

    void ReadProperty(const QString& path) {
        const QString name = Name();
        const QString memberPath = path + u'.' + name;
        if (model_.ContainsKey(memberPath)) {
            xml_.skipCurrentElement();
            return;
        }
        const QString prefix = "objects." + memberPath;
        const std::optional<QString> valias = Attribute("valias");
        // Names the value in the argument list. A valias that is present is used instead of the
        // alias, even when empty; the name then steps in below.
        QString label = valias ? Text(prefix + ".valias", *valias)
                               : Text(prefix + ".alias", Attribute("alias").value_or(QString()));
        // An unnamed value would break the pairs of the argument list.
        if (label.isEmpty()) label = name;
        QString arguments = Underscored(label) + u' ' + Attribute("type").value_or(QString());
        if (Attribute("collection") == QStringLiteral("yes")) arguments += QLatin1String(":COLLECTION");
        arguments += QLatin1String(" Operation OPERATOR Duration LERP");
        // The 3 counts the pairs for value, operation and duration: Health of type NUMBER gives
        // "Health NUMBER Operation OPERATOR Duration LERP".
        clsObjectModelNode& node = model_.Add(memberPath, name, ObjectModelStyle::Property, arguments, 3);
        if (Attribute("type")) node.ReturnType = ValueType();
        node.SetAlias(Text(prefix + ".alias", Attribute("alias").value_or(QString())));
        node.SetMAlias(Text(prefix + ".malias", Attribute("malias").value_or(QString())));
        ReadCommand(node);
        // Comes after SetAlias, since the index pair is named by Alias. It goes in front: alias
        // Ammo, index SLOT and type NUMBER give "Ammo SLOT Ammo NUMBER Operation OPERATOR Duration
        // LERP" and a count of 4.
        if (const std::optional<QString> index = Attribute("index")) {
            node.ArgumentCount += 1;
            node.Arguments = Underscored(node.Alias()) + u' ' + *index + u' ' + node.Arguments;
        }
        xml_.skipCurrentElement();
    }

    QXmlStreamReader xml_;
    colObjectModel& model_;
    const QSet<QString>& overrides_;
    const TranslateFunction& translate_;
};

void AddCustomEvents(colObjectModel& model, const std::vector<CustomEvent>& events) {
    for (size_t i = 0; i < events.size(); ++i) {
        const CustomEvent& event = events[i];
        const QString key = CustomEventPrefix + event.Name;
        // Events whose names differ in letter case alone share a key: the first gets the node, and
        // a later one is passed over before Add can raise an error.
        if (model.Exsist(key) || model.ContainsKey(key)) continue;
        // The parent can be absent, as after a failed document; the event still gets its node.
        if (clsObjectModelNode* custom = model.ItemByKey(QStringLiteral("SYSTEM.Custom"))) custom->Children.AddKeyed(key);
        clsObjectModelNode& node = model.Add(key, event.Name, ObjectModelStyle::Function, {}, 0);
        node.ReturnType = QStringLiteral("VARIANT");
        // The position in the events list, not among the nodes added, so a skipped event shifts
        // nothing.
        node.Custom = static_cast<int32_t>(i);
        node.SetMAlias(event.DisplayName);
        node.SetAlias(event.DisplayName);
        node.PNC = ClassBasic;
        node.OriginalPNC = ClassBasic;
        QStringList parameters;
        for (const CustomEventParameter& parameter : event.Parameters) parameters << parameter.Name + u' ' + parameter.Type;
        if (!parameters.isEmpty()) {
            node.Arguments = parameters.join(u' ');
            node.ArgumentCount = static_cast<int32_t>(parameters.size());
        }
    }
}

// The members of the four typed actor objects are offered again below Actor.
void AddActorAliases(colObjectModel& model) {
    static const QString prefixes[] = {QStringLiteral("SYSTEM.Char(*)."), QStringLiteral("SYSTEM.Vehicle(*)."),
                                       QStringLiteral("SYSTEM.Turret(*)."), QStringLiteral("SYSTEM.Object(*).")};
    // count grows as aliases are added, but the loop ends because their paths begin with none of
    // the prefixes. The node reference stays valid meanwhile, as the model owns its nodes through
    // pointers.
    for (int32_t position = 1; position <= model.count(); ++position) {
        const clsObjectModelNode& node = *model.Item(position);
        for (const QString& prefix : prefixes) {
            if (node.Path.startsWith(prefix)) {
                // SYSTEM.Char(*).Say becomes SYSTEM.Actor(*).Say. A path already there is left
                // alone, so a member of Actor itself wins, then the typed object whose member was
                // added first. The empty class letter keeps the copied one, overrides included.
                model.AddAlias("SYSTEM.Actor(*)." + node.Path.mid(prefix.size()), node, {});
                break;
            }
        }
    }
}

void ReadDocument(const QByteArray& text, const ObjectModelSources& sources, ObjectModelLoad& load) {
    if (text.size() > ObjectModelFileLimit) {
        // Where the file passes the bound.
        const QByteArrayView head = QByteArrayView(text).first(ObjectModelFileLimit);
        const qsizetype line = head.count('\n') + 1;
        const qsizetype column = head.size() - (QByteArrayView(head).lastIndexOf('\n') + 1) + 1;
        load.messages.push_back(
            XmlError(sources.fileName, line, column,
                     QStringLiteral("The file is larger than %1 bytes.").arg(ObjectModelFileLimit), {}));
        load.messages.push_back(CannotLoad(sources.fileName));
        return;
    }
    if (std::optional<ObjectModelMessage> refusal = CheckDocument(text, sources.fileName)) {
        load.messages.push_back(*refusal);
        load.messages.push_back(CannotLoad(sources.fileName));
        return;
    }
    const QStringList parts = sources.quickEventOverrides.split(u',');
    // Entries are taken as split, blanks included, so each must equal a node's path exactly to
    // take effect.
    const QSet<QString> overrides(parts.begin(), parts.end());
    try {
        ObjectModelWalk(text, *load.model, overrides, sources.translate).ReadRoot();
    } catch (const Error& error) {
        // Nodes read before the failure are discarded, so no part of a refused document stays in
        // the catalogue.
        load.model = std::make_unique<colObjectModel>();
        load.messages.push_back(CannotRead(sources.fileName, sources.fileName + " : " + error.text));
    }
}

ObjectModelLoad Finish(ObjectModelLoad load, const ObjectModelSources& sources) {
    // The Custom field of the nodes indexes the list chosen here: the one in the sources, else the
    // global one.
    AddCustomEvents(*load.model, sources.customEvents ? *sources.customEvents : CustomEvents);
    AddActorAliases(*load.model);
    return load;
}

}  // namespace

// Gives an empty text for the label queries of ReadArgument, which leaves the labels of the file
// in place.
QString TextAsWritten(const QString&, const QString& written) { return written; }

QString ReadQuickEventOverrides(const QString& settingsFile) {
    return ReadIniString(settingsFile, QStringLiteral("Editor"), QStringLiteral("Quick Event Overrides"), {});
}

ObjectModelLoad BuildObjectModelFromText(const QByteArray& text, const ObjectModelSources& sources) {
    ObjectModelLoad load{std::make_unique<colObjectModel>(), {}};
    ReadDocument(text, sources, load);
    return Finish(std::move(load), sources);
}

ObjectModelLoad BuildObjectModel(const ObjectModelSources& sources) {
    QFile file(QDir(sources.folder).filePath(sources.fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        ObjectModelLoad load{std::make_unique<colObjectModel>(), {}};
        // Line and column are 0 because no text was read.
        load.messages.push_back(XmlError(sources.fileName, 0, 0, file.errorString(), {}));
        load.messages.push_back(CannotLoad(sources.fileName));
        return Finish(std::move(load), sources);
    }
    // One byte past the limit is enough to refuse a larger file.
    return BuildObjectModelFromText(file.read(ObjectModelFileLimit + 1), sources);
}

std::vector<ObjectModelMessage> LoadObjectModel(const ObjectModelSources& sources) {
    ObjectModelLoad load = BuildObjectModel(sources);
    // Happens after a failed load too. The former model is destroyed here, so pointers and
    // references to its nodes must not be kept across this call.
    ObjectModel = std::move(load.model);
    return std::move(load.messages);
}

}  // namespace tk
