// What the player owns reaches the save file as soon as it changes, through the shipped start-up:
// in one process frame by frame, and in the real `strandfire` executable killed with SIGKILL
// right after a purchase and after a death payout, then launched again on the same data folder.
#include "tests/scenarios/GameScenario.h"

#include "engine/ui/Text.h"
#include "game/character/CharacterData.h"
#include "game/character/CharactersController.h"
#include "game/character/UpgradePurchase.h"
#include "game/character/WeaponData.h"
#include "game/character/WeaponsController.h"
#include "game/level/LevelController.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/ExperienceController.h"
#include "game/persistence/GlobalSave.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/SaveNameHash.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Kelvarin::CurrenciesController;
using Kelvarin::LevelSystem::CurrencyType;
using Kelvarin::Strandfire::CharacterType;
using Kelvarin::Strandfire::CharactersController;
using Kelvarin::Strandfire::UpgradePurchase;
using Kelvarin::Strandfire::WeaponsController;
using Kelvarin::Strandfire::WeaponType;
using Clock = std::chrono::steady_clock;

// The save file on disk as the next launch would read it. None while there is no file; a file
// that exists but does not decode fails the test (a write must never leave a torn file).
std::optional<Kelvarin::GlobalSave> ReadSaveFile(const std::filesystem::path& folder) {
    std::ifstream in(folder / "save", std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<Kelvarin::GlobalSave> root = Kelvarin::GlobalSave::Decode(bytes, error);
    EXPECT_TRUE(root.has_value()) << "the save file does not decode: " << error;
    if (root) {
        EXPECT_EQ(root->rejectedSlots, 0);
    }
    return root;
}

// One integer field of the record `name` in the file; none when the file or record is missing.
std::optional<int> SavedField(const std::filesystem::path& folder, const std::string& name, const std::string& field) {
    const std::optional<Kelvarin::GlobalSave> root = ReadSaveFile(folder);
    if (!root) return std::nullopt;
    const std::int32_t hash = Kelvarin::SaveNameHash::Of(name);
    for (const Kelvarin::SavedDataContainer& slot : root->saveObjects) {
        if (slot.hash != hash) continue;
        const auto json = nlohmann::json::parse(slot.json, nullptr, false);
        if (!json.is_object() || !json.contains(field) || !json[field].is_number_integer()) return std::nullopt;
        return json[field].get<int>();
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------- in process

bool MenuShown() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Kelvarin::UIMainMenu>();
}

}  // namespace

TEST(SaveScenario, EveryChangeOfWhatThePlayerOwnsIsInTheFileAfterItsFrame) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil([] { return MenuShown() && Kelvarin::LevelSystem::LevelController::IsLevelLoaded(); }, 10.0f));
    game.RunSeconds(1.0f);
    Kelvarin::SaveController::WaitForPendingSave();

    const auto coins = [] { return CurrenciesController::Get(CurrencyType::Coin); };
    struct Case {
        const char* label;
        std::function<void()> change;
        std::string record;
        std::string field;
        std::function<int()> expected;
    };
    const Case cases[] = {
        {"coins earned", [] { CurrenciesController::Add(CurrencyType::Coin, 5000); }, "currency:0", "amount", coins},
        {"experience gained", [] { Kelvarin::ExperienceController::GainXPPoints(15); }, "Experience",
         "currentExperiencePoints", [] { return Kelvarin::ExperienceController::Instance()->ExperiencePoints(); }},
        {"weapon upgrade bought", [] { ASSERT_TRUE(UpgradePurchase::BuyNextWeaponUpgrade(WeaponType::Minigun)); },
         "upgrades:Minigun", "upgradeLevel",
         [] { return WeaponsController::GetWeaponUpgrade(WeaponType::Minigun)->UpgradeLevel(); }},
        {"the purchase's price paid", [] {}, "currency:0", "amount", coins},
        {"character upgrade bought", [] { ASSERT_TRUE(UpgradePurchase::BuyNextCharacterUpgrade(CharacterType::Character_01)); },
         "CharacterCharacter_01", "UpgradeLevel",
         [] { return CharactersController::GetCharacter(CharacterType::Character_01)->GetCurrentUpgradeIndex(); }},
        {"weapon card found", [] { WeaponsController::AddCard(WeaponType::TeslaGun, 2); }, "Weapon_TeslaGun",
         "CardsAmount", [] { return WeaponsController::GetWeaponData(WeaponType::TeslaGun)->CardsAmount(); }},
        {"weapon selected", [] { WeaponsController::SelectWeapon(WeaponType::Shotgun); }, "weapon_save",
         "selectedWeaponIndex", [] { return WeaponsController::WeaponIndex(WeaponType::Shotgun); }},
        {"character selected", [] { CharactersController::SelectCharacter(CharacterType::Character_02); }, "characters",
         "SelectedCharacterType", [] { return static_cast<int>(CharacterType::Character_02); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.change();
        if (HasFatalFailure()) return;
        // One frame, no quit, no level end: only the change itself can have caused the write.
        game.runtime->Frame(1.0f / 60.0f);
        Kelvarin::SaveController::WaitForPendingSave();
        EXPECT_EQ(SavedField(data.path, c.record, c.field), c.expected());
    }
    EXPECT_FALSE(Kelvarin::SaveController::IsSaveRequired());
}

// ------------------------------------------------------------------------------ the real executable

namespace {

// `strandfire` as a child process, its standard output read line by line.
class GameProcess final {
public:
    explicit GameProcess(const std::vector<std::string>& arguments) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<std::string> argv = {Binary()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out = fds[0];
    }
    ~GameProcess() {
        if (pid > 0) Kill();
        if (out >= 0) ::close(out);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    [[nodiscard]] static std::string Binary() { return std::string(STRANDFIRE_BUILD_DIR) + "/app/strandfire"; }
    [[nodiscard]] bool Started() const { return pid > 0 && out >= 0; }

    // The next line that matches `pattern`, waiting at most `timeout`; every line read is kept.
    std::optional<std::smatch> WaitForLine(const std::regex& pattern, std::chrono::seconds timeout) {
        const auto end = Clock::now() + timeout;
        for (;;) {
            while (next < lines.size()) {
                const std::string& line = lines[next++];
                std::smatch match;
                if (std::regex_search(line, match, pattern)) return match;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return std::nullopt;
        }
    }
    // Index of the line the last match came from.
    [[nodiscard]] size_t LastMatchIndex() const { return next - 1; }

    void Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        while (ReadSome(1000)) {}  // what it printed before it died
    }
    // Waits for a normal exit; its exit code (-1 when it did not exit normally).
    int Wait() {
        while (ReadSome(60'000)) {}
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> lines;

private:
    // False at the end of the output or when nothing came within `timeoutMs`.
    bool ReadSome(int timeoutMs) {
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(out, buffer, sizeof buffer);
        if (n <= 0) return false;
        partial.append(buffer, static_cast<size_t>(n));
        for (size_t at; (at = partial.find('\n')) != std::string::npos;) {
            lines.push_back(partial.substr(0, at));
            partial.erase(0, at + 1);
        }
        return true;
    }

    pid_t pid = -1;
    int out = -1;
    std::string partial;
    size_t next = 0;
};

// Polls the file until `holds` is true of it (the background write lands a few ms after the frame).
bool WaitForSave(const std::function<bool()>& holds, std::chrono::seconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        if (holds()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return holds();
}

bool AnyLineAfter(const GameProcess& game, size_t index, const std::string& part) {
    for (size_t i = index + 1; i < game.lines.size(); ++i) {
        if (game.lines[i].find(part) != std::string::npos) return true;
    }
    return false;
}

// The saved stage of what a purchase line names: "weapon upgrade Minigun" -> upgrades:Minigun.
std::optional<int> SavedStage(const std::filesystem::path& folder, const std::string& kind, const std::string& name) {
    return kind == "weapon" ? SavedField(folder, "upgrades:" + name, "upgradeLevel")
                            : SavedField(folder, "Character" + name, "UpgradeLevel");
}

}  // namespace

TEST(SaveScenario, APurchaseAndADeathPayoutSurviveTheGameBeingKilled) {
    ASSERT_TRUE(std::filesystem::exists(GameProcess::Binary())) << GameProcess::Binary();
    Scenario::ContentCopy content;
    // Every enemy of world 1 at level 90 hits for far more than the character's health, and the
    // minigun fells anything at once: the pilot clears level 1-1, buys, and dies with coins in hand.
    ASSERT_GT(content.ReplaceAllBetween("Levels/World_01.json", "\"levels\"", "\"__none__\"", R"("enemiesLevel": \d+)",
                                        R"("enemiesLevel": 90)"),
              1);
    ASSERT_GT(content.ReplaceAllBetween("Weapons/Upgrades.json", "\"upgradeType\": \"Minigun\"", "\"upgradeType\"",
                                        R"("damage": \{\s*"firstValue": \d+,\s*"secondValue": \d+)",
                                        R"("damage": {"firstValue": 50000, "secondValue": 60000)"),
              1);
    Scenario::DataFolder data;
    const std::vector<std::string> play = {"--headless", "--autoplay", "--seed", "3", "--data-dir", data.path.string(),
                                           "--content-dir", content.root.string()};
    const std::regex purchase(R"(autoplay bought (weapon|character) upgrade (\w+) (?:stage|step) (\d+) for \d+ coins, wallet (-?\d+) coins)");
    const std::regex payout(R"(: died after .*, ([1-9]\d*) coins paid out, wallet (-?\d+) coins)");
    const auto coins = [&] { return SavedField(data.path, "currency:0", "amount"); };

    // 1. Killed right after a purchase on the menu, while the next level is played.
    std::string kind, name;
    int stage = 0;
    {
        GameProcess game(play);
        ASSERT_TRUE(game.Started());
        const auto bought = game.WaitForLine(purchase, std::chrono::seconds(90));
        ASSERT_TRUE(bought) << ::testing::PrintToString(game.lines);
        kind = (*bought)[1];
        name = (*bought)[2];
        stage = std::stoi((*bought)[3]);
        const int wallet = std::stoi((*bought)[4]);
        const size_t at = game.LastMatchIndex();
        ASSERT_TRUE(WaitForSave([&] { return SavedStage(data.path, kind, name) >= stage && coins() == wallet; },
                                std::chrono::seconds(10)))
            << "stage " << SavedStage(data.path, kind, name).value_or(-1) << ", coins " << coins().value_or(-1);
        game.Kill();
        // No level ended between the purchase and the kill: the purchase was saved by itself.
        EXPECT_FALSE(AnyLineAfter(game, at, ": completed")) << ::testing::PrintToString(game.lines);
    }

    // 2. Launched again on the same folder: killed right after a death pays out its coins.
    int walletAfterDeath = 0;
    {
        GameProcess game(play);
        ASSERT_TRUE(game.Started());
        const auto died = game.WaitForLine(payout, std::chrono::seconds(120));
        ASSERT_TRUE(died) << ::testing::PrintToString(game.lines);
        walletAfterDeath = std::stoi((*died)[2]);
        const size_t at = game.LastMatchIndex();
        ASSERT_TRUE(WaitForSave([&] { return coins() == walletAfterDeath; }, std::chrono::seconds(10)))
            << "coins " << coins().value_or(-1) << ", wallet " << walletAfterDeath;
        game.Kill();
        EXPECT_FALSE(AnyLineAfter(game, at, ": completed")) << ::testing::PrintToString(game.lines);
        EXPECT_GE(SavedStage(data.path, kind, name).value_or(-1), stage);  // the first run's purchase loaded
    }

    // 3. A third launch loads both: two frames, a normal quit, and the same wallet and stage.
    {
        GameProcess game({"--headless", "--frames", "2", "--data-dir", data.path.string(), "--content-dir",
                          content.root.string()});
        ASSERT_TRUE(game.Started());
        EXPECT_EQ(game.Wait(), 0) << ::testing::PrintToString(game.lines);
    }
    EXPECT_EQ(coins(), walletAfterDeath);
    EXPECT_GE(SavedStage(data.path, kind, name).value_or(-1), stage);
    std::ifstream log(data.path / "strandfire.log");
    const std::string logText{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_EQ(logText.find("cannot be decoded"), std::string::npos);
    EXPECT_EQ(logText.find("malformed"), std::string::npos);
}

// ------------------------------------------------------------------------- an impossible save

namespace {

// A save file as the game writes it, holding the given records.
std::string SaveWith(const std::vector<std::pair<std::string, std::string>>& records) {
    nlohmann::json slots = nlohmann::json::array();
    for (const auto& [name, json] : records) slots.push_back({{"hash", Kelvarin::SaveNameHash::Of(name)}, {"json", json}});
    return nlohmann::json{{"buildId", ""}, {"levelId", 0}, {"saveObjects", slots}, {"gameTime", 0.0},
                          {"lastExitTime", "9999-12-31T23:59:59+0000"}}
        .dump();
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(SaveScenario, AnImpossibleSaveIsPlayedFromTheGoodCopyAndNeverReplacesIt) {
    struct Case {
        const char* label;
        std::string level;  // the impossible "level" record
        std::string coins;  // the "currency:0" record
        const char* caption;
        int wallet;
    };
    const Case cases[] = {
        // The position falls back to the good copy's; coins beyond the wallet saturate.
        {"world 99, coins 2^31", R"({"WorldIndex":99,"LevelIndex":0})", R"({"amount":2147483648})", "LEVEL 2-3",
         2147483647},
        {"world -1", R"({"WorldIndex":-1,"LevelIndex":0})", R"({"amount":300})", "LEVEL 2-3", 300},
        {"level -5", R"({"WorldIndex":0,"LevelIndex":-5})", R"({"amount":300})", "LEVEL 2-3", 300},
        {"world and level at int max", R"({"WorldIndex":2147483647,"LevelIndex":2147483647})", R"({"amount":300})",
         "LEVEL 2-3", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scenario::DataFolder data;
        const std::string goodCopy = SaveWith({{"level", R"({"WorldIndex":1,"LevelIndex":2})"}, {"currency:0", R"({"amount":300})"}});
        {
            std::ofstream(data.path / "save", std::ios::binary) << SaveWith({{"level", c.level}, {"currency:0", c.coins}});
            std::ofstream(data.path / "save.bak", std::ios::binary) << goodCopy;
        }
        {
            Scenario::Launch game(data.path);
            ASSERT_TRUE(game.RunUntil([] { return MenuShown() && Kelvarin::LevelSystem::LevelController::IsLevelLoaded(); }, 10.0f));
            game.RunSeconds(1.0f);
            auto* menu = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIMainMenu>();
            ASSERT_NE(menu, nullptr);
            ASSERT_NE(menu->LevelTextLabel(), nullptr);
            EXPECT_EQ(menu->LevelTextLabel()->text, c.caption);
            EXPECT_EQ(Kelvarin::LevelSystem::LevelController::GetCurrentAreaText(), c.caption);
            EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), c.wallet);
            // The repaired records were written at once; the good copy was not replaced.
            Kelvarin::SaveController::WaitForPendingSave();
            EXPECT_EQ(SavedField(data.path, "level", "WorldIndex"), 1);
            EXPECT_EQ(FileText(data.path / "save.bak"), goodCopy);
            // A later write of the repaired file makes that the good copy again.
            CurrenciesController::Add(CurrencyType::Coin, 1);
            game.runtime->Frame(1.0f / 60.0f);
            Kelvarin::SaveController::WaitForPendingSave();
            EXPECT_NE(FileText(data.path / "save.bak"), goodCopy);
        }
    }
}

TEST(SaveScenario, AStoredWeaponPastTheContentIsNotWrappedOntoAWeaponThePlayerMayNotOwn) {
    // The weapon list wraps an index past its end; a stored 99 would equip whichever weapon it
    // lands on, owned or not. The record is broken instead and the starting weapon is held.
    Scenario::DataFolder data;
    std::ofstream(data.path / "save", std::ios::binary) << SaveWith({{"weapon_save", R"({"selectedWeaponIndex":99})"}});
    Scenario::Launch game(data.path);
    ASSERT_TRUE(game.RunUntil([] { return MenuShown() && Kelvarin::LevelSystem::LevelController::IsLevelLoaded(); }, 10.0f));
    ASSERT_GT(Kelvarin::Strandfire::WeaponsController::Weapons().size(), 1u);
    EXPECT_NE(99 % static_cast<int>(Kelvarin::Strandfire::WeaponsController::Weapons().size()), 0);
    EXPECT_EQ(Kelvarin::Strandfire::WeaponsController::SelectedWeaponIndex(), 0);
    ASSERT_NE(Kelvarin::Strandfire::WeaponsController::GetCurrentWeapon(), nullptr);
    EXPECT_TRUE(Kelvarin::Strandfire::WeaponsController::IsWeaponUnlocked(
        Kelvarin::Strandfire::WeaponsController::GetCurrentWeapon()->type));
    Kelvarin::SaveController::WaitForPendingSave();
    EXPECT_EQ(SavedField(data.path, "weapon_save", "selectedWeaponIndex"), 0);
}
