/*
 * Draws a row of sunken text panels and asks for a repaint of one panel when its text changes.
 * Painting and repaint requests both take their rectangle from PanelRect, so they agree on where a
 * panel lies.
 */
#include "platform/StatusBar.h"

#include <qdrawutil.h>

#include <QPainter>

namespace qv {

TStatusBar::TStatusBar(QWidget* parent, std::vector<int> panelWidths) : QWidget(parent) {
  for (int w : panelWidths) panels_.push_back({w, {}});
  setFixedHeight(kHeight);
}

void TStatusBar::SetPanelText(int i, const QString& text) {
  Panel& p = panels_.at(static_cast<size_t>(i));
  if (p.Text == text) return;
  p.Text = text;
  update(PanelRect(i));
}

QRect TStatusBar::PanelRect(int i) const {
  int left = 0;
  for (int k = 0; k < i; ++k) left += panels_[static_cast<size_t>(k)].Width;
  const bool last = i == PanelCount() - 1;
  // Widths 100, 80 and 50 in a bar 300 wide give the last panel 120, not 50; max keeps it at 0
  // when the panels before it already fill the bar.
  const int width = last ? std::max(0, this->width() - left) : panels_[static_cast<size_t>(i)].Width;
  return {left, 0, width, height()};
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect r = PanelRect(i).adjusted(0, 2, -2, 0);
    qDrawShadePanel(&p, r, palette(), true, 1);
    const QRect text = r.adjusted(3, 0, -3, 0);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text,
               Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(panels_[static_cast<size_t>(i)].Text, Qt::ElideRight, text.width()));
  }
}

}  // namespace qv
