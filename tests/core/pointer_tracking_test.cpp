#include "overlay/core/pointer_tracking.hpp"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

using grid::Cell;

TEST(PointerOnCanvas, RelativeToTheOverlayOriginAndInsideOnly) {
    EXPECT_EQ(pointer_on_canvas(-1000, 50, -1280, 0, 1280, 1024), (Point{280, 50}));
    EXPECT_EQ(pointer_on_canvas(1279, 1023, 0, 0, 1280, 1024), (Point{1279, 1023}));
    EXPECT_FALSE(pointer_on_canvas(1280, 10, 0, 0, 1280, 1024));
    EXPECT_FALSE(pointer_on_canvas(10, 1024, 0, 0, 1280, 1024));
    EXPECT_FALSE(pointer_on_canvas(-1, 10, 0, 0, 1280, 1024));
    EXPECT_FALSE(pointer_on_canvas(0, 0, 0, 0, 1, 500));
}

TEST(CellFromPointer, CellBoundaries) {
    const struct {
        Point position;
        int width, height;
        Cell cell;
    } cases[] = {
        {{0, 0}, 1920, 1080, {0, 0}},
        {{274, 0}, 1920, 1080, {0, 0}},  // 274 / 274.2857... is below 1
        {{275, 0}, 1920, 1080, {1, 0}},
        {{1919, 1079}, 1920, 1080, {6, 9}},
        {{1097, 540}, 1920, 1080, {3, 5}},
        {{699, 999}, 700, 1000, {6, 9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cell_from_pointer(c.position, c.width, c.height), c.cell)
            << c.position.x << "," << c.position.y;
    }
    EXPECT_FALSE(cell_from_pointer({0, 0}, 1, 1080));
}

// Ninths are the cell's thirds across and down: a 1920 x 1080 cell 274.29 x 108 has thirds
// of 91.43 x 36.
TEST(NinthFromPointer, ThirdsOfTheCellInReadingOrder) {
    const struct {
        Point position;
        int ninth;
    } cases[] = {
        {{0, 0}, 1},       {{91, 35}, 1},    // 91 < 91.43; 35 < 36
        {{92, 0}, 2},      {{182, 0}, 2},    // 182 < 182.86
        {{183, 0}, 3},     {{274, 107}, 9},  // the last pixel of column A, under its line
        {{275, 0}, 1},                       // the first of column B
        {{0, 36}, 4},      {{0, 72}, 7},    {{960, 378}, 5},  // the middle of D4
        {{1919, 1079}, 9},                                    // the last pixel, in the last cell
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ninth_from_pointer(c.position, 1920, 1080), c.ninth)
            << c.position.x << "," << c.position.y;
    }
    // 1005 / 30 = 33.5: row 0's second third begins at 33.5 exactly.
    EXPECT_EQ(ninth_from_pointer({0, 33}, 1920, 1005), 1);
    EXPECT_EQ(ninth_from_pointer({0, 34}, 1920, 1005), 4);
    EXPECT_FALSE(ninth_from_pointer({0, 0}, 1920, 1));
}

class TrackingTable : public ::testing::Test {
protected:
    std::optional<Cell> sample(std::optional<Point> p) {
        return track_pointer_sample(started, last, p, 700, 1000);
    }
    bool started = false;
    std::optional<Point> last;
};

TEST_F(TrackingTable, RestingPointerHighlightsNothingUntilItMoves) {
    EXPECT_FALSE(sample(Point{150, 150}));  // outside -> waiting
    EXPECT_EQ(last, (Point{150, 150}));
    EXPECT_FALSE(started);
    EXPECT_FALSE(sample(Point{150, 150}));  // still resting
    EXPECT_FALSE(started);
    EXPECT_EQ(sample(Point{151, 150}), (Cell{1, 1}));  // moved -> tracking
    EXPECT_TRUE(started);
    EXPECT_EQ(sample(Point{151, 150}), (Cell{1, 1}));  // tracking keeps the cell
    EXPECT_EQ(sample(Point{650, 950}), (Cell{6, 9}));
    EXPECT_EQ(last, (Point{650, 950}));
}

TEST_F(TrackingTable, LeavingTheOverlayStartsAfresh) {
    sample(Point{10, 10});
    EXPECT_EQ(sample(Point{20, 10}), (Cell{0, 0}));
    EXPECT_FALSE(sample(std::nullopt));  // any state -> outside
    EXPECT_FALSE(started);
    EXPECT_FALSE(last);
    EXPECT_FALSE(sample(Point{20, 10}));  // back over the overlay: waiting again
    EXPECT_EQ(sample(Point{30, 10}), (Cell{0, 0}));
}

}  // namespace
}  // namespace tavrix
