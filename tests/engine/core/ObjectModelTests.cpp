#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Smoke, Builds) {
    Runtime runtime;
    GameObject& go = GameObject::Create("a");
    EXPECT_EQ(go.Name(), "a");
}
