#include "ui/main/main_layout.h"

#include <algorithm>

namespace krv {

MainLayout ComputeMainLayout(double splitterX, double windowWidth, double areaWidth,
                             double areaHeight) {
  MainLayout l;
  double x = splitterX;
  if (x > windowWidth - kSplitterMarginTwips) x = windowWidth - kSplitterMarginTwips;
  if (x < kSplitterMarginTwips) x = kSplitterMarginTwips;
  l.splitterX = x;
  l.treeWidth = x;
  l.treeHeight = std::max(0.0, areaHeight);
  l.gridLeft = x + kSplitterWidthTwips;
  l.gridHeight = std::max(0.0, l.treeHeight - kGridGapBelowTwips);
  l.gridWidth = areaWidth - l.gridLeft;
  // The data columns keep their widths: a narrow window lets the grid reach
  // past its right edge, a wide one gives the surplus to the last column.
  if (l.gridWidth < kMinGridWidthTwips) l.gridWidth = kMinGridWidthTwips;
  l.lastColumnWidth = l.gridWidth - kMinGridWidthTwips;
  return l;
}

double ClampSplitterDrag(double x, double windowWidth) {
  return std::clamp(x, kSplitterMarginTwips, std::max(kSplitterMarginTwips, windowWidth / 2));
}

}  // namespace krv
