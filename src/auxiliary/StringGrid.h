#pragma once
// A grid of texts addressed as the program's windows address their tables: cell
// (column, row) counts the fixed heading row and column too. At most one fixed row and
// one fixed column; they are drawn as the view's headers, so they stay in place when
// the body scrolls. Widths and heights are those of the cells without the grid line.

#include <QString>
#include <QTableWidget>
#include <vector>

namespace qv {

class TStringGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetColCount(int n);
  // As in every such grid, no fewer rows than fixed ones plus one: a row count at or
  // below the fixed rows takes the fixed rows down with it.
  void SetRowCount(int n);
  void SetFixedCols(int n);
  void SetFixedRows(int n);

  void SetDefaultColWidth(int w);
  void SetDefaultRowHeight(int h);
  void SetColWidth(int col, int w);
  int ColWidth(int col) const { return colWidths_[col]; }
  int RowHeight() const { return rowHeight_; }

  QString Cell(int col, int row) const { return cells_[Index(col, row)]; }
  void SetCell(int col, int row, const QString& text);

  // The measure by which the body's texts are drawn narrower: 1 while every text fits
  // its cell, else what the widest one for its cell needs.
  double TextScale() const;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  int Index(int col, int row) const { return row * colCount_ + col; }
  void Resize(int cols, int rows);
  void Rebuild();
  void ShowCell(int col, int row);

  int colCount_ = 0, rowCount_ = 0, fixedCols_ = 0, fixedRows_ = 0;
  int defaultColWidth_ = 64, rowHeight_ = 24;
  std::vector<int> colWidths_;
  std::vector<QString> cells_;  // row by row, fixed cells included
  mutable double scale_ = 1;
  mutable bool scaleKnown_ = false;
};

}  // namespace qv
