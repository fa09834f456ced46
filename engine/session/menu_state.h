#pragma once

// What the message-box system's menu state holds for scripts besides the
// open menu (MenuState) and the shop's and inn's done flags, which waiting
// scripts test (world/frame_update.h): the shop's and the inn's texts and
// values, which the shop and inn interfaces' own scripts read and write, and
// the message-box settings, values scripts keep with no effect of their own.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// The shop's eleven texts, in the order Shop.Show takes them.
enum ShopText : int32_t {
    ShopGreeting,
    ShopMore,
    ShopBuy,
    ShopSell,
    ShopFinish,
    ShopBuyChoose,
    ShopBuyQuantity,
    ShopBuyComplete,
    ShopSellChoose,
    ShopSellQuantity,
    ShopSellComplete,
    ShopTextCount
};

struct ShopRecord {
    uint8_t Transaction = 0;
    std::array<QString, ShopTextCount> Texts;
    float BuyFactor = 0.0f;
    float SellFactor = 0.0f;
    uint8_t DisableSell = 0;
    std::vector<QString> Items;  // the item names for sale, as the project spells them
};

struct InnRecord {
    uint8_t Transaction = 0;
    QString Greeting, Yes, No, Night, Poor, Music;
    int64_t Price = 0;  // currency, x 10,000
};

struct MessageBoxSettings {
    QString Message;
    QString Face;
    uint8_t RightAlignedFace = 0;
    float HorizontalPosition = 0.0f;
    float VerticalPosition = 0.0f;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t HideBorder = 0;
    uint8_t HideBackground = 0;
    int32_t AutoClose = 0;
    uint8_t AllowInput = 0;
    int32_t Columns = 0;
    std::vector<QString> Choices;
};

extern ShopRecord ShopState;
extern InnRecord InnState;
extern MessageBoxSettings ScriptMessageBoxSettings;

}  // namespace tk
