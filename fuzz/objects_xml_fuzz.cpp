// objects.xml text from arbitrary bytes through the object model's loader,
// then every path it registered looked up again.

#include "editor/script/object_model_loader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<tk::CustomEvent> events = [] {
        std::vector<tk::CustomEvent> list(2);
        list[0].Name = "Heal";
        list[0].Parameters = {{"Amount", "NUMBER"}, {"Result", "GATES:2;2;25"}};
        list[1].Name = "Odd(*)";
        return list;
    }();
    tk::ObjectModelSources sources;
    sources.customEvents = &events;
    sources.quickEventOverrides = "SYSTEM.Wait,SYSTEM.Actor(*).Name";
    const tk::ObjectModelLoad load =
        tk::BuildObjectModelFromText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), sources);
    // Few and short, so that a file of many long patterns does not make each input slow.
    int32_t looked = 0;
    for (const tk::clsObjectModelNode& node : *load.model) {
        if (++looked > 8) break;
        if (node.Path.size() > 256) continue;
        (void)load.model->Exsist(node.Path);
        (void)load.model->Exsist(node.Path.mid(7) + "(1).x");
    }
    return 0;
}
