#pragma once
// The fonts that the windows are laid out for may be missing on a Linux system. Where
// one is, a font of nearly the same widths stands in for it, so that the designed
// texts fit their designed sizes.

namespace qv {

// Call once, before the first window is created.
void InstallFontFallbacks();

}  // namespace qv
