// The window's settings: one geometry, colour scheme and line width shared by all
// diagnostic windows, and each window type's ten data sets.

#include <QStringList>
#include <functional>

#include "diag/DiagForm.h"
#include "diag/MainForm.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/WindowGeometry.h"

namespace qv {

namespace {

// Runs one read; a value that cannot be read keeps its default, and reading goes on.
void ReadOne(QStringList& errors, const std::function<void()>& read) {
  try {
    read();
  } catch (const std::exception& e) {
    errors << QString::fromUtf8(e.what());
  }
}

}  // namespace

void TDiagForm::ReadSettings() {
  QStringList errors;
  {
    TRegistry reg;
    if (reg.OpenKey(RegKeyBase, true)) {
      QSize outer = frameGeometry().size();
      QPoint pos = this->pos();
      ReadOne(errors, [&] { if (reg.ValueExists(RegDiagWindowWidth)) outer.setWidth(reg.ReadInteger(RegDiagWindowWidth)); });
      ReadOne(errors, [&] { if (reg.ValueExists(RegDiagWindowHeight)) outer.setHeight(reg.ReadInteger(RegDiagWindowHeight)); });
      ReadOne(errors, [&] { if (reg.ValueExists(RegDiagWindowLeft)) pos.setX(reg.ReadInteger(RegDiagWindowLeft)); });
      ReadOne(errors, [&] { if (reg.ValueExists(RegDiagWindowTop)) pos.setY(reg.ReadInteger(RegDiagWindowTop)); });
      SetOuterSize(this, outer, MForm);
      move(pos);
      ReadOne(errors, [&] {
        if (reg.ValueExists(RegDiagColorScheme)) ColorScheme = reg.ReadInteger(RegDiagColorScheme);
        else reg.WriteInteger(RegDiagColorScheme, 0);
      });
      ReadOne(errors, [&] {
        if (reg.ValueExists(RegDiagLineWidth)) GraphLineWidth = reg.ReadInteger(RegDiagLineWidth);
        else reg.WriteInteger(RegDiagLineWidth, 1);
      });
    }
  }
  if (!errors.isEmpty()) Dialogs().ShowError(this, errors.join(QLatin1Char('\n')));
}

void TDiagForm::WriteSettings() {
  GuardedHandler(this, [&] {
    TRegistry reg;
    if (!reg.OpenKey(RegKeyBase, true)) return;
    const QRect outer = frameGeometry();
    reg.WriteInteger(RegDiagWindowWidth, outer.width());
    reg.WriteInteger(RegDiagWindowHeight, outer.height());
    reg.WriteInteger(RegDiagWindowLeft, outer.left());
    reg.WriteInteger(RegDiagWindowTop, outer.top());
  });
}

}  // namespace qv
