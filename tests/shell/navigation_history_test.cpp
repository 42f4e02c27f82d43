/*
 * Tests the page history list: pushing pages, stepping back and forward, and the cap on kept
 * entries. Each test builds a fresh list and reads it only through entries(), index() and the
 * can-go checks.
 */
#include "shell/data/navigation_history.h"

#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

// Reduces the history to its page numbers, in the order entries() gives them, so a whole list
// compares in one expectation.
QList<int> pagesOf(const TNavigateHistoryList& h) {
    QList<int> pages;
    for (const auto& e : h.entries())
        pages << e.page;
    return pages;
}

} // namespace

TEST(NavigateHistory, KeepsTheLastTenPages) {
    TNavigateHistoryList h;
    // Eleven pushes into a history that keeps ten, so page 1 is expected to drop off the front.
    for (int i = 1; i <= 11; ++i)
        h.push({i, 0, 0, 0});
    EXPECT_EQ(pagesOf(h), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // index() points at the newest entry, position 9 of the ten kept.
    EXPECT_EQ(h.index(), 9);
    EXPECT_TRUE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward());

    int steps = 0;
    TNavigateHistory e;
    // back() fills e and returns true until the oldest entry is reached, so nine steps take the
    // index from 9 to 0 and leave e at page 2.
    while (h.back(e))
        ++steps;
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(e.page, 2);
    EXPECT_FALSE(h.canGoBack());
    EXPECT_TRUE(h.canGoForward());
}

TEST(NavigateHistory, NewPageAfterBackDropsTheForwardPart) {
    TNavigateHistoryList h;
    for (int page : {125, 120, 122, 126})
        h.push({page, page == 122 ? 7 : 0, 0, 0});
    TNavigateHistory e;
    ASSERT_TRUE(h.back(e));
    ASSERT_TRUE(h.back(e));
    EXPECT_EQ(e, (TNavigateHistory{120, 0, 0, 0}));
    ASSERT_TRUE(h.forward(e));
    EXPECT_EQ(e, (TNavigateHistory{122, 7, 0, 0})) << "the saved parameters come back";
    // Back at 120 again, with 122 and 126 ahead of it.
    ASSERT_TRUE(h.back(e));

    // A push from the middle drops what lay ahead: 122 and 126 go, and 52 becomes the newest entry
    // at index 2.
    h.push({52, 0, 0, 0});
    EXPECT_EQ(pagesOf(h), (QList<int>{125, 120, 52}));
    EXPECT_EQ(h.index(), 2);
    EXPECT_FALSE(h.canGoForward());
    EXPECT_FALSE(h.forward(e));
}

TEST(NavigateHistory, EmptyHistoryGoesNowhere) {
    TNavigateHistoryList h;
    TNavigateHistory e;
    // With no entries neither direction moves, and what e holds afterwards is not checked.
    EXPECT_FALSE(h.back(e));
    EXPECT_FALSE(h.forward(e));
    EXPECT_FALSE(h.canGoBack());
}
