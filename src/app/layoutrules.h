#pragma once

// Sizes of the window's pictures and statistics views, derived from the sizes of
// the two tool boxes whenever the window is shown or resized.
namespace tireon::layout {

constexpr int kRoundTabsBaseHeight = 145;
constexpr int kDiagramHeightReserve = 130;
constexpr int kDiagramWidthReserve = 175;
constexpr int kDiagramWidthReserve2 = 75;

// Height for the criterion 2 view and the parameter list, or -1 to leave them
// as they are, for a right-hand tool box of the given height.
constexpr int statisticsViewHeight(int toolBox2Height)
{
    const int t = toolBox2Height - 1;
    if (t <= 473)
        return -1;
    return t <= 625 ? t - 463 : 163;
}

// A wide window (width / 1.15 at least the height) sizes the pictures by height.
constexpr bool isWideToolBox(int width, int height) { return width / 1.15 >= height; }

} // namespace tireon::layout
