// The window's settings: one geometry, colour scheme and line width shared by all
// diagnostic windows, and each window type's ten data sets.

#include <QStringList>

#include "diag/DiagForm.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/WindowGeometry.h"

namespace qv {

namespace {

// Runs one read. A value that cannot be read keeps its default, and reading goes on,
// so that one bad value does not cost the others.
template <class F>
void ReadOne(QStringList& errors, F&& read) {
  try {
    read();
  } catch (const std::exception& e) {
    errors << QString::fromUtf8(e.what());
  }
}

}  // namespace

void TDiagForm::ReadSettings() {
  // Defaults first: whatever is missing or unreadable keeps them.
  GraphLineWidth = 1;
  for (int i = 1; i <= kDataSetCount; ++i) Sets[static_cast<size_t>(i - 1)] = DefaultDataSet(profile_, i);

  QStringList errors;
  TRegistry reg;
  if (reg.OpenKey(RegKeyBase, true)) {
    // The window is not decorated yet: its outer size is the designed one plus the frame
    // that the stored sizes are converted with, so that an unstored side keeps its size.
    const QWidget* framed = FramedReference();
    QSize outer = size().grownBy(FrameMargins(framed));
    QPoint pos = this->pos();
    const auto readIf = [&](const QString& name, auto&& apply) {
      ReadOne(errors, [&] {
        if (reg.ValueExists(name)) apply(reg.ReadInteger(name));
      });
    };
    readIf(RegDiagWindowWidth, [&](int v) { outer.setWidth(v); });
    readIf(RegDiagWindowHeight, [&](int v) { outer.setHeight(v); });
    readIf(RegDiagWindowLeft, [&](int v) { pos.setX(v); });
    readIf(RegDiagWindowTop, [&](int v) { pos.setY(v); });
    SetOuterSize(this, outer, framed);
    move(pos);
    ReadOne(errors, [&] {
      if (reg.ValueExists(RegDiagColorScheme))
        ColorScheme = reg.ReadInteger(RegDiagColorScheme);
      else
        reg.WriteInteger(RegDiagColorScheme, 0);
      reg.Flush();
    });
    ReadOne(errors, [&] {
      if (reg.ValueExists(RegDiagLineWidth))
        GraphLineWidth = reg.ReadInteger(RegDiagLineWidth);
      else
        reg.WriteInteger(RegDiagLineWidth, 1);
      reg.Flush();
    });
  }
  if (reg.OpenKey(*profile_.DataSetsRegKey, true)) {
    for (int i = 1; i <= kDataSetCount; ++i) {
      TDiagDataSet& set = Sets[static_cast<size_t>(i - 1)];
      ReadOne(errors, [&] {
        if (reg.ValueExists(RegDiagSetName(i))) set.Name = reg.ReadString(RegDiagSetName(i)).left(kDataSetNameMax);
      });
      for (int j = 1; j <= kGraphCount; ++j) {
        ReadOne(errors, [&] {
          if (reg.ValueExists(RegDiagSetIdx(i, j)))
            set.Idx[static_cast<size_t>(j - 1)] = reg.ReadInteger(RegDiagSetIdx(i, j));
        });
        ReadOne(errors, [&] {
          if (reg.ValueExists(RegDiagSetOpt(i, j)))
            set.Opt[static_cast<size_t>(j - 1)] = reg.ReadInteger(RegDiagSetOpt(i, j));
        });
      }
    }
  }
  reg.CloseKey();
  if (!errors.isEmpty()) Dialogs().ShowError(this, errors.join(QLatin1Char('\n')));
}

void TDiagForm::WriteSettings() {
  GuardedHandler(this, [&] {
    TRegistry reg;
    if (reg.OpenKey(RegKeyBase, true)) {
      // The normal bounds, also where the window manager has not restored them yet.
      const QRect outer = closeBounds_.marginsAdded(FrameMargins(this));
      reg.WriteInteger(RegDiagWindowWidth, outer.width());
      reg.WriteInteger(RegDiagWindowHeight, outer.height());
      reg.WriteInteger(RegDiagWindowLeft, outer.left());
      reg.WriteInteger(RegDiagWindowTop, outer.top());
      reg.Flush();
    }
    if (reg.OpenKey(*profile_.DataSetsRegKey, true)) {
      for (int i = 1; i <= kDataSetCount; ++i) {
        const TDiagDataSet& set = Sets[static_cast<size_t>(i - 1)];
        reg.WriteString(RegDiagSetName(i), set.Name);
        for (int j = 1; j <= kGraphCount; ++j) {
          reg.WriteInteger(RegDiagSetIdx(i, j), set.Idx[static_cast<size_t>(j - 1)]);
          reg.WriteInteger(RegDiagSetOpt(i, j), set.Opt[static_cast<size_t>(j - 1)]);
        }
      }
      reg.Flush();
    }
    reg.CloseKey();
  });
}

}  // namespace qv
