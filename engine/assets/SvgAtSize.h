#pragma once

#include <optional>
#include <string>
#include <string_view>

// The same SVG document made to rasterise at exactly `width` x `height` pixels, stretched as a
// sprite is stretched over its drawn rectangle: the root element's own size is replaced and its
// aspect ratio let go (a view box from the old size is added when it had none). nullopt when the
// text has no <svg> root element to change or the size is not positive.
[[nodiscard]] std::optional<std::string> SvgAtSize(std::string_view svg, int width, int height);
