#pragma once
// The control panel's track bar. A press on its groove steps the thumb and, held,
// repeats the step; every step sends a command to an actuator and blocks while it is
// answered, and the release of a press is lost under the message that may follow. So
// the window ends the repeat at every step it handles: each step is one the user
// asked for. Keys with Ctrl or Alt are the window's and never step it.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>

namespace qv {

class TCtrlTrackBar final : public QSlider {
 public:
  using QSlider::QSlider;
  // No further step follows from the press or the key that is being handled.
  void StopRepeat() {
    setRepeatAction(SliderNoAction);
    stopped_ = true;
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // The first step is taken inside the press, before the repeat is set up.
    stopped_ = false;
    QSlider::mousePressEvent(e);
    if (stopped_) setRepeatAction(SliderNoAction);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // The graphs' stepping keys reach the bar while their items are disabled: ignored,
    // such a key goes on to the window as any key that nothing handles.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
      e->ignore();
      return;
    }
    QSlider::keyPressEvent(e);
  }

 private:
  bool stopped_ = false;
};

}  // namespace qv
