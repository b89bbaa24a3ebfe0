#pragma once
// A status bar of fixed-width panels along the bottom of a window, the last one running
// to the right edge. Panels show a text; other controls may be placed on top of them.

#include <QString>
#include <QWidget>
#include <vector>

namespace qv {

class TStatusBar : public QWidget {
 public:
  static constexpr int kHeight = 21;

  TStatusBar(QWidget* parent, std::vector<int> panelWidths);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  int PanelWidth(int i) const { return panels_.at(static_cast<size_t>(i)).Width; }
  QString PanelText(int i) const { return panels_.at(static_cast<size_t>(i)).Text; }
  void SetPanelText(int i, const QString& text);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  struct Panel {
    int Width;
    QString Text;
  };
  QRect PanelRect(int i) const;
  std::vector<Panel> panels_;
};

}  // namespace qv
