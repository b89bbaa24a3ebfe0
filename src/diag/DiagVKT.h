#pragma once
// The diagnostic window of one controller type: its profile, its design and what it
// does differently from the shared design.

#include <QString>
#include <cstdint>
#include <memory>

#include "diag/DiagForm.h"

class QTimer;

namespace qv {

class TFormDiagVKT : public TDiagForm {
 public:
  explicit TFormDiagVKT(QWidget* parent = nullptr);
  ~TFormDiagVKT() override;

  // The CO-control probe result and the self-closing message.
  bool TimedMsgShown = false;
  bool CoSupported = false;
  std::unique_ptr<QWidget> TimedMsgForm;
  QTimer* TimedMsgTimer = nullptr;
  int32_t TimedMsgTime = 0;

  void FormShow() override;
  // Shows `Msg` without waiting, for `TimeMs` milliseconds after its last showing.
  void ShowTimedMessage(const QString& Msg, int32_t TimeMs);
  void TimedMessageTimer();

 protected:
  void FormCreate() override;
  void FormClose() override;
  // Switching direct control on asks whether the firmware lets the CO potentiometer
  // be driven.
  bool ProbeDirectControl() override;
  bool ItemSupported(const TActuatorItem& item) const override;
  void ShowUnsupportedItem() override;

 private:
  void ReleaseTimedMessage();
  QString timedMsgText_;
};

// The open window of this type, from before its creation steps until it is destroyed.
extern TFormDiagVKT* FormDiagVKT;

}  // namespace qv
