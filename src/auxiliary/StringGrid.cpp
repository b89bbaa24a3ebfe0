#include "auxiliary/StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace qv {

namespace {

// Qt's sections hold the grid line; the sizes given to the grid do not.
constexpr int kGridLine = 1;

// A cell's text stands two pixels from its left edge and one from its right.
constexpr int kTextMargins = 3;

// Draws a cell's text as the grids of the form do, two pixels from the left. Where a
// text is wider than its cell (a font wider than the form was made for), the grid's
// texts are narrowed to fit rather than cut, so that no digit of a value is lost:
// all by one measure, so that no value looks smaller than its neighbours.
class TFitTextDelegate : public QStyledItemDelegate {
 public:
  explicit TFitTextDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    const QRect room = opt.rect.adjusted(2, 0, -(kTextMargins - 2), 0);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(
        QPalette::Normal, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(opt.rect);
    const double squeeze = grid_->TextScale();
    if (squeeze < 1) {
      painter->translate(room.left(), 0);
      painter->scale(squeeze, 1.0);
      painter->drawText(
          QRectF(0, room.top(), room.width() / squeeze, room.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
      painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter->restore();
  }

 private:
  TStringGrid* grid_;
};

void SetUpHeader(QHeaderView* h) {
  h->setSectionResizeMode(QHeaderView::Fixed);
  h->setSectionsClickable(false);
  h->setHighlightSections(false);
  h->setMinimumSectionSize(1);
  h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  setItemDelegate(new TFitTextDelegate(this));
  SetUpHeader(horizontalHeader());
  SetUpHeader(verticalHeader());
  auto* proto = new QTableWidgetItem;
  proto->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  setItemPrototype(proto);
  Resize(5, 5);
  Rebuild();
}

void TStringGrid::SetColCount(int n) {
  n = std::max(n, 1);
  if (n == colCount_) return;
  if (n <= fixedCols_) fixedCols_ = n - 1;
  Resize(n, rowCount_);
  Rebuild();
}

void TStringGrid::SetRowCount(int n) {
  n = std::max(n, 1);
  if (n == rowCount_) return;
  if (n <= fixedRows_) fixedRows_ = n - 1;
  Resize(colCount_, n);
  Rebuild();
}

void TStringGrid::SetFixedCols(int n) {
  n = std::clamp(n, 0, std::min(1, colCount_ - 1));
  if (n == fixedCols_) return;
  fixedCols_ = n;
  Rebuild();
}

void TStringGrid::SetFixedRows(int n) {
  n = std::clamp(n, 0, std::min(1, rowCount_ - 1));
  if (n == fixedRows_) return;
  fixedRows_ = n;
  Rebuild();
}

void TStringGrid::SetDefaultColWidth(int w) {
  defaultColWidth_ = w;
  std::fill(colWidths_.begin(), colWidths_.end(), w);
  Rebuild();
}

void TStringGrid::SetDefaultRowHeight(int h) {
  rowHeight_ = h;
  Rebuild();
}

void TStringGrid::SetColWidth(int col, int w) {
  colWidths_[col] = w;
  Rebuild();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  cells_[Index(col, row)] = text;
  scaleKnown_ = false;
  ShowCell(col, row);
}

double TStringGrid::TextScale() const {
  if (scaleKnown_) return scale_;
  scale_ = 1;
  const QFontMetricsF fm(font());
  for (int r = fixedRows_; r < rowCount_; ++r)
    for (int c = fixedCols_; c < colCount_; ++c) {
      const qreal width = fm.horizontalAdvance(cells_[Index(c, r)]);
      const int room = colWidths_[c] - kTextMargins;
      if (width > room && room > 0) scale_ = std::min(scale_, room / width);
    }
  scaleKnown_ = true;
  return scale_;
}

void TStringGrid::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) scaleKnown_ = false;
  QTableWidget::changeEvent(e);
}

void TStringGrid::Resize(int cols, int rows) {
  std::vector<QString> cells(size_t(cols) * rows);
  for (int r = 0; r < std::min(rows, rowCount_); ++r)
    for (int c = 0; c < std::min(cols, colCount_); ++c) cells[size_t(r) * cols + c] = cells_[Index(c, r)];
  cells_ = std::move(cells);
  colWidths_.resize(cols, defaultColWidth_);
  colCount_ = cols;
  rowCount_ = rows;
}

void TStringGrid::Rebuild() {
  scaleKnown_ = false;
  clear();
  setColumnCount(colCount_ - fixedCols_);
  setRowCount(rowCount_ - fixedRows_);
  horizontalHeader()->setVisible(fixedRows_ > 0);
  verticalHeader()->setVisible(fixedCols_ > 0);
  horizontalHeader()->setFixedHeight(rowHeight_ + kGridLine);
  verticalHeader()->setDefaultSectionSize(rowHeight_ + kGridLine);
  if (fixedCols_ > 0) verticalHeader()->setFixedWidth(colWidths_[0] + kGridLine);
  for (int c = fixedCols_; c < colCount_; ++c) {
    setHorizontalHeaderItem(c - fixedCols_, new QTableWidgetItem);
    horizontalHeader()->resizeSection(c - fixedCols_, colWidths_[c] + kGridLine);
  }
  for (int r = fixedRows_; r < rowCount_; ++r) setVerticalHeaderItem(r - fixedRows_, new QTableWidgetItem);
  for (int r = 0; r < rowCount_; ++r)
    for (int c = 0; c < colCount_; ++c)
      if (!cells_[Index(c, r)].isEmpty()) ShowCell(c, r);
  // The first cell of the body is the current one, as in a freshly made grid.
  if (rowCount() > 0 && columnCount() > 0) setCurrentCell(0, 0);
}

void TStringGrid::ShowCell(int col, int row) {
  const QString& text = cells_[Index(col, row)];
  if (row < fixedRows_ && col < fixedCols_) return;  // the corner shows nothing
  if (row < fixedRows_) {
    horizontalHeaderItem(col - fixedCols_)->setText(text);
  } else if (col < fixedCols_) {
    verticalHeaderItem(row - fixedRows_)->setText(text);
  } else if (QTableWidgetItem* it = item(row - fixedRows_, col - fixedCols_)) {
    it->setText(text);
  } else {
    it = itemPrototype()->clone();
    it->setText(text);
    setItem(row - fixedRows_, col - fixedCols_, it);
  }
}

}  // namespace qv
