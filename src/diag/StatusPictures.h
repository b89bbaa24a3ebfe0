#pragma once
// The five 16 x 16 status-bar pictures of a diagnostic window, in image-list order:
// 0 hourglass, 1 red cross, 2 green tick (link state), 3 grey engine (no errors),
// 4 yellow engine (errors).

#include <QPixmap>
#include <array>

namespace qv {

std::array<QPixmap, 5> StatusPictures();

}  // namespace qv
