/*
 * Tests where data is kept on disk: which folder is chosen and what happens when it is opened.
 * Resolve picks a path from an explicit folder first and then from environment variables in order
 * of rank, so its cases run on an invented environment. Open works on the real environment and
 * file system: it makes the folder, proves that a file can be written there and reports failure as
 * an empty result plus a message. Each of those tests gets a fresh temporary folder.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <unistd.h>

namespace Engine {
namespace {

struct ResolveCase {
    const char* name;
    std::string explicitFolder;
    std::map<std::string, std::string> environment;
    std::optional<std::string> expected;
    // Compared only when a path is expected, so NothingResolves leaves it at the default.
    DataFolderSource source = DataFolderSource::Explicit;
};

class DataFolderResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolve, FirstMatchingRuleWins) {
    const ResolveCase& c = GetParam();
    // Stands in for getenv: null for a variable that is absent, which differs from one set to an
    // empty text. The pointer refers to the case's own map, so it stays valid throughout the test.
    const auto lookup = [&c](const char* name) -> const char* {
        const auto it = c.environment.find(name);
        return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    const auto choice = DataFolder::Resolve(c.explicitFolder, lookup);
    ASSERT_EQ(choice.has_value(), c.expected.has_value());
    if (!choice) return;
    EXPECT_EQ(choice->Path, std::filesystem::path(*c.expected));
    EXPECT_EQ(choice->Source, c.source);
}

const std::map<std::string, std::string> Everything{
    {"STRANDFIRE_DATA_DIR", "/env/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}};

// Case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderResolve,
    ::testing::Values(
        ResolveCase{"ExplicitBeatsAll", "/flag/data", Everything, "/flag/data", DataFolderSource::Explicit},
        ResolveCase{"EnvironmentBeatsXdg", "", Everything, "/env/data", DataFolderSource::Environment},
        ResolveCase{"EmptyEnvironmentIsIgnored", "",
                    {{"STRANDFIRE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}},
                    "/xdg/strandfire", DataFolderSource::XdgDataHome},
        ResolveCase{"XdgBeatsHome", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}}, "/xdg/strandfire",
                    DataFolderSource::XdgDataHome},
        ResolveCase{"RelativeXdgIsIgnored", "", {{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "/home/player"}},
                    "/home/player/.local/share/strandfire", DataFolderSource::Home},
        ResolveCase{"HomeLast", "", {{"HOME", "/home/player"}}, "/home/player/.local/share/strandfire",
                    DataFolderSource::Home},
        ResolveCase{"NothingResolves", "", {}, std::nullopt}),
    [](const ::testing::TestParamInfo<ResolveCase>& param) { return std::string(param.param.name); });

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv final {
public:
    // Keeps the pointer, not a copy, so the text of the variable's name must outlive this object.
    ScopedEnv(const char* variable, const std::string& value) : name(variable) {
        if (const char* old = std::getenv(variable)) previous = old;
        ::setenv(variable, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty optional means that the variable was unset before, which is not the same as set
        // to an empty text.
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

class DataFolderOpen : public ::testing::Test {
protected:
    DataFolderOpen() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and is
        // read only afterwards.
        char pattern[] = "/tmp/strandfire-datafolder-XXXXXX";
        EXPECT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    ~DataFolderOpen() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(DataFolderOpen, EnvironmentVariableIsUsedAndTheFolderCreated) {
    const ScopedEnv env(DataFolder::EnvironmentVariable, (root / "from-env" / "deep").string());
    const auto folder = DataFolder::Open();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->Source(), DataFolderSource::Environment);
    EXPECT_EQ(folder->Root(), root / "from-env" / "deep");
    EXPECT_TRUE(std::filesystem::is_directory(folder->Root()));
    EXPECT_EQ(folder->PathOf("save"), root / "from-env" / "deep" / "save");
    // The flag still wins over the variable.
    const auto flagged = DataFolder::Open(root / "from-flag");
    ASSERT_TRUE(flagged.has_value());
    EXPECT_EQ(flagged->Root(), root / "from-flag");
}

TEST_F(DataFolderOpen, RelativeFolderIsTakenFromTheWorkingDirectory) {
    const auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process. It is put back before the first
    // assertion, since a failing ASSERT leaves the test at once and the fixture then deletes root.
    std::filesystem::current_path(root);
    const auto folder = DataFolder::Open("rel/data");
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->Root(), root / "rel" / "data");
    EXPECT_TRUE(std::filesystem::is_directory(root / "rel" / "data"));
}

TEST_F(DataFolderOpen, AFileInTheWayIsAClearError) {
    std::ofstream(root / "blocker") << "x";
    LogCapture log;
    std::string error;
    EXPECT_FALSE(DataFolder::Open(root / "blocker" / "data", &error).has_value());
    // rfind with position 0 tests for a prefix; the reason that follows it is left open.
    EXPECT_EQ(error.rfind("[Storage]: cannot create the data folder '" + (root / "blocker" / "data").string() + "': ", 0), 0u)
        << error;
    EXPECT_TRUE(log.Contains(error));
}

// A folder that exists but takes no file is refused before anything is played in it, and the
// probe leaves nothing behind in a writable one. /proc takes no new files even from root, whom a
// folder's mode bits do not stop.
TEST_F(DataFolderOpen, AFolderThatTakesNoFileIsRefusedAndTheProbeLeavesNothing) {
    LogCapture log;
    std::string error;
    // /proc exists already, so it is the write probe that refuses it, not the creation.
    EXPECT_FALSE(DataFolder::Open("/proc", &error).has_value());
    EXPECT_EQ(error.rfind("[Storage]: cannot write in the data folder '/proc': ", 0), 0u) << error;
    EXPECT_TRUE(log.Contains(error));

    ASSERT_TRUE(DataFolder::Open(root / "fresh").has_value());
    EXPECT_TRUE(std::filesystem::is_empty(root / "fresh"));
}

}  // namespace
}  // namespace Engine
