/*
 * Checks how a Runtime hands out the object that opens web addresses: what Install puts in is what
 * Get returns, and a Runtime with nothing installed falls back to SystemUrlOpener. A recording
 * opener keeps the tests from starting a real browser.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(UrlOpener, TheRuntimeOpensThroughTheInstalledOpenerAndRefusesWhatIsNoWebAddress) {
    Runtime runtime;
    auto& recording = UrlOpener::Install(runtime, std::make_unique<RecordingUrlOpener>());
    EXPECT_EQ(&UrlOpener::Get(runtime), &recording);

    EXPECT_TRUE(UrlOpener::Get(runtime).Open("https://example.org/privacy"));
    LogCapture log;
    // The refused address must fail, log its reason and leave no entry in the recording, which
    // still holds just the first one.
    EXPECT_FALSE(UrlOpener::Get(runtime).Open("file:///etc/passwd"));
    EXPECT_TRUE(log.ContainsSubstring("only http and https addresses open"));
    EXPECT_EQ(recording.Opened(), std::vector<std::string>{"https://example.org/privacy"});
}

TEST(UrlOpener, ASecondInstallReplacesTheFirstAndARuntimeWithoutOneGetsTheSystemBrowser) {
    Runtime runtime;
    auto& first = UrlOpener::Install(runtime, std::make_unique<RecordingUrlOpener>());
    auto& second = UrlOpener::Install(runtime, std::make_unique<RecordingUrlOpener>());
    (void)UrlOpener::Get(runtime).Open("https://example.org/terms");
    EXPECT_TRUE(first.Opened().empty());
    EXPECT_EQ(second.Opened().size(), 1u);

    Runtime other;
    EXPECT_NE(dynamic_cast<SystemUrlOpener*>(&UrlOpener::Get(other)), nullptr);
}

}  // namespace
}  // namespace Engine
