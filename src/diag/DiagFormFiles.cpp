// Recording files and the text export of the diagnostic windows.
#include <QAction>
#include <QFrame>

#include "core/RecordingFile.h"
#include "core/SaveRange.h"
#include "core/TextExport.h"
#include "diag/DiagForm.h"
#include "graph/FrmGraph.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"

namespace qv {

namespace {

const QString kSaveAllQuestion = QStringLiteral(
    "Область данных для записи в файл не задана. Сохранить все?\n\nЗамечание: чтобы задать область для записи, "
    "необходимо отметить на графике ее начало и конец, используйте для выделения мышь, начальную точку отмечайте, "
    "удерживая Ctrl, а конечную - удерживая Alt.");

// Record number of `record` in `recording`, or -1 for none (nothing drawn yet, or an
// address that does not lie in the buffer).
int64_t RecordNumber(const TRecording& recording, const uint8_t* record) {
  if (!record || !recording.DataStart || recording.RecordSize <= 0) return -1;
  const auto at = reinterpret_cast<uintptr_t>(record), start = reinterpret_cast<uintptr_t>(recording.DataStart);
  if (at < start || at > reinterpret_cast<uintptr_t>(recording.DataEnd)) return -1;
  return static_cast<int64_t>((at - start) / static_cast<uintptr_t>(recording.RecordSize));
}

}  // namespace

void TDiagForm::miSaveDiagDataClick() {
  // The range is fixed now, before any dialog: records that the poll cycle appends
  // meanwhile are not part of it. Record numbers keep it inside the recording.
  TRecordRange range;
  if (recording_.Mark1Index >= 0 && recording_.Mark2Index >= 0) {
    range = RangeBetweenMarks(recording_.Mark1Index, recording_.Mark2Index, recording_.RecordCount);
  } else {
    if (Dialogs().Confirm(this, kSaveAllQuestion) != TAnswer::Yes) return;
    range = RangeBefore(RecordNumber(recording_, recording_.LastDrawnRecord), recording_.RecordCount);
  }
  const int64_t size = profile_.RecordSize;
  SaveDataRange(recording_.DataStart + range.First * size, range.Count * size);
}

void TDiagForm::SaveDataRange(const uint8_t* Start, int64_t Length) {
  const QString name = Dialogs().GetSaveFileName(this, SaveDialogFilter, SaveDialogDefaultExt);
  if (name.isEmpty()) return;
  GuardedHandler(this, [&] {
    const TWaitCursor hourglass;
    if (SaveKindOf(name) == TSaveKind::TextExport)
      WriteTextExport(name, profile_.ExportColumns, profile_.RecordSize, Start, Length, ExportDecimalSeparator());
    else
      WriteRecordingFile(name, FileSignature(profile_.FileTypeByte), Start, Length);
  });
}

void TDiagForm::miOpenDiagDataClick() {
  const QString name = Dialogs().GetOpenFileName(this, OpenDialogFilter, QString());
  if (name.isEmpty()) return;
  GuardedHandler(this, [&] {
    int32_t count = 0;
    int64_t inFile = 0;
    {
      const TWaitCursor hourglass;
      {
        // A file that cannot be opened or is not this window's leaves the window as it was.
        TRecordingFileReader file(name, FileSignature(profile_.FileTypeByte));
        // Cleared before the records arrive, so that the clearing cannot touch their
        // bytes, and a failed read leaves an empty recording, not the earlier one's bytes.
        miResetDataClick();
        count = file.ReadRecords(BufferBase, static_cast<int64_t>(kRecordingBufferSize), profile_.RecordSize);
        inFile = file.RecordsInFile(profile_.RecordSize);
      }
      PanelADC->setVisible(false);
      PanelADC->setFixedHeight(0);
      miADC->setChecked(false);
      FormResize();
      recording_.RecordCount = count;
      recording_.SetBuffer(BufferBase, kRecordingBufferSize);
      WritePtr = BufferBase;
      // One past the last loaded record, so that saving everything afterwards covers all.
      for (TfrmGraph* g : Graphs) {
        g->LastIndex = count;
        g->CursorToEnd();
        g->RedrawGraph();
      }
    }
    // The rest of a larger file is left out, and the file stays as it is.
    if (inFile > LoadableRecords(static_cast<int64_t>(kRecordingBufferSize), profile_.RecordSize))
      Dialogs().ShowMessage(this,
                            QStringLiteral("Файл %1 содержит больше записей, чем помещается в памяти.\n"
                                           "Загружено записей: %2 из %3.")
                                .arg(name)
                                .arg(count)
                                .arg(inFile));
  });
}

}  // namespace qv
