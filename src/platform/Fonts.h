#pragma once
// The fonts that the windows were laid out for are those of the original platform.
// Where one is missing, a font of nearly the same widths stands in for it, so that the
// designed texts fit their designed sizes.

namespace qv {

// Call once, before the first window is created.
void InstallFontFallbacks();

}  // namespace qv
