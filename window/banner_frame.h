#pragma once

class QLabel;

namespace classroom {

// Lets the banner draw its wide shaded frame as filled rows and columns,
// the same pixels the style draws as 240 one-pixel lines, at a small part of
// their cost in the first paint. Only where the style draws shaded frames
// the common way (Fusion and Windows) and only at one device pixel a pixel;
// anywhere else the style draws them as before.
void draw_banner_frame_quickly(QLabel* banner);

} // namespace classroom
