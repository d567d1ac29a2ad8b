// SPDX-License-Identifier: MIT
// The engine's state that an operation leaves for itself (the last-error code, the bound of
// the comparators) as two threads see it while both work.
#include <gtest/gtest.h>

#include <barrier>
#include <cstring>
#include <thread>

#include "index/Compare.h"
#include "index/EngineError.h"

namespace soldaon {
namespace {

// Two threads take turns: each sets its state, waits until the other has set its own, and
// then reads its own back. Shared state shows the other thread's value.
TEST(ThreadState, EachThreadKeepsItsLastErrorAndItsCompareBound) {
    std::barrier turn(2);
    int16_t otherError = 0;
    int16_t otherBound = -1;
    int otherCompare = 2;
    // "ab" then "c" against "ab" then "d": equal within a bound of 2, different within 4.
    const uint8_t first[4] = {'a', 'b', 'c', 0};
    const uint8_t second[4] = {'a', 'b', 'd', 0};

    std::thread other([&] {
        turn.arrive_and_wait();  // this thread has set its state
        Fail(kReadError);
        CompareBound bound(4);
        turn.arrive_and_wait();
        otherError = LastError();
        otherBound = CompareBound::Current();
        otherCompare = CompareKeyBytes(first, second);
        turn.arrive_and_wait();
    });
    Fail(kTooManyIndexes);
    {
        CompareBound bound(2);
        turn.arrive_and_wait();
        turn.arrive_and_wait();  // the other thread has set its state
        EXPECT_EQ(LastError(), kTooManyIndexes);
        EXPECT_EQ(CompareBound::Current(), 2);
        EXPECT_EQ(CompareKeyBytes(first, second), 0);
        EXPECT_EQ(CompareWideText(first, second), 0);
        turn.arrive_and_wait();
    }
    other.join();
    EXPECT_EQ(otherError, kReadError);
    EXPECT_EQ(otherBound, 4);
    EXPECT_EQ(otherCompare, -1);
    // A thread that never set a bound has none.
    int16_t fresh = -1;
    std::thread([&] { fresh = CompareBound::Current(); }).join();
    EXPECT_EQ(fresh, 0);
}

}  // namespace
}  // namespace soldaon
