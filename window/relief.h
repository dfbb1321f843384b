#pragma once

class QLabel;
class QString;

namespace classroom {

// Gives the banner its white background, which its border shades follow.
void prepare_banner_palette(QLabel* banner);

// Draws the banner's 60-pixel border in one of the six reliefs ("raised",
// "sunken", "flat", "groove", "ridge", "solid"); the frame width stays 60
// in each, so neither the banner's size nor the layout changes. An unknown
// name changes nothing.
void set_relief(QLabel* banner, const QString& relief);

} // namespace classroom
