// The aspect ratio of the fixed perspective projection.
#pragma once

// width / height as a floating-point quotient; 1 when either side is empty
// (a window that starts minimized), since the viewport is kept nearly square
// and the projection is never set again.
double perspectiveAspect(int width, int height);
