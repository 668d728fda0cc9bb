/*
 * Checks that an event calls its handlers in the order they were added, and what happens when
 * handlers come and go, even from inside a raise. Add returns an id for Remove, while Subscribe
 * returns a Subscription that unsubscribes when it is destroyed.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

TEST(Event, CallsInSubscriptionOrderAndSurvivesChangesDuringRaise) {
    Event<int> e;
    std::vector<int> calls;
    SubscriptionId second = 0;
    e.Add([&](int v) {
        calls.push_back(1 * v);
        e.Remove(second);              // removed during the call: not called any more
        e.Add([&](int w) { calls.push_back(100 * w); });  // added: first called next time
    });
    second = e.Add([&](int v) { calls.push_back(2 * v); });
    e.Add([&](int v) { calls.push_back(3 * v); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    // The handler added during Raise(1) now runs and gives 100 * 2 = 200; the one added during
    // this raise waits in turn.
    e.Raise(2);
    EXPECT_EQ(calls[0], 2);
    EXPECT_EQ(calls[1], 6);
    EXPECT_EQ(calls[2], 200);
}

TEST(Event, SubscriptionTokenUnsubscribesAndOutlivesTheEvent) {
    int calls = 0;
    Subscription outer;
    {
        Event<> e;
        {
            Subscription s = e.Subscribe([&] { ++calls; });
            e.Raise();
        }
        e.Raise();
        EXPECT_EQ(calls, 1);
        outer = e.Subscribe([&] { ++calls; });
        EXPECT_TRUE(outer.IsActive());
        e.Raise();
        EXPECT_EQ(calls, 2);
    }
    EXPECT_FALSE(outer.IsActive());
    outer.Reset();  // the event is gone: nothing to do, no crash
}

TEST(Event, HandlerMayUnsubscribeItself) {
    Event<> e;
    int calls = 0;
    SubscriptionId self = 0;
    // self is captured by reference because Add returns the id after the lambda has been built.
    self = e.Add([&] {
        ++calls;
        e.Remove(self);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(e.Empty());
}
