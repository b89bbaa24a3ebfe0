// The data-set editor, opened from "Изменить наборы данных".

#include <QScopeGuard>
#include <memory>

#include "auxiliary/SetEditor.h"
#include "diag/DiagForm.h"
#include "platform/Dialogs.h"

namespace qv {

void TDiagForm::miChangeSetClick() {
  // Declared first so that the variable is cleared only after the dialog is gone, also
  // when an error ends its run.
  auto clear = qScopeGuard([] { frmSetEditor = nullptr; });
  auto editor = std::make_unique<TfrmSetEditor>(this);
  frmSetEditor = editor.get();
  editor->Setup({.Window = this,
                 .Sets = &Sets,
                 .SetMenuItems = &SetMenuItems,
                 .ParamNames = &ParamNames,
                 .ApplyCurrentSet = [this] { ApplyCurrentSet(); }});
  Dialogs().ExecModal(editor.get());
}

}  // namespace qv
