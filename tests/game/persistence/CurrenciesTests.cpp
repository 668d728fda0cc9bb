// The wallet: the short number format, wallet operations and their events, and the saved amount.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/CurrenciesHelper.h"
#include "game/persistence/SaveController.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Kelvarin {
namespace {

using LevelSystem::CurrencyType;

TEST(CurrenciesHelper, FormatsAmountsShort) {
    // Amounts below 1000 and negative ones are written in full, so -5000 gets no K. Larger ones
    // are divided by the unit and keep up to two decimals without trailing zeros: 1230 is 1.23K
    // and 1500 is 1.5K. 999'999 stays at 999K and is not carried up to 1000K or 1M.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "0"},           {999, "999"},         {-5000, "-5000"},     {1000, "1K"},          {1050, "1.05K"},
        {1230, "1.23K"},    {1500, "1.5K"},       {10'000, "10K"},      {12'000, "12K"},       {12'500, "12.5K"},
        {100'000, "100K"},  {999'999, "999K"},    {1'000'000, "1M"},    {2'500'000, "2.5M"},
        {1'005'000, "1M"},  // 1.005f lies just below the half
        {1125, "1.13K"},    // an exact half rounds away from zero
        {1'234'567'890, "1.23B"},                 {2'147'483'647, "2.15B"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(CurrenciesHelper::Format(value), text) << value;
}

class Wallet : public ::testing::Test {
protected:
    // The controllers keep static state, so both are cleared first. The data folder must be set
    // before Initialise, or the save would not be looked up in the temporary folder.
    void SetUp() override {
        SaveController::Reset();
        CurrenciesController::Reset();
        SaveController::UseDataFolder(folder.path);
        SaveController::Initialise(false, false, 0.0f);
        // The type is left at its default, which is Coin, the type the tests ask for.
        Currency coin;
        coin.model = "Pickup_Coin";
        database.currencies.push_back(std::move(coin));
    }
    // Runs before the fixture's members are destroyed, so the controller lets go of the database
    // entries while they still exist.
    void TearDown() override {
        CurrenciesController::Reset();
        SaveController::Reset();
    }

    PersistenceTest::TempDataFolder folder;
    Engine::Runtime runtime;
    CurrenciesDatabase database;
};

TEST_F(Wallet, ChangesReportTheirDifferenceAndNoteASave) {
    CurrenciesController::Initialise(database);
    std::vector<int> differences;
    std::vector<int> global;
    CurrenciesController::GetCurrency(CurrencyType::Coin)->OnCurrencyChanged.Add(
        [&](Currency&, int difference) { differences.push_back(difference); });
    const auto id = CurrenciesController::SubscribeGlobalCallback([&](Currency&, int difference) { global.push_back(difference); });

    Engine::LogCapture log;
    CurrenciesController::Add(CurrencyType::Coin, 50);
    EXPECT_TRUE(SaveController::IsSaveRequired());
    CurrenciesController::Substract(CurrencyType::Coin, 20);
    CurrenciesController::Set(CurrencyType::Coin, 500);  // a Set reports 0 although the amount changed
    EXPECT_TRUE(log.Contains("Set amount:500"));
    // The amount goes 50, then 30, then 500. The last step is a change of 470 but is reported as
    // 0, so a listener cannot add up differences to follow the balance.
    EXPECT_EQ(differences, (std::vector<int>{50, -20, 0}));
    EXPECT_EQ(global, differences);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), 500);
    EXPECT_EQ(CurrenciesController::GetCurrency(CurrencyType::Coin)->AmountFormatted(), "500");

    EXPECT_TRUE(CurrenciesController::HasAmount(CurrencyType::Coin, 500));
    EXPECT_FALSE(CurrenciesController::HasAmount(CurrencyType::Coin, 501));
    // Nothing stops spending more than there is: callers ask HasAmount first.
    CurrenciesController::Substract(CurrencyType::Coin, 600);
    // 500 minus 600 is kept as -100, neither refused nor cut off at 0.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), -100);

    CurrenciesController::UnsubscribeGlobalCallback(id);
    CurrenciesController::Add(CurrencyType::Coin, 1);
    // Four changes reached the global listener: Add, Substract, Set and the overspending
    // Substract. The last Add came after unsubscribing.
    EXPECT_EQ(global.size(), 4u);
}

TEST_F(Wallet, InitialisesOnceRunsQueuedCallbacksAndIgnoresADuplicateType) {
    int early = 0;
    // Before Initialise the callback is only queued, so the count stays 0 until the currencies can
    // be used.
    CurrenciesController::InvokeOrSubcrtibe([&early] { ++early; });
    EXPECT_EQ(early, 0);
    Currency twin;
    twin.model = "Other_Coin";
    // The twin also has the default type Coin. It is added before Initialise because the
    // controller points into this vector, and growing it later could move the entries.
    database.currencies.push_back(std::move(twin));

    Engine::LogCapture log;
    CurrenciesController::Initialise(database);
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(log.Contains("[Currency Syste]: Currency with type Coin added to database twice!"));
    // The first entry of a type wins, and what comes back is the database's own object, not a
    // copy.
    EXPECT_EQ(CurrenciesController::GetCurrency(CurrencyType::Coin), &database.currencies[0]);
    ASSERT_NE(database.currencies[0].Pool(), nullptr);
    EXPECT_EQ(database.currencies[0].Pool()->Name(), "Coin");

    int late = 0;
    // Once initialised, the callback runs at once instead of being queued.
    CurrenciesController::InvokeOrSubcrtibe([&late] { ++late; });
    EXPECT_EQ(late, 1);
    CurrenciesController::Initialise(database);  // a second call does nothing
    EXPECT_EQ(early, 1);
}

TEST_F(Wallet, TheAmountIsKeptInTheCurrencyRecordAcrossARestart) {
    CurrenciesController::Initialise(database);
    CurrenciesController::Add(CurrencyType::Coin, 1234);
    SaveController::Save(false);
    // The write may still be going on when Save returns, so the file is read only after this wait.
    SaveController::WaitForPendingSave();
    const nlohmann::json file = nlohmann::json::parse(folder.Read(SaveController::SaveFileName));
    // The record is stored as JSON text inside a JSON string, which is why its quotes appear
    // escaped in the dump.
    EXPECT_NE(file.dump().find(R"({\"amount\":1234})"), std::string::npos) << file.dump();

    // A new run on the same folder.
    CurrenciesController::Reset();
    // Clearing the memory means the amount found below can only have come from the file.
    SaveController::Reset();
    SaveController::UseDataFolder(folder.path);
    SaveController::Initialise(false, false, 0.0f);
    CurrenciesController::Initialise(database);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), 1234);
    // Stored amounts are found by this name, so changing it would cut existing saves off from
    // their currency.
    EXPECT_EQ(Currency::SaveName(CurrencyType::Coin), "currency:0");
    EXPECT_EQ(SaveController::GetSaveObject<Currency::Save>("currency:0")->amount, 1234);
}

}  // namespace
}  // namespace Kelvarin
