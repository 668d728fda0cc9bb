#include "game/persistence/SaveNameHash.h"

#include <gtest/gtest.h>

#include <string_view>

using Kelvarin::SaveNameHash;

namespace {

struct HashCase {
    std::string_view name;
    std::int32_t hash;
};

// Stored files are keyed by these values; any drift orphans every record of every player.
constexpr HashCase KnownHashes[] = {
    {"", 371857150},
    {"level", 1594891052},
    {"Experience", -1592477018},
    {"currency:0", -1172237503},
};

}  // namespace

TEST(SaveNameHash, ReproducesTheStoredKeysOfKnownNames) {
    for (const HashCase& c : KnownHashes) {
        EXPECT_EQ(SaveNameHash::Of(c.name), c.hash) << "name '" << c.name << "'";
    }
}

TEST(SaveNameHash, StopsAtTheFirstZeroUnit) {
    using namespace std::string_view_literals;
    EXPECT_EQ(SaveNameHash::Of("level\0tail"sv), SaveNameHash::Of("level"));
    EXPECT_NE(SaveNameHash::Of("leve"), SaveNameHash::Of("level"));
}

TEST(SaveNameHash, HashesUtf16UnitsNotUtf8Bytes) {
    // U+00E9 is one UTF-16 unit (0xE9) but two UTF-8 bytes; U+1F600 is a surrogate pair.
    std::uint32_t a = 5381;
    std::uint32_t b = 5381;
    a = (a * 33u) ^ 0xD83Du;
    b = (b * 33u) ^ 0xDE00u;
    a = (a * 33u) ^ 0xE9u;
    EXPECT_EQ(SaveNameHash::Of("\xF0\x9F\x98\x80\xC3\xA9"), static_cast<std::int32_t>(a + b * 0x5D588B65u));
}
