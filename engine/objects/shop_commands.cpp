// The Shop commands: Shop.Show and Shop.Show2 store the shop's texts,
// factors and wares, give the game's shop interface the focus and wait until
// its scripts set Shop.Done; the other commands are the values those scripts
// read and write. Buying, selling and money are the interface's own business.

#include "engine/objects/session_commands.h"

#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/global_commands.h"
#include "engine/script/script_library.h"
#include "engine/script/support_procedures.h"
#include "engine/script/value_ops.h"
#include "engine/session/interface_runtime.h"
#include "engine/session/menu_state.h"
#include "engine/world/frame_update.h"

#include <utility>
#include <vector>

namespace tk {

namespace {

// The item names of the values that name an item, as the project spells
// them; a value naming none is left out.
std::vector<QString> WaresOf(const Variant& values) {
    std::vector<QString> wares;
    for (const Variant& value : ArrayElements(values)) {
        const int32_t item = ValueToLong(ResolveItemId(ValueText(value), false, true).Value);
        if (item >= 0 && item <= UpperBoundOf(Items)) wares.push_back(Items[size_t(item)].Name);
    }
    return wares;
}

// What both openings share once the factors are stored: the wares from the
// argument firstWare on, the focus and the wait.
void OpenShop(CommandCall& call, int32_t firstWare) {
    ShopState.Items = WaresOf(PackArguments(call.Arguments, call.LastArgument, firstWare - 1));
    const int32_t shop = GameSettings.ShopInterface.Kind;
    if (shop < 0) Fail(QStringLiteral("You need to have an Shop interface in order to use this."));
    FocusInterface(shop);
    call.Wait({.Flags = WaitShopDone});
}

void StoreTextsAndBuyFactor(CommandCall& call) {
    ShopDone = 0;
    ShopState.Transaction = 0;
    for (int32_t text = 0; text < ShopTextCount; ++text) ShopState.Texts[size_t(text)] = call.TextArgument(text + 1);
    ShopState.BuyFactor = call.SingleArgument(ShopTextCount + 1);
}

void ShopShow(CommandCall& call) {
    StoreTextsAndBuyFactor(call);
    ShopState.SellFactor = 1.0f;
    ShopState.DisableSell = 0;
    OpenShop(call, ShopTextCount + 2);
}

void ShopShow2(CommandCall& call) {
    StoreTextsAndBuyFactor(call);
    ShopState.SellFactor = call.SingleArgument(ShopTextCount + 2);
    ShopState.DisableSell = ValueToByte(call.Argument(ShopTextCount + 3).Value);
    OpenShop(call, ShopTextCount + 4);
}

void ShopTransaction(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(ShopState.Transaction); }
void ShopDoneCommand(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(ShopDone); }
void ShopBuyFactor(CommandCall& call) { call.Binding = FieldBinding::Of(ShopState.BuyFactor); }
void ShopSellFactor(CommandCall& call) { call.Binding = FieldBinding::Of(ShopState.SellFactor); }
void ShopDisableSell(CommandCall& call) { call.Binding = FieldBinding::OfBoolean(ShopState.DisableSell); }

template <ShopText Text>
void ShopTextCommand(CommandCall& call) {
    call.Binding = FieldBinding::Of(ShopState.Texts[size_t(Text)]);
}

void ShopItems(CommandCall& call) {
    if (!call.IsSet) {
        call.Value = Variant(ShopState.Items);
        return;
    }
    if (!call.NewValue.isArray()) RaiseRuntimeError(ErrorTypeMismatch);
    // Converted whole before the list changes, so that a refused element
    // leaves the wares as they were.
    std::vector<QString> wares;
    for (const Variant& element : ArrayElements(call.NewValue)) wares.push_back(ValueText(element));
    ShopState.Items = std::move(wares);
}

}  // namespace

void RegisterShopCommands() {
    static const std::pair<const char*, CommandHandler> commands[] = {
        {"Shop.Show", &ShopShow},
        {"Shop.Show2", &ShopShow2},
        {"Shop.Transaction", &ShopTransaction},
        {"Shop.Done", &ShopDoneCommand},
        {"Shop.Greeting", &ShopTextCommand<ShopGreeting>},
        {"Shop.More", &ShopTextCommand<ShopMore>},
        {"Shop.Buy", &ShopTextCommand<ShopBuy>},
        {"Shop.Sell", &ShopTextCommand<ShopSell>},
        {"Shop.Finish", &ShopTextCommand<ShopFinish>},
        {"Shop.BuyChoose", &ShopTextCommand<ShopBuyChoose>},
        {"Shop.BuyQuantity", &ShopTextCommand<ShopBuyQuantity>},
        {"Shop.BuyComplete", &ShopTextCommand<ShopBuyComplete>},
        {"Shop.SellChoose", &ShopTextCommand<ShopSellChoose>},
        {"Shop.SellQuantity", &ShopTextCommand<ShopSellQuantity>},
        {"Shop.SellComplete", &ShopTextCommand<ShopSellComplete>},
        {"Shop.BuyFactor", &ShopBuyFactor},
        {"Shop.SellFactor", &ShopSellFactor},
        {"Shop.DisableSell", &ShopDisableSell},
        {"Shop.Items", &ShopItems},
    };
    for (const auto& [name, handler] : commands) RegisterGlobalCommand(name, handler);
}

}  // namespace tk
