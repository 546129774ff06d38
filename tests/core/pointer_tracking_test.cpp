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
