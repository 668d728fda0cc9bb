// Save files the loader fuzzer (fuzz/SaveDecodeFuzz) found to break the decode, kept as
// regression cases: each must decode without undefined behaviour and lose only the bad value.
#include "game/persistence/GlobalSave.h"

#include "engine/core/Log.h"
#include "game/level/LevelSave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace Kelvarin;
using Kelvarin::LevelSystem::LevelSave;

namespace {

GlobalSave DecodeOrFail(const std::string& bytes) {
    std::string error;
    std::optional<GlobalSave> root = GlobalSave::Decode(bytes, error);
    EXPECT_TRUE(root.has_value()) << error;
    return root ? std::move(*root) : GlobalSave{};
}

}  // namespace

TEST(GlobalSaveDecode, ATimeStampBeyondTheClocksRangeIsDroppedAndTheRestLoads) {
    // The clock holds about 292 years around 1970 in nanoseconds; these overflowed it.
    for (const char* stamp : {"4052-12-30T18:04:11+0000", "1492-10-12T08:00:00+0000", "9999-12-31T23:59:59-1200"}) {
        SCOPED_TRACE(stamp);
        GlobalSave root = DecodeOrFail(std::string(R"({"saveObjects":[],"gameTime":12.5,"lastExitTime":")") + stamp + "\"}");
        EXPECT_EQ(root.lastExitTime, std::chrono::system_clock::time_point{});
        EXPECT_FLOAT_EQ(root.gameTime, 12.5f);
    }
    GlobalSave good = DecodeOrFail(R"({"saveObjects":[],"lastExitTime":"2026-12-30T18:04:11+0000"})");
    EXPECT_NE(good.lastExitTime, std::chrono::system_clock::time_point{});
}

TEST(GlobalSaveDecode, AGameTimeBeyondTheFloatRangeIsAProblemOfThatFieldOnly) {
    GlobalSave root = DecodeOrFail(R"({"saveObjects":[{"hash":7,"json":"{}"}],"gameTime":1e300})");
    EXPECT_FLOAT_EQ(root.gameTime, 0.0f);
    EXPECT_FALSE(root.decodeProblems.empty());
    EXPECT_EQ(root.saveObjects.size(), 1u);
}

TEST(GlobalSaveDecode, ARecordNumberBeyondItsFieldsRangeNeverOverflowsTheField) {
    Engine::LogCapture log;
    // Brought to the int range's edge before the field reads it (the sanitizer build aborted
    // here); the record's own check then finds no world there, and it starts from its defaults.
    struct Case {
        const char* value;
        int world;
        bool keptAside;
    };
    for (const Case& c : {Case{"1e300", 0, true}, Case{"2147483648.0", 0, true}, Case{"-3e9", 0, true}}) {
        SCOPED_TRACE(c.value);
        const std::string text = std::string(R"({\"WorldIndex\":)") + c.value + R"(,\"LevelIndex\":3})";
        GlobalSave root = DecodeOrFail(R"({"saveObjects":[{"hash":10,"json":")" + text + "\"}]}");
        root.Init(0.0f);
        const LevelSave* level = root.GetSaveObject<LevelSave>(10, "level");
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->WorldIndex, c.world);
        EXPECT_EQ(root.keptAsideRecords.size(), c.keptAside ? 1u : 0u);
    }
    // A fraction inside the range still reads.
    GlobalSave fine = DecodeOrFail(R"({"saveObjects":[{"hash":10,"json":"{\"WorldIndex\":2.0,\"LevelIndex\":3}"}]})");
    fine.Init(0.0f);
    EXPECT_EQ(fine.GetSaveObject<LevelSave>(10, "level")->WorldIndex, 2);
    EXPECT_TRUE(fine.keptAsideRecords.empty());
}
