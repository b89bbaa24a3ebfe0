#pragma once
// The design that the four diagnostic windows share. Everything they have in common
// lives here once; what differs is data (the controller profile and the window design,
// kept with each controller in the core) and a few overrides in each window's own unit.
//
// The shared behaviour is spread over files by subject:
//   DiagForm.cpp          form, menus, status bar, creation, showing, layout, closing
//   DiagFormBlocking.cpp  how the window behaves while a command or a tick blocks it
//   DiagFormSettings.cpp  the settings read at creation and written at closing
//   DiagFormRecording.cpp recording buffer, pause and stop, zoom, stepping, marks
//   DiagFormLink.cpp      the window's part of the connection set-up and session end
//   DiagFormPoll.cpp      the window's part of the poll cycle, and the converter panel
//   DiagFormFiles.cpp     recording files and the text export
//   DiagFormServices.cpp  the controller services of the "Сведения" menu
//   DiagFormCtrl.cpp      the control panel: direct control of the actuators
//   DiagFormIdent.cpp     its identification dialog
//   DiagFormSets.cpp      the data-set editor's opening
//   DiagFormEval.cpp      the measurement over the marked stretch
// Every exchange with the controller is the window's TDiagSession's (core/DiagSession.h),
// which keeps its state to itself: the handlers call into it and show what it returns.

#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/DiagConst.h"
#include "core/DiagSession.h"
#include "core/LinkProfile.h"
#include "core/Profile.h"
#include "core/WindowDesign.h"
#include "diag/CtrlTrackBar.h"
#include "graph/Recording.h"
#include "graph/RecordingView.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace qv {

class TCancellableMessage;
class TfrmGraph;
class TStatusBar;
class TFormErrList;
class TFormBLM;
class TFormMSF;
struct TIdentProfile;

// The filters of the two file dialogs.
extern const QString SaveDialogFilter;
extern const QString OpenDialogFilter;

// The window drives a TDiagSession and shows what it returns and reports.
class TDiagForm : public QDialog, private TSessionWindow {
 public:
  ~TDiagForm() override;

  // ---- Shared with the data-set editor and the child windows ----
  // Sets[i - 1] is data set i (1..10).
  std::array<TDiagDataSet, kDataSetCount> Sets{};
  // The ten set entries of the "Данные" menu; SetMenuItems[i - 1] shows Sets[i - 1].Name.
  std::array<QAction*, kDataSetCount> SetMenuItems{};
  // Entry i (1..N) names parameter descriptor i; entry 0 and those after N are empty.
  std::array<QString, 256> ParamNames;
  // Bits shared with the child windows (TagErrListOpen and the others).
  int32_t Tag = 0;

  // Loads Sets[CurrentSet] into the seven graphs.
  virtual void ApplyCurrentSet();

  // Builds the window's run-time parts (FormCreate); the creator calls it once, after
  // it has pointed the window's instance variable at the window.
  void Create();

  const TControllerProfile& Profile() const { return profile_; }
  const TLinkProfile& Link() const { return link_; }
  // The controller session, for what the window's users ask of its state.
  const TDiagSession& Session() const { return session_; }
  // The buffer, its records and the graphs' shared view of them.
  TRecording& Recording() { return recording_; }
  const TRecording& Recording() const { return recording_; }

  // ---- Components ----
  QMenuBar* MenuDiag = nullptr;
  QMenu* smenuSets = nullptr;  // "Данные"
  QAction* miSaveDiagData = nullptr;
  QAction* miOpenDiagData = nullptr;
  QAction* miResetData = nullptr;
  QAction* miEval = nullptr;  // VKT only; nullptr elsewhere
  QAction* miCancelSelect = nullptr;
  QAction* N1 = nullptr;
  QAction* miChangeSet = nullptr;
  QAction* N2 = nullptr;
  QMenu* smenuParams = nullptr;  // "Сведения"
  QAction* miParams = nullptr;   // its entry in the menu bar
  QAction* miErrList = nullptr;
  QAction* miID = nullptr;
  QAction* miComplect = nullptr;  // VKT only
  QAction* miECUReset = nullptr;
  QAction* miECUInit = nullptr;     // Bosch windows only
  QAction* miImmoStatus = nullptr;  // VKT and M7.9.7 EURO-2 only
  QAction* miADC = nullptr;
  QAction* miLearn1 = nullptr;   // VKT only
  QAction* miLearn2 = nullptr;   // VKT only
  QAction* miMisfire = nullptr;  // VKT only
  QAction* miConnect = nullptr;
  QAction* miStop = nullptr;
  QAction* miPause = nullptr;
  QAction* miWide = nullptr;
  QAction* miNarrow = nullptr;
  QAction* miLeft = nullptr;
  QAction* miRight = nullptr;
  QAction* miFrameLeft = nullptr;
  QAction* miFrameRight = nullptr;

  QWidget* ClientArea = nullptr;  // everything below the menu bar
  TStatusBar* StatusBar = nullptr;
  QFrame* panelCtrl = nullptr;      // the actuator controls
  QCheckBox* cbCtrl = nullptr;      // direct control of the actuators
  QComboBox* comboCtrl = nullptr;   // the item under control
  QLineEdit* eCtrl = nullptr;       // its state
  TCtrlTrackBar* tbCtrl = nullptr;  // its value; bOn and bOff lie where it lies
  QPushButton* bOn = nullptr;
  QPushButton* bOff = nullptr;
  QFrame* PanelADC = nullptr;  // the converter channel readings: a static text per
                               // channel of the window's table, named as the channel
  // The child windows placed in this window: the newest instance of each, or none.
  QPointer<TFormErrList> FormErrList;
  QPointer<TFormBLM> FormBLM;
  QPointer<TFormMSF> FormMSF;
  QTimer* ComTimer = nullptr;
  // The status pictures: 0 hourglass, 1 red cross, 2 green tick, 3 grey engine, 4 yellow engine.
  std::array<QPixmap, 5> il16;
  QLabel* LinkImage = nullptr;
  QLabel* LinkLabel = nullptr;
  QLabel* ErrImage = nullptr;
  QLabel* ErrLabel = nullptr;

  // ---- Window fields ----
  // Those of the connection and the poll are the session's own (Session()); those of
  // the recording are in Recording().
  uint32_t KeyRepeatCount = 0;
  int32_t CurrentSet = 0;  // 1..10
  // What Paused freezes: the display only, or the recording too (keep-alive only).
  enum TStopMode : int32_t { PauseOnly = 0, StopRequests = 1 };
  TStopMode StopMode = PauseOnly;
  std::array<TParamDescriptor, kGraphCount> CurrentDescriptors{};
  bool Paused = false;
  std::array<TfrmGraph*, kGraphCount> Graphs{};  // Graphs[j - 1] is graph j, top to bottom
  int32_t ColorScheme = 0;
  int32_t GraphLineWidth = 0;

  // ---- Layout and data sets ----
  virtual void FormShow();
  void FormResize();
  void miSetClick(QAction* Sender);
  // Writes the application's current hint into status panel 3.
  void AppHint(const QString& hint);
  // "Ошибки" is enabled while the latest main record reports errors and "Сведения" is enabled.
  void SetErrListEnabled(bool enabled);
  QString SaveDialogDefaultExt;

  // ---- Recording, pause and navigation ----
  // Records the main record's response (`resp`, `len` bytes, service identifier first)
  // as a new sample taken at the system tick count `tick` (ms).
  void AppendSample(const uint8_t* resp, int len, uint32_t tick);
  void miResetDataClick();
  void miPauseClick(QAction* Sender);  // Sender nullptr: only toggles the frozen state
  void miWideClick();
  void miNarrowClick();
  void miLeftClick();
  void miRightClick();
  void miFrameLeftClick();
  void miFrameRightClick();
  void miCancelSelectClick();
  void smenuSetsClick();
  void FormKeyPress(QChar key);
  void FormKeyUp();
  void GraphCursorMove(TfrmGraph* Sender);
  void GraphMarksChanged(TfrmGraph* Sender);
  // Enables the items that need both selection marks.
  void UpdateSelectionItems();

  // ---- Connection (DiagFormLink.cpp) and poll cycle (DiagFormPoll.cpp): the
  // session's, with what the window shows of them ----
  void miConnectClick();
  bool Connect();
  void Disconnect();
  // The silent re-establishment after a failed poll request (windows whose link data
  // says so); false when it failed and the window has disconnected.
  bool Reconnect();
  void SetLinkStatus(TLinkStatus State);
  void ComTimerTimer();
  void miADCClick();
  // A connection set-up is running (and processing messages between its attempts).
  bool SetupRunning() const { return session_.SetupRunning(); }
  // False while the window runs its events without input: the desktop's clicks and keys
  // are dropped then, or wait for the set-up's next look at them.
  bool TakesInput() const { return !withoutInput_; }

  // ---- Control panel (DiagFormCtrl.cpp) ----
  // Refreshes during which the text that a routine button set stays.
  int32_t CtrlTextHold = 0;
  void cbCtrlClick(QObject* Sender);
  // Reads and shows the state of the selected item; the poll cycle calls it on every
  // fifth tick while direct control is on, with the timer as Sender, and then a
  // refusal shows no message.
  void comboCtrlChange(QObject* Sender);
  // Sends the selected item's change: bOn switches on, any other Sender off.
  void tbCtrlChange(QObject* Sender);
  // Hands every item back to the controller.
  void ReleaseControls();
  // tbCtrlChange as the track bar's change event, or not: moving the thumb in code
  // must send nothing.
  void AttachCtrlChange();
  void DetachCtrlChange();
  const TActuatorTable& Actuators() const { return *link_.Actuators; }

  // ---- Recording files and text export (DiagFormFiles.cpp) ----
  void miSaveDiagDataClick();
  // Saves `Length` bytes (whole records) from `Start` in the recording buffer, as the
  // file that the user chooses: a text export for a .txt name, else a recording file.
  void SaveDataRange(const uint8_t* Start, int64_t Length);
  void miOpenDiagDataClick();

  // ---- Data-set editor (DiagFormSets.cpp) and measurement (DiagFormEval.cpp) ----
  void miChangeSetClick();
  void miEvalClick();

  // ---- Controller services and child windows (DiagFormServices.cpp) ----
  void miErrListClick();
  void miIDClick();
  void miECUResetClick(QAction* Sender);  // also "Инициализация ЭБУ"
  void miLearn1Click(QAction* Sender);    // both learning-memory banks
  void miMisfireClick();
  void miComplectClick();
  void miImmoStatusClick();

 protected:
  TDiagForm(const TControllerProfile& profile, const TLinkProfile& link, const TDiagWindowDesign& design,
            QWidget* parent);

  virtual void FormCreate();
  virtual void FormClose();

  // What a window's controller does differently with direct control. The probe runs
  // when direct control is switched on; false: nothing more happens. An item that
  // needs the probe's support is neither read, set nor released without it; selected,
  // it shows ShowUnsupportedItem instead.
  virtual bool ProbeDirectControl() { return true; }
  virtual bool ItemSupported(const TActuatorItem& item) const;
  virtual void ShowUnsupportedItem() {}
  // Reads the state of `id` without touching polling or the connection.
  TCtrlProbe ProbeItem(uint8_t id) { return session_.ProbeItem(id); }
  // Every message of the window, after what the desktop sent meanwhile.
  void ShowMessage(const QString& text) override;

  bool event(QEvent* e) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildMenu();
  void BuildClientArea();
  QAction* AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut, void (TDiagForm::*handler)());
  QAction* AddSenderItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                         void (TDiagForm::*handler)(QAction*));
  // The blocking model (DiagFormBlocking.cpp). A command runs inside a block unless the
  // window is closing or waits to; no error escapes into Qt.
  class TBlock {
   public:
    explicit TBlock(TDiagForm& form);
    ~TBlock();
    TBlock(const TBlock&) = delete;
    TBlock& operator=(const TBlock&) = delete;

   private:
    TDiagForm& form_;
  };
  void Run(const std::function<void()>& command);
  // Runs a handler whose error message, like any other, first takes up a waiting close.
  void Guarded(const std::function<void()>& handler);
  void OnComTimer();
  void LayoutBottomPanels();
  const QWidget* FramedReference();
  using TGraphStep = void (TfrmGraph::*)();
  // byKey: the item's shortcut, whose held key's repeats are throttled.
  void Navigate(TGraphStep step, bool byKey);
  // The graph operation of a stepping or framing item; nullptr for any other object.
  TGraphStep NavigationStep(const QObject* item) const;
  void UpdateParamsItems();
  void CreateGraphs();
  static const TParamDescriptor& EmptyDescriptor();
  void ReadSettings();
  void WriteSettings();
  void ReleaseBuffer();

  // Control panel.
  void BuildCtrlPanel();
  void PlaceCtrlControls();
  const TActuatorItem* SelectedItem() const;
  void ShowItemControls(const TActuatorItem& item);
  void SetItemControlsEnabled(bool on);
  bool CtrlSessionUp() const;

  // Connection.
  void BuildLinkControls();
  void CloseChildWindows();
  // Carries out a close that waited for the outermost block to end.
  void CloseIfWaiting();
  // The window has just taken input (an event loop with input ran).
  void InputTaken();
  // What the desktop sent meanwhile, with no command or tick run and without its input,
  // which is dropped, or kept for the set-up's next look at it.
  enum class TInputKept { Dropped, ForTheSetup };
  void RunEventsWithoutInput(TInputKept kept);
  // What the desktop sent while the window was blocked, its input dropped: a close
  // among it is taken up before a modal message would drop it.
  void TakeUpBlockedClose();
  // Before a dialog of a block: false when a close waits, and the dialog stays shut.
  bool MayOpenDialog();
  // Whether a command's exchange brought its value; if not, shows why, where it says.
  template <class T>
  bool Succeeded(const TOutcome<T>& outcome) {
    if (!outcome && !outcome.Failure.isEmpty()) ShowMessage(outcome.Failure);
    return static_cast<bool>(outcome);
  }

  // What the session reports and asks (DiagFormLink.cpp, DiagFormPoll.cpp,
  // DiagFormRecording.cpp).
  void ShowLinkStatus(TLinkStatus state) override { SetLinkStatus(state); }
  int32_t WindowTag() const override { return Tag; }
  void CodesCleared() override { Tag &= ~TagClearCodes; }
  bool CloseWaiting() const override { return closeWaiting_; }
  int32_t PortNumber() const override;
  void OpenSetupMessage() override;
  bool SetupCancelled() const override;
  void CloseSetupMessage() override;
  void SetupFailed(const QString& text) override;
  void ProcessPendingMessages() override;
  void RepaintWithoutInput() override;
  void ShowBusy(bool busy) override;
  void PrepareSessionStart() override;
  void SessionStarted() override;
  void SessionEnding() override;
  void SessionEnded() override;
  bool Stopped() const override { return Paused && StopMode == StopRequests; }
  void ShowErrorCount(uint8_t n) override;
  void SampleAppended(int index) override;
  void RecordingStopped() override;
  bool DirectControlOn() const override;
  void RefreshActuator() override;
  bool ConvertersShown() const override;
  void ShowAdcValue(size_t i, double value) override;
  void ShowTroubleCodes(const TDtcList& list) override;
  void ShowMisfire(const TMisfireRows& rows) override;

  const TControllerProfile& profile_;
  const TLinkProfile& link_;
  const TDiagWindowDesign design_;
  // What the session appends to, the graphs draw and the files save and load; its
  // buffer lives from the window's creation to its closing.
  TRecording recording_;
  TDiagSession session_;
  bool created_ = false;  // FormCreate has finished: ticks may run the poll step
  bool closing_ = false;  // FormClose has begun: no command or tick may run any more
  bool resizeAttached_ = false;
  bool errListWanted_ = false;
  QRect closeBounds_;  // the normal bounds taken at closing, to be stored

  std::vector<QLabel*> adcTexts_;  // in the order of the link data's channels
  std::unique_ptr<TCancellableMessage> setupMessage_;
  int blockDepth_ = 0;         // blocks running, nested
  bool withoutInput_ = false;  // events run without input: no command or tick may start
  QElapsedTimer sinceInput_;   // since the window last took input
  QElapsedTimer sinceEvents_;  // since it last ran its events at all
  bool closeWaiting_ = false;  // a close waits for the outermost block to end
  int closeResult_ = 0;
  bool keyAutoRepeat_ = false;          // the latest key pressed for a shortcut is a held key's repeat
  QMetaObject::Connection ctrlChange_;  // tbCtrlChange on the track bar, while attached
};

}  // namespace qv
