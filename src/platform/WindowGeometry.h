#pragma once
// Outer sizes of top-level windows. Qt places a window by its frame but sizes it by
// its client area, while the stored geometry and the designed sizes are outer ones.
// The frame is known only once a window has been shown, so the conversion takes the
// margins of `framed`, a window that the same window manager already decorates.

#include <QMargins>
#include <QSize>

class QWidget;

namespace qv {

// The frame margins of `framed`; zero when it has no frame (yet), or is null.
QMargins FrameMargins(const QWidget* framed);
void SetOuterSize(QWidget* w, QSize outer, const QWidget* framed);
void SetOuterMinimumSize(QWidget* w, QSize outer, const QWidget* framed);

}  // namespace qv
