#pragma once
// Where the tree, the splitter and the channel grid of the main window go, in
// twips, within the area between the tool bar and the status bar.

namespace krv {

inline constexpr double kMinMainWidthTwips = 3000;  // narrower windows are widened
inline constexpr double kSplitterMarginTwips = 30;  // closest the splitter gets to an edge
inline constexpr double kSplitterWidthTwips = 40;
inline constexpr double kGridGapBelowTwips = 30;
inline constexpr double kMinGridWidthTwips = 11438;  // the ten data columns and column 0

struct MainLayout {
  double splitterX = 0;  // after clamping
  double treeWidth = 0, treeHeight = 0;
  double gridLeft = 0, gridWidth = 0, gridHeight = 0;
  double lastColumnWidth = 0;  // the empty column 11 takes what the grid has to spare
};

// SizeControls: windowWidth is the window's outer width, areaWidth/areaHeight
// the space left for the tree and the grid.
MainLayout ComputeMainLayout(double splitterX, double windowWidth, double areaWidth,
                             double areaHeight);

// A splitter drag stays between the margin and half the window's width.
double ClampSplitterDrag(double x, double windowWidth);

}  // namespace krv
