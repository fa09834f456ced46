// The Shop commands through the dispatcher and the executor: Shop.Show and
// Shop.Show2 store the texts, factors and wares, focus the shop interface
// (the Menu) and wait until Shop.Done is set; the values the shop
// interface's scripts read and write.

#include "objects/object_world.h"

#include "engine/base/error.h"
#include "engine/language/symbol_table.h"
#include "engine/model/actor.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/value_ops.h"
#include "engine/session/interface_runtime.h"
#include "engine/session/menu_state.h"
#include "engine/world/frame_update.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// Drives the shop commands in three ways: as whole scripts through RunShopScript, as single calls
// through Call, Command and CallErrorNumber, and as assignments through Assign. What they leave is
// read back by name or straight from ShopState and ShopDone, so a test can tell a wrong store from
// a wrong read. SetUp has to name the menu as the shop interface before a script runs, since Show
// raises without one. The Guard's AIState marks the statement after Show: 9 means that the script
// went on, 0 that it is still held or has ended.
Variant Text(const char* text) { return Variant(QString::fromUtf8(text)); }

// The text commands in the order of the eleven texts.
const char* const TextCommands[ShopTextCount] = {
    "Shop.Greeting",   "Shop.More",        "Shop.Buy",          "Shop.Sell",
    "Shop.Finish",     "Shop.BuyChoose",   "Shop.BuyQuantity",  "Shop.BuyComplete",
    "Shop.SellChoose", "Shop.SellQuantity", "Shop.SellComplete",
};

// Eleven distinct texts, as script arguments and as values.
QString TextValue(int32_t n) { return QStringLiteral("text %1").arg(n + 1); }
// Index n holds "text n+1", so the first is "text 1" and the last "text 11"; a text stored in the
// wrong place is seen at once.
std::vector<Variant> ElevenTexts() {
    std::vector<Variant> texts;
    for (int32_t n = 0; n < ShopTextCount; ++n) texts.emplace_back(TextValue(n));
    return texts;
}
// Gives "text 1", "text 2" and so on, each in its quotes, with no comma after the last, so the
// caller adds the comma before the next argument.
QString ElevenTextsInScript() {
    QStringList texts;
    for (int32_t n = 0; n < ShopTextCount; ++n) texts << QStringLiteral("\"%1\"").arg(TextValue(n));
    return texts.join(QStringLiteral(", "));
}

// Script arguments go by position, so rest has to follow first. Taking first by value leaves the
// caller's list as it was.
std::vector<Variant> Joined(std::vector<Variant> first, const std::vector<Variant>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Reads the list past the dispatcher, as a copy.
std::vector<QString> Wares() { return ShopState.Items; }

class ShopCommandsTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        menu = AddMenuInterface();
        // Kind holds the interface's index, and -1 stands for no shop interface.
        GameSettings.ShopInterface.Kind = menu;
    }

    // Runs a script that opens the shop with the eleven texts, buy factor
    // 1.5 and the given ware arguments, then marks the guard.
    Variant RunShopScript(const QString& wares) {
        // The wares bring their own leading comma, so an empty string ends the call at "1.5)"
        // instead of leaving an empty argument behind. The SET after the bar runs only once Show's
        // wait is over.
        const QString text = QStringLiteral("Shop.Show(%1, 1.5%2)|SET Char(\"Guard\").AIState = 9")
                                 .arg(ElevenTextsInScript(), wares.isEmpty() ? QString() : ", " + wares);
        // The temporary byte array lives until the full expression ends, so the pointer stays
        // valid for the whole call.
        return RunScript(text.toUtf8().constData());
    }

    int32_t menu = -1;
};

TEST_F(ShopCommandsTest, ShowStoresTheShopFocusesItAndWaitsUntilDone) {
    // These four values differ from what Show has to leave, so that its resets show: the sell
    // factor goes from 0.5 to 1, the other three back to 0.
    ShopState.SellFactor = 0.5f;
    ShopState.DisableSell = 1;
    Assign("Shop.Transaction", Text("yes"));
    Assign("Shop.Done", Text("yes"));

    // Odd case and outer spaces must not keep a ware from being found: "sWORD" is stored as
    // "Sword" and " potion " as "Potion".
    RunShopScript(QStringLiteral("\"sWORD\", \"Nothing\", \" potion \""));
    ASSERT_EQ(FirstErrorLine(), QString());
    // The one entry is the script held at its wait.
    ASSERT_EQ(CallBacks.size(), 1u);
    for (int32_t n = 0; n < ShopTextCount; ++n) EXPECT_EQ(Call(TextCommands[n]), Variant(TextValue(n))) << n;
    EXPECT_EQ(Call("Shop.BuyFactor"), Variant(1.5f));
    EXPECT_EQ(Call("Shop.SellFactor"), Variant(1.0f));
    EXPECT_EQ(Call("Shop.DisableSell"), Variant(uint8_t(0)));
    EXPECT_EQ(Call("Shop.Transaction"), Variant(uint8_t(0)));
    EXPECT_EQ(Call("Shop.Done"), Variant(uint8_t(0)));
    // The project's spelling; the unknown name is dropped.
    EXPECT_EQ(Call("Shop.Items"), Variant(std::vector<QString>{"Sword", "Potion"}));
    EXPECT_EQ(FocusedInterface, menu);

    // With Done still 0, frames may pass without the held script moving on.
    RunFrames(3, 16);
    EXPECT_EQ(CallBacks.size(), 1u);
    EXPECT_EQ(ActorAt(GuardActor).AIState, 0);
    // A transaction alone lets nothing go on.
    Assign("Shop.Transaction", Variant(int32_t(1)));
    RunFrames(1, 16);
    EXPECT_EQ(CallBacks.size(), 1u);

    // One frame after Done is set is enough: the entry leaves CallBacks and the rest of the script
    // runs in that same frame.
    Assign("Shop.Done", Text("yes"));
    RunFrames(1, 16);
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_TRUE(CallBacks.empty());
    EXPECT_EQ(ActorAt(GuardActor).AIState, 9);
}

TEST_F(ShopCommandsTest, TheWaresComeFromSingleValuesACollectionOrAnArray) {
    // The collection is stored under the interned symbol, so a script can name it as the bare word
    // Wares.
    Collections.push_back(Collection{InternSymbol(u"Wares"), {Text("arrow"), Text("SWORD"), Text("Potion")}});
    struct Row {
        const char* what;
        QString arguments;
        std::vector<QString> wares;
    };
    // "Dagger" and "bow" are not among the project's items and drop out, so "potion,bow,sword"
    // leaves Potion and Sword in the order given.
    const Row rows[] = {
        {"no ware arguments", QString(), {}},
        {"names and an unknown one", QStringLiteral("\"Dagger\", \"arrow\""), {"Arrow"}},
        {"a collection of three", QStringLiteral("Wares"), {"Arrow", "Sword", "Potion"}},
        {"an array", QStringLiteral("Text.Split(\"potion,bow,sword\", \",\")"), {"Potion", "Sword"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Show has to replace the list, not add to it; without this entry the row that expects no
        // wares would prove nothing.
        ShopState.Items = {QStringLiteral("left over")};
        RunShopScript(row.arguments);
        EXPECT_EQ(FirstErrorLine(), QString());
        EXPECT_EQ(Call("Shop.Items"), Variant(row.wares));
    }
}

// Show2 takes the sell factor and the disable-sell byte; a byte out of range
// raises after the texts and factors are stored, the wares untouched.
TEST_F(ShopCommandsTest, Show2TakesTheSellFactorAndADisableSellByte) {
    struct Row {
        const char* what;
        Variant disableSell;
        int32_t error;  // 0 none
        uint8_t stored;
    };
    // The byte is rounded before its range is checked, so 255.4 is stored as 255. The last three
    // rows raise, and the 7 set beforehand stays.
    const Row rows[] = {
        {"0", Variant(int32_t(0)), 0, 0},
        {"255", Variant(255.4), 0, 255},
        {"256", Variant(int32_t(256)), ErrorOverflow, 7},
        {"-1", Variant(int32_t(-1)), ErrorOverflow, 7},
        {"no number", Text("many"), ErrorTypeMismatch, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ShopState = ShopRecord{};
        ShopState.DisableSell = 7;
        ShopState.Items = {QStringLiteral("Old")};
        // Set so that the 0 expected below shows Done being cleared even on the rows that raise.
        ShopDone = 1;
        const std::vector<Variant> arguments =
            Joined(ElevenTexts(), {Variant(2.5), Variant(0.75), row.disableSell, Text("potion")});
        EXPECT_EQ(CallErrorNumber("Shop.Show2", arguments), row.error);
        EXPECT_EQ(ShopState.Texts[ShopSellComplete], TextValue(ShopSellComplete));
        EXPECT_EQ(ShopState.BuyFactor, 2.5f);
        EXPECT_EQ(ShopState.SellFactor, 0.75f);
        EXPECT_EQ(ShopState.DisableSell, row.stored);
        EXPECT_EQ(ShopDone, 0);
        // The wares are stored after the byte is converted, so a row that raises still has "Old".
        EXPECT_EQ(Wares(), row.error == 0 ? std::vector<QString>{"Potion"} : std::vector<QString>{"Old"});
    }
}

TEST_F(ShopCommandsTest, ShowAnswersAWaitForTheShopAlone) {
    const ScriptValue result = Command("Shop.Show", false, Variant(), Joined(ElevenTexts(), {Variant(1)}));
    EXPECT_EQ(result.ObjectType, ObjectType::Signal);
    // Of the nine values only the fifth names a condition to wait for. Comparing the whole list
    // makes an additional condition fail the test.
    const std::vector<Variant> none = {Variant(int32_t(SignalWait)), Variant(int32_t(WaitAll)), Variant(int32_t(0)),
                                       Variant(int32_t(-1)),         Variant(int32_t(WaitShopDone)),
                                       Variant(int32_t(-1)),         Variant(int32_t(-1)),
                                       Variant(int32_t(-1)),         Variant(int32_t(-1))};
    EXPECT_EQ(result.Value, Variant(none));
}

TEST_F(ShopCommandsTest, WithoutAShopInterfaceShowRaisesWithTheFieldsStoredAndDoesNotWait) {
    GameSettings.ShopInterface.Kind = -1;
    // Neither the start value nor Show's 1.0, so the check below proves that the factor was reset
    // before the error was raised.
    ShopState.SellFactor = 3.0f;
    RunShopScript(QStringLiteral("\"Arrow\""));
    EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: You need to have an Shop interface in order to use this."));
    // No entry and an untouched Guard together mean that the script ended at the error and was not
    // left waiting.
    EXPECT_TRUE(CallBacks.empty());
    EXPECT_EQ(ActorAt(GuardActor).AIState, 0);
    EXPECT_EQ(FocusedInterface, -1);
    EXPECT_EQ(ShopState.Texts[ShopGreeting], TextValue(ShopGreeting));
    EXPECT_EQ(ShopState.BuyFactor, 1.5f);
    EXPECT_EQ(ShopState.SellFactor, 1.0f);
    EXPECT_EQ(Wares(), std::vector<QString>{"Arrow"});
}

TEST_F(ShopCommandsTest, TheShopsValuesAreReadAndSetByName) {
    // Numbers are stored as text, "100" for the first command up to "110" for the last. As they
    // all differ, a command that writes another's text is caught.
    for (int32_t n = 0; n < ShopTextCount; ++n) {
        Assign(TextCommands[n], Variant(int32_t(100 + n)));
        EXPECT_EQ(ShopState.Texts[size_t(n)], QString::number(100 + n)) << TextCommands[n];
    }
    Assign("Shop.BuyFactor", Text("0.25"));
    EXPECT_EQ(Call("Shop.BuyFactor"), Variant(0.25f));
    Assign("Shop.SellFactor", Variant(int32_t(2)));
    EXPECT_EQ(Call("Shop.SellFactor"), Variant(2.0f));
    Assign("Shop.DisableSell", Text("on"));
    EXPECT_EQ(Call("Shop.DisableSell"), Variant(uint8_t(1)));
    // Set directly to 1, so that the "no" that follows has something to clear.
    ShopState.Transaction = 1;
    Assign("Shop.Transaction", Text("no"));
    EXPECT_EQ(Call("Shop.Transaction"), Variant(uint8_t(0)));
}

TEST_F(ShopCommandsTest, ItemsAreSetFromAnArrayAndRefuseAnythingElse) {
    // Assigning converts each element to text, so 3 becomes "3". Names are not looked up here:
    // "Bow" stays, though Show drops it.
    Assign("Shop.Items", Variant(std::vector<Variant>{Text("Bow"), Variant(int32_t(3))}));
    EXPECT_EQ(Wares(), (std::vector<QString>{"Bow", "3"}));
    Assign("Shop.Items", Variant(std::vector<QString>{"Lance"}));
    EXPECT_EQ(Call("Shop.Items"), Variant(std::vector<QString>{"Lance"}));

    // A single text is not taken as a list of one; it raises, and the list keeps its former
    // content.
    EXPECT_EQ(ErrorNumberOf([&] { Assign("Shop.Items", Text("Sword")); }), ErrorTypeMismatch);
    EXPECT_EQ(Wares(), std::vector<QString>{"Lance"});
    // An empty array is accepted and clears the list.
    Assign("Shop.Items", Variant(std::vector<Variant>{}));
    EXPECT_EQ(Call("Shop.Items"), Variant(std::vector<QString>{}));
}

}  // namespace
}  // namespace tk::testing
