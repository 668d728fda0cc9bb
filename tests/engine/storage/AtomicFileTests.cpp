/*
 * Checks that replacing a file is all or nothing: a failed AtomicFile::Write leaves the old
 * content in place, and neither success nor failure leaves a temporary file behind. Write reports
 * through a StorageStatus, while Read and MoveAside return an empty optional when the file is not
 * there. The tests work on real files, each in a folder of its own, and one of them changes
 * process-wide state, a resource limit and a signal handler, which it puts back.
 */
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Engine {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    AtomicFileTest() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/strandfire-atomic-XXXXXX";
        EXPECT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // The permissions are restored first, since a folder left read-only by a test that stopped
    // early would not let its entries be deleted.
    ~AtomicFileTest() override {
        ::chmod(folder.c_str(), 0755);
        std::filesystem::remove_all(folder);
    }
    std::vector<std::string> Entries(const std::filesystem::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // directory_iterator promises no order, so the names are sorted to make them comparable
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path folder;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeFilesLeavingNoTemporaries) {
    const auto target = folder / "save";
    // The explicit length keeps the bytes after the embedded zero; without it the string would end
    // there and hold just "a".
    const std::string binary("a\0b\xff\n", 5);
    ASSERT_TRUE(AtomicFile::Write(target, binary)) << AtomicFile::Write(target, binary).Message;
    EXPECT_EQ(AtomicFile::Read(target), binary);
    const StorageStatus replaced = AtomicFile::Write(target, "second, longer content");
    ASSERT_TRUE(replaced.Ok) << replaced.Message;
    EXPECT_EQ(AtomicFile::Read(target), "second, longer content");
    // Empty content is a valid write. Reading it gives an empty string, which differs from the
    // nullopt for a missing file.
    ASSERT_TRUE(AtomicFile::Write(target, ""));
    EXPECT_EQ(AtomicFile::Read(target), "");
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"save"}));
    EXPECT_EQ(AtomicFile::Read(folder / "missing"), std::nullopt);
}

TEST_F(AtomicFileTest, FailedWritesKeepTheOldContentAndCleanUp) {
    const auto target = folder / "save";
    ASSERT_TRUE(AtomicFile::Write(target, "old"));

    // 1. The temporary file cannot be created: the folder does not exist.
    StorageStatus s = AtomicFile::Write(folder / "gone" / "save", "new");
    EXPECT_FALSE(s.Ok);
    // rfind with position 0 matches only at the very start, so this is a test for a prefix. What
    // follows ".save.tmp-" is left open.
    EXPECT_EQ(s.Message.rfind("cannot create temporary file '" + (folder / "gone").string() + "/.save.tmp-", 0), 0u)
        << s.Message;

    // 2. The write itself fails half way (the file size limit is hit after 4 KiB).
    {
        struct sigaction ignore {}, previous{};
        // Exceeding the file size limit raises SIGXFSZ, which by default ends the process. With
        // the signal ignored the write fails with an error code instead, which Write can report.
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previous);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered. A process without privileges may raise it again up to
        // the hard limit, but could not raise a lowered hard limit.
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        s = AtomicFile::Write(target, std::string(64 * 1024, 'n'));
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::sigaction(SIGXFSZ, &previous, nullptr);
    }
    EXPECT_FALSE(s.Ok);
    EXPECT_EQ(s.Message.rfind("cannot write '", 0), 0u) << s.Message;
    EXPECT_EQ(AtomicFile::Read(target), "old");

    // 3. The rename fails: a non-empty folder sits where the file should go.
    std::filesystem::create_directories(folder / "occupied" / "inside");
    // A rename cannot put a file in the place of a folder, so this fails at the last step, when
    // the temporary file is already written and has to be removed.
    s = AtomicFile::Write(folder / "occupied", "new");
    EXPECT_FALSE(s.Ok);
    EXPECT_NE(s.Message.find("cannot rename"), std::string::npos) << s.Message;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "occupied" / "inside"));

    // 4. A read-only folder (only meaningful without root's override of permissions).
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        // The target itself stays writable, but mode 0555 forbids new entries in the folder and
        // with them the temporary file.
        s = AtomicFile::Write(target, "new");
        ::chmod(folder.c_str(), 0755);
        EXPECT_FALSE(s.Ok);
        EXPECT_EQ(AtomicFile::Read(target), "old");
    }

    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"occupied", "save"}));  // no temporaries left
}

TEST_F(AtomicFileTest, ReadersNeverSeeATornFile) {
    const auto target = folder / "save";
    const std::string a(256 * 1024, 'a');
    // The two contents differ in length and in every byte, so a mixed, shortened or empty file
    // equals neither of them.
    const std::string b(192 * 1024, 'b');
    ASSERT_TRUE(AtomicFile::Write(target, a));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!done) {
            // The path is opened anew in each round, because a stream that is already open stays
            // with the old file after a rename.
            std::ifstream in(target, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            const std::string text = s.str();
            if (text != a && text != b) ++torn;
            ++reads;
        }
    });
    // The target starts with a and the first round writes b, so every write really changes the
    // content.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(AtomicFile::Write(target, i % 2 == 0 ? b : a));
    while (reads < 20) std::this_thread::yield();
    // At least 20 reads are finished by now, so a reader thread that starts late cannot let the
    // test pass without looking.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(AtomicFileTest, MoveAsideStampsTheNameAndNeverOverwrites) {
    const auto bad = folder / "save";
    // The unnamed stream closes at the end of the statement, so the content is in the file before
    // it is moved.
    std::ofstream(bad) << "first";
    const auto first = AtomicFile::MoveAside(bad, "corrupt");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(std::regex_match(first->filename().string(), std::regex(R"(save\.corrupt-\d{8}-\d{6})")))
        << first->filename();
    EXPECT_FALSE(std::filesystem::exists(bad));
    std::ofstream(bad) << "second";
    // Both moves can fall within the same second, where the time stamp alone would give the same
    // name twice.
    const auto second = AtomicFile::MoveAside(bad, "corrupt");
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    EXPECT_EQ(AtomicFile::Read(*first), "first");
    EXPECT_EQ(AtomicFile::Read(*second), "second");
    EXPECT_EQ(AtomicFile::MoveAside(folder / "never-existed", "corrupt"), std::nullopt);
}

}  // namespace
}  // namespace Engine
