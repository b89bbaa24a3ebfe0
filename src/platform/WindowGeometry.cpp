/*
 * Converts outer window sizes to the client sizes that resize and setMinimumSize take, by
 * subtracting the frame margins measured on another window.
 */
#include "platform/WindowGeometry.h"

#include <QWidget>

namespace qv {

QMargins FrameMargins(const QWidget* framed) {
  if (!framed) return {};
  const QRect outer = framed->frameGeometry();
  const QRect inner = framed->geometry();
  return {inner.left() - outer.left(),
          inner.top() - outer.top(),
          outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

namespace {

// With margins of 4, 26, 4 and 4, an outer 808 x 634 becomes 800 x 604; without a frame the size
// passes unchanged.
QSize ClientOf(QSize outer, const QWidget* framed) {
  const QMargins m = FrameMargins(framed);
  return {outer.width() - m.left() - m.right(), outer.height() - m.top() - m.bottom()};
}

}  // namespace

void SetOuterSize(QWidget* w, QSize outer, const QWidget* framed) { w->resize(ClientOf(outer, framed)); }

void SetOuterMinimumSize(QWidget* w, QSize outer, const QWidget* framed) { w->setMinimumSize(ClientOf(outer, framed)); }

}  // namespace qv
