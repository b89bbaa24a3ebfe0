#pragma once
// The trouble-code list: the codes the poll cycle last read, and the button that asks
// the poll cycle to clear them.

#include "auxiliary/ChildWindow.h"
#include "core/DtcList.h"

namespace qv {

class TStringGrid;

class TFormErrList : public TChildWindow {
  Q_OBJECT

 public:
  TFormErrList(QWidget* parent, int32_t& parentTag);

  // Replaces the code rows by the list up to its first zero Code; a list without one
  // shows no codes.
  void ShowList(const TDtcList& list);

  TStringGrid* Grid = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "Сброс"
  QPushButton* BitBtn2 = nullptr;  // "Закрыть"

 private:
  void bClrClick();
};

}  // namespace qv
