// The measurement over the marked stretch of the recording ("Измерения").

#include "core/Measurement.h"
#include "diag/DiagForm.h"
#include "graph/NumberFormat.h"
#include "platform/Dialogs.h"

namespace qv {

void TDiagForm::miEvalClick() {
  if (!miEval || !profile_.Measurement) return;
  // Computed before the message opens: samples that ticks append under it change nothing.
  const std::optional<TMeasurement> m = MeasureMarkedStretch(recording_, *profile_.Measurement);
  if (!m) return;
  ShowMessage(MeasurementText(*m, UserDecimalSeparator()));
}

}  // namespace qv
