// Saving, exporting and opening recordings from a diagnostic window.
#include <sys/stat.h>

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "core/RecordingFile.h"
#include "graph/FrmGraph.h"
#include "support/DiagWindowFixture.h"
#include "support/FileTestSupport.h"

namespace qv::test {
namespace {

// Compares what the window saves with its recording in memory byte for byte, and what it opens
// with the file it came from. Recorded fills a window with samples, Save and Open queue a file
// name and run the menu command, and the outcome is checked against Header and Records. Names and
// answers must be in `dialogs` before the command runs, because the command takes them while it
// executes. With both marks set no question is asked; without them an answer has to be queued as
// well. The files go into a temporary folder that disappears with the fixture.
const QString kSaveAllQuestion = QStringLiteral(
    "Область данных для записи в файл не задана. Сохранить все?\n\nЗамечание: чтобы задать область для записи, "
    "необходимо отметить на графике ее начало и конец, используйте для выделения мышь, начальную точку отмечайте, "
    "удерживая Ctrl, а конечную - удерживая Alt.");

// Open(w, name) hides the inherited Open(kind), so the tests of this class get their windows from
// Create or Recorded.
class DiagFilesTest : public DiagWindowTest {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // `n` samples 100 ms apart, every data byte telling the sample apart; the display runs.
  TDiagForm* Recorded(TEcuType kind, int n) {
    TDiagForm* w = Create(kind);
    // The length follows from the record size, 60 - 8 + 2 = 54 bytes for the VKT window, so the
    // helper fits all four record layouts.
    const int len = w->Recording().RecordSize() - 8 + 2;
    std::vector<uint8_t> resp(static_cast<size_t>(len));
    for (int k = 0; k < n; ++k) {
      // Each byte grows by 3 from one sample to the next, modulo 256, so a file shifted by one
      // record cannot compare equal. The pattern returns after 256 samples, more than the tests
      // here append.
      for (int i = 0; i < len; ++i) resp[static_cast<size_t>(i)] = static_cast<uint8_t>(k * 3 + i);
      // Sample k comes 100 * k ms after the first, and the export counts time from the first:
      // record 5 is printed as 0:00:00.50.
      w->AppendSample(resp.data(), len, 1000 + 100 * static_cast<uint32_t>(k));
    }
    return w;
  }
  // Copies raw bytes counted from the buffer's base, so `first` is a record number only while the
  // recording starts there. `count` is not checked against RecordCount, which lets a test look at
  // the slot behind the last record too.
  QByteArray Records(TDiagForm* w, int first, int count) const {
    const TRecording& r = w->Recording();
    return QByteArray(reinterpret_cast<const char*>(r.BufferBase() + first * r.RecordSize()), count * r.RecordSize());
  }
  // The 520-byte header of the window's recordings: "QVR", 01 00 00 00, the window
  // class's controller type byte, zeros.
  static QByteArray Header(TDiagForm* w) {
    const char type = dynamic_cast<TFormDiagVKT*>(w)     ? '\x0A'
                      : dynamic_cast<TFormDiagMP7E2*>(w) ? '\x14'
                      : dynamic_cast<TFormDiagMP7E3*>(w) ? '\x15'
                                                         : '\x1E';
    // The length 7 is passed because the literal contains zero bytes and would otherwise end after
    // 01. The sizes add up to 7 + 1 + 512 = 520.
    return QByteArray("QVR\x01\x00\x00\x00", 7) + type + QByteArray(520 - 8, '\0');
  }
  // Saves through the menu command, answering the save dialog with `name`.
  void Save(TDiagForm* w, const QString& name) {
    // The name has to be queued first: the click opens the dialog, takes the name and writes the
    // file before it returns.
    dialogs.fileNames.push_back(name);
    w->miSaveDiagDataClick();
  }
  void Open(TDiagForm* w, const QString& name) {
    dialogs.fileNames.push_back(name);
    w->miOpenDiagDataClick();
  }

  QTemporaryDir dir_;
};

TEST_F(DiagFilesTest, MarksInEitherOrderSaveFromTheEarlierUpToTheLater) {
  // The second round overwrites the files of the first and must produce the same range from
  // swapped marks.
  for (const auto& [m1, m2] : {std::pair{5, 10}, std::pair{10, 5}}) {
    TDiagForm* w = Recorded(TEcuType::VKT, 20);
    w->Recording().SetMark(1, m1);
    w->Recording().SetMark(2, m2);
    Save(w, Path("marked.qvd"));
    Save(w, Path("marked.txt"));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    // The later mark is exclusive: marks 5 and 10 give records 5 to 9, five in all.
    EXPECT_EQ(ReadBytes(Path("marked.qvd")), Header(w) + Records(w, 5, 5)) << m1;  // marks' bits included
    const QList<QByteArray> lines = ReadBytes(Path("marked.txt")).split('\n');
    // Splitting after the final LF adds one empty element, hence 1 + 5 + 1 = 7.
    ASSERT_EQ(lines.size(), 7) << m1;  // heading, five records, nothing after the last LF
    EXPECT_TRUE(lines[1].startsWith("0:00:00.50\t")) << m1;
    EXPECT_TRUE(lines[5].startsWith("0:00:00.90\t")) << m1;
  }
}

TEST_F(DiagFilesTest, BothMarksOnOneRecordSaveThatRecord) {
  TDiagForm* w = Recorded(TEcuType::MP7E3, 20);
  // An exclusive end would make the range 7 to 7 empty; equal marks are the exception that still
  // saves one record.
  w->Recording().SetMark(1, 7);
  w->Recording().SetMark(2, 7);
  Save(w, Path("one.qvd"));
  EXPECT_EQ(ReadBytes(Path("one.qvd")), Header(w) + Records(w, 7, 1));
}

TEST_F(DiagFilesTest, MarksBeyondTheRecordingSaveNothingOutsideIt) {
  TDiagForm* w = Recorded(TEcuType::VKT, 20);
  // The fields are set directly because no record 50 exists for SetMark to put its bit into. The
  // range 5 to 50 is cut at the 20 recorded samples, which leaves 15 records.
  w->Recording().Mark1Index = 5;
  w->Recording().Mark2Index = 50;
  Save(w, Path("beyond.qvd"));
  EXPECT_EQ(ReadBytes(Path("beyond.qvd")), Header(w) + Records(w, 5, 15));
  // Now both marks, 30 and 50, lie behind the last record, so the range is empty and the header
  // stands alone.
  w->Recording().Mark1Index = 30;
  Save(w, Path("beyond.qvd"));
  EXPECT_EQ(ReadBytes(Path("beyond.qvd")), Header(w));
}

TEST_F(DiagFilesTest, WithoutMarksOnlyYesSavesAndThenAllButTheNewestRecord) {
  TDiagForm* w = Recorded(TEcuType::M797E2, 12);
  for (TAnswer a : {TAnswer::No, TAnswer::Cancel}) {
    // No file name is queued here, since neither answer may get as far as the file dialog.
    dialogs.answers.push_back(a);
    w->miSaveDiagDataClick();
  }
  EXPECT_EQ(dialogs.questions, QStringList({kSaveAllQuestion, kSaveAllQuestion}));
  EXPECT_TRUE(dialogs.filters.isEmpty());  // no file dialog opened
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());

  dialogs.answers.push_back(TAnswer::Yes);
  Save(w, Path("all.qvd"));
  EXPECT_EQ(ReadBytes(Path("all.qvd")), Header(w) + Records(w, 0, 11));

  // Paused and moved back: only the records before the graphs' right edge.
  for (TfrmGraph* g : w->Graphs) {
    // The edge record itself stays out, as with a later mark: LastIndex 4 saves records 0 to 3.
    g->LastIndex = 4;
    g->RedrawGraph();
  }
  dialogs.answers.push_back(TAnswer::Yes);
  Save(w, Path("back.qvd"));
  EXPECT_EQ(ReadBytes(Path("back.qvd")), Header(w) + Records(w, 0, 4));
}

TEST_F(DiagFilesTest, EmptyRecordingGivesTheHeaderAlone) {
  TDiagForm* w = Create(TEcuType::MP7E2);
  // Two answers, because each of the two saves asks its own question even when there is nothing to
  // save.
  dialogs.answers = {TAnswer::Yes, TAnswer::Yes};
  Save(w, Path("empty.qvd"));
  Save(w, Path("empty.txt"));
  EXPECT_EQ(ReadBytes(Path("empty.qvd")), Header(w));
  EXPECT_TRUE(ReadBytes(Path("empty.txt")).startsWith("H:MM:SS.ms\t"));
  // The one CRLF ends the heading, so no record line follows it.
  EXPECT_EQ(ReadBytes(Path("empty.txt")).count("\r\n"), 1);
}

TEST_F(DiagFilesTest, OnlyTheChosenNameDecidesTheKindOfFile) {
  TDiagForm* w = Recorded(TEcuType::VKT, 3);
  w->Recording().SetMark(1, 0);
  w->Recording().SetMark(2, 2);
  // The extension is compared without regard to case.
  for (const char* name : {"data.txt", "data.Txt"}) {
    Save(w, Path(name));
    EXPECT_TRUE(ReadBytes(Path(name)).startsWith("H:MM:SS.ms\tTHR\tRPM\t")) << name;
  }
  // The text form needs the name to end in .txt: an inner .txt or a longer extension gives the
  // binary form.
  for (const char* name : {"data.txt.qvd", "data.text"}) {
    Save(w, Path(name));
    EXPECT_EQ(ReadBytes(Path(name)), Header(w) + Records(w, 0, 2)) << name;
  }
  EXPECT_EQ(dialogs.filters.first(), SaveDialogFilter);
}

TEST_F(DiagFilesTest, ExportUsesTheUsersDecimalSeparator) {
  // A default-constructed QLocale holds the current default, which is kept here to be put back.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  TDiagForm* w = Recorded(TEcuType::VKT, 2);
  w->Recording().SetMark(1, 0);
  w->Recording().SetMark(2, 1);
  Save(w, Path("ru.txt"));
  // Restored before the first assertion, so that a failing one cannot leave the Russian locale to
  // later tests.
  QLocale::setDefault(before);
  const QList<QByteArray> v = ReadBytes(Path("ru.txt")).split('\n')[1].split('\t');
  ASSERT_EQ(v.size(), 25);
  EXPECT_TRUE(v[8].contains(',')) << v[8].constData();  // ALF, two decimals
  EXPECT_FALSE(v[8].contains('.'));
}

TEST_F(DiagFilesTest, CancelledSaveDialogWritesNothing) {
  TDiagForm* w = Recorded(TEcuType::VKT, 3);
  dialogs.answers.push_back(TAnswer::Yes);
  w->miSaveDiagDataClick();  // the dialog answers with no name
  EXPECT_EQ(dialogs.filters.size(), 1);
  EXPECT_TRUE(dialogs.errors.isEmpty());
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(DiagFilesTest, FileThatCannotBeCreatedIsReportedWithItsName) {
  TDiagForm* w = Recorded(TEcuType::VKT, 3);
  // Both names are tried because the binary and the text form must report the same failure.
  for (const QString& name : {Path("no/such/folder/x.qvd"), Path("no/such/folder/x.txt")}) {
    dialogs.answers.push_back(TAnswer::Yes);
    Save(w, name);
    EXPECT_EQ(dialogs.errors.last(), "Ошибка при создании файла " + name + "\nНет такого файла или папки");
  }
  EXPECT_EQ(dialogs.errors.size(), 2);
}

TEST_F(DiagFilesTest, OpenedFileReplacesTheRecordingAndSavesBackTheSame) {
  // Records 0..2, the first with mark 1's bit as the buffer held it.
  TDiagForm* source = Recorded(TEcuType::VKT, 4);
  source->Recording().SetMark(1, 0);
  // Mark 2 is exclusive, so record 3 and its mark bit stay out of the file.
  source->Recording().SetMark(2, 3);
  Save(source, Path("three.qvd"));
  const QByteArray file = ReadBytes(Path("three.qvd"));
  // 520 bytes of header and 3 records of 60 bytes.
  ASSERT_EQ(file.size(), 700);

  // Marks of the recording shown before must not alter the records that arrive.
  TDiagForm* w = Recorded(TEcuType::VKT, 50);
  w->Recording().SetMark(1, 0);
  w->Recording().SetMark(2, 2);
  w->miADC->setChecked(true);
  // setChecked does not emit triggered, so the click handler is called by hand.
  w->miADCClick();
  // isHidden reads the panel's own state; isVisible would also depend on the window having been
  // shown.
  ASSERT_FALSE(w->PanelADC->isHidden());
  Open(w, Path("three.qvd"));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(dialogs.filters.last(), OpenDialogFilter);
  EXPECT_EQ(w->Recording().RecordCount, 3);
  EXPECT_EQ(w->Recording().DataStart(), w->Recording().BufferBase());
  EXPECT_EQ(w->Recording().WritePtr, w->Recording().BufferBase());
  EXPECT_EQ(Records(w, 0, 3), file.mid(520));
  // LastIndex stands one past the last loaded record, so saving everything below keeps record 2 as
  // well and gives back the same file.
  for (TfrmGraph* g : w->Graphs) EXPECT_EQ(g->LastIndex, 3);
  EXPECT_TRUE(w->PanelADC->isHidden());
  EXPECT_EQ(w->PanelADC->height(), 0);
  EXPECT_FALSE(w->miADC->isChecked());

  dialogs.answers.push_back(TAnswer::Yes);
  Save(w, Path("again.qvd"));
  EXPECT_EQ(ReadBytes(Path("again.qvd")), file);
}

TEST_F(DiagFilesTest, FileLargerThanTheBufferIsCutAndSaysSoOnce) {
  TDiagForm* w = Create(TEcuType::VKT);
  // One record fewer than the capacity of 559240 that the VKT window reports, so a file of exactly
  // that capacity is already cut.
  const int32_t loadable = LoadableRecords(static_cast<int64_t>(kRecordingBufferSize), 60);  // 559239
  bool hourglassUnderMessage = false;
  // The wait cursor must be gone before the message appears. The flag is only ever set, so one bad
  // message in either round is remembered.
  dialogs.onMessage = [&](const QString&) { hourglassUnderMessage |= QGuiApplication::overrideCursor() != nullptr; };
  const QString name = Path("big.qvd");
  // The exact limit must load silently; one record more loads the same number and gives one
  // message.
  for (int32_t records : {loadable, loadable + 1}) {
    dialogs.messages.clear();
    const QByteArray bytes = Header(w) + QByteArray(records * 60, '\x21');
    WriteBytes(name, bytes);
    Open(w, name);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(w->Recording().RecordCount, loadable);
    const QStringList told = records > loadable ? QStringList{"Файл " + name +
                                                              " содержит больше записей, чем помещается в памяти.\n"
                                                              "Загружено записей: 559239 из 559240."}
                                                : QStringList{};
    EXPECT_EQ(dialogs.messages, told) << records;
    EXPECT_EQ(ReadBytes(name), bytes);  // the file stays as it was
  }
  EXPECT_FALSE(hourglassUnderMessage);
}

TEST_F(DiagFilesTest, IncompleteLastRecordIsNotCounted) {
  TDiagForm* w = Create(TEcuType::VKT);
  // 150 bytes make two records of 60 and a rest of 30.
  QByteArray bytes = Header(w) + QByteArray(150, '\x33');
  WriteBytes(Path("partial.qvd"), bytes);
  Open(w, Path("partial.qvd"));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  EXPECT_EQ(w->Recording().RecordCount, 2);
  // The rest does reach the buffer, up to its last byte, but RecordCount leaves it out.
  EXPECT_EQ(w->Recording().BufferBase()[149], 0x33);
}

TEST_F(DiagFilesTest, RefusedFileLeavesTheRecordingAsItWas) {
  TDiagForm* e2 = Recorded(TEcuType::MP7E2, 4);
  e2->Recording().SetMark(1, 0);
  e2->Recording().SetMark(2, 3);
  Save(e2, Path("e2.qvd"));
  // 300 bytes end inside the 520-byte header, which gets the same message as the file of another
  // controller.
  WriteBytes(Path("cut.qvd"), Header(e2).left(300));
  // A FIFO that no program writes into: an open that waited on it would never end.
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("x.qvd")).constData(), 0666), 0);

  TDiagForm* w = Recorded(TEcuType::MP7E3, 10);
  // Eleven records for a count of ten: the slot behind the last one must stay untouched too.
  const QByteArray before = Records(w, 0, 11);
  const struct {
    QString name, message;
  } cases[] = {
      {Path("e2.qvd"), "Файл " + Path("e2.qvd") + " имеет несовместимый формат данных!"},
      {Path("cut.qvd"), "Файл " + Path("cut.qvd") + " имеет несовместимый формат данных!"},
      {Path("missing.qvd"), "Ошибка при открытии файла " + Path("missing.qvd") + "\nНет такого файла или папки"},
      {Path("x.qvd"), "Ошибка при открытии файла " + Path("x.qvd") + "\nЭто не обычный файл"},
  };
  for (const auto& c : cases) {
    Open(w, c.name);
    EXPECT_EQ(dialogs.errors.last(), c.message);
    EXPECT_EQ(w->Recording().RecordCount, 10);
    EXPECT_EQ(Records(w, 0, 11), before);
  }
  EXPECT_EQ(dialogs.errors.size(), 4);
}

TEST_F(DiagFilesTest, CancelledOpenDialogChangesNothing) {
  TDiagForm* w = Recorded(TEcuType::VKT, 5);
  // No name is queued, which stands for a cancelled dialog.
  w->miOpenDiagDataClick();
  EXPECT_EQ(dialogs.filters.size(), 1);
  EXPECT_EQ(w->Recording().RecordCount, 5);
}

}  // namespace
}  // namespace qv::test
