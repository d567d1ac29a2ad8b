// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/builder/ReadingResolver.h"

namespace soldaon::builder {
namespace {

using Candidates = std::vector<std::vector<char32_t>>;

TEST(ReadingResolverTest, TakesTheReadingBetweenItsNeighbours) {
    // 樂 at its 낙 place lists 낙, 락, 악, 요; its neighbours read 낙 and 난.
    Candidates c = {
        {U'낙'}, {U'락', U'낙', U'악', U'요'}, {U'난'}, {U'악', U'요', U'락', U'낙'}, {U'악'}};
    std::vector<char32_t> readings;
    std::string error;
    ASSERT_TRUE(ReadingResolver::Resolve(c, &readings, &error)) << error;
    EXPECT_EQ(readings, (std::vector<char32_t>{U'낙', U'낙', U'난', U'악', U'악'}));
}

TEST(ReadingResolverTest, AmbiguousRunsAtTheEdges) {
    // No single-reading neighbour before the first code or after the last.
    Candidates c = {{U'나', U'가'}, {U'가'}, {U'다', U'라'}};
    std::vector<char32_t> readings;
    std::string error;
    ASSERT_TRUE(ReadingResolver::Resolve(c, &readings, &error)) << error;
    EXPECT_EQ(readings, (std::vector<char32_t>{U'가', U'가', U'다'}));
}

TEST(ReadingResolverTest, RefusesWhatTheOrderCannotExplain) {
    std::vector<char32_t> readings;
    std::string error;
    EXPECT_FALSE(ReadingResolver::Resolve({{U'가'}, {}, {U'나'}}, &readings, &error));
    EXPECT_FALSE(error.empty());
    // No candidate lies between 나 and 다.
    EXPECT_FALSE(ReadingResolver::Resolve({{U'나'}, {U'가', U'라'}, {U'다'}}, &readings, &error));
    // Single readings that go backwards.
    EXPECT_FALSE(ReadingResolver::Resolve({{U'나'}, {U'가'}}, &readings, &error));
}

}  // namespace
}  // namespace soldaon::builder
