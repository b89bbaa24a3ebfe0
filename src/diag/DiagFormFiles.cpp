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

}  // namespace

void TDiagForm::miSaveDiagDataClick() {
  // The range is fixed now, before any dialog: records that the poll cycle appends
  // meanwhile are not part of it. Record numbers keep it inside the recording.
  const TRecording& r = recording_;
  TRecordRange range;
  if (r.Mark1Index >= 0 && r.Mark2Index >= 0) {
    range = RangeBetweenMarks(r.Mark1Index, r.Mark2Index, r.RecordCount);
  } else {
    if (Dialogs().Confirm(this, kSaveAllQuestion) != TAnswer::Yes) return;
    range = RangeBefore(r.RecordNumber(r.LastDrawnRecord), r.RecordCount);
  }
  const int64_t size = r.RecordSize();
  SaveDataRange(r.DataStart() + range.First * size, range.Count * size);
}

void TDiagForm::SaveDataRange(const uint8_t* Start, int64_t Length) {
  const QString name = Dialogs().GetSaveFileName(this, SaveDialogFilter, SaveDialogDefaultExt);
  if (name.isEmpty()) return;
  Guarded([&] {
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
  Guarded([&] {
    TRecording& r = recording_;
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
        count = file.ReadRecords(r.BufferBase(), static_cast<int64_t>(r.BufferSize()), r.RecordSize());
        inFile = file.RecordsInFile(r.RecordSize());
      }
      PanelADC->setVisible(false);
      PanelADC->setFixedHeight(0);
      miADC->setChecked(false);
      FormResize();
      r.Loaded(count);
      // One past the last loaded record, so that saving everything afterwards covers all.
      for (TfrmGraph* g : Graphs) {
        g->LastIndex = count;
        g->CursorToEnd();
        g->RedrawGraph();
      }
    }
    // The rest of a larger file is left out, and the file stays as it is.
    if (inFile > LoadableRecords(static_cast<int64_t>(r.BufferSize()), r.RecordSize()))
      ShowMessage(QStringLiteral("Файл %1 содержит больше записей, чем помещается в памяти.\n"
                                 "Загружено записей: %2 из %3.")
                      .arg(name)
                      .arg(count)
                      .arg(inFile));
  });
}

}  // namespace qv
