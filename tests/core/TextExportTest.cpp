#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "core/Profile.h"
#include "core/TextExport.h"
#include "graph/NumberFormat.h"
#include "graph/TimeText.h"
#include "support/FileTestSupport.h"

using namespace qv;
using namespace qv::test;

namespace {

// Columns that show each kind of value: name, offset, type, decimals, mask, Div, Sub,
// Recip, Mul, RawOff, spare.
constexpr TExportColumn kColumns[] = {
    {"BE", 8, 7, 0, 0xFF, 2, 0, 0, 1, 0, 0},        // unsigned 16-bit, high byte first, halved
    {"SBE", 10, 8, 1, 0xFF, 1, 0, 0, 10, 0, 0},     // signed 16-bit, high byte first, times ten
    {"FLAG", 12, 6, 0, 0x04, 100, 7, 0, 3, 0, 0},   // flag: never scaled
    {"Т", 13, 0, 3, 0xFF, 1, 0, 0, 1, 0, 0},        // Cyrillic heading, a plain byte with 3 decimals
    {"R", 14, 2, 2, 0xFF, 1, 0, 5000000, 1, 0, 0},  // reciprocal form
};
constexpr int kRecordSize = 16;

std::vector<uint8_t> Records(int n) {
  std::vector<uint8_t> r(static_cast<size_t>(n) * kRecordSize);
  for (int k = 0; k < n; ++k) {
    uint8_t* p = r.data() + k * kRecordSize;
    const uint32_t time = 3723405 + 1000 * k;  // 1:02:03.40, then a second more each
    std::memcpy(p, &time, 4);
    p[8] = 0x01, p[9] = 0x02;                              // 258
    p[10] = 0xFF, p[11] = static_cast<uint8_t>(0xFE - k);  // -2, -3, ...
    p[12] = k % 2 ? 0xFB : 0x05;                           // the flag bit on, then off
    p[13] = static_cast<uint8_t>(k);
    p[14] = k == 0 ? 0 : 0xE8, p[15] = k == 0 ? 0 : 0x03;  // 0, then 1000
  }
  return r;
}

class TextExportTest : public ::testing::Test {
 protected:
  QByteArray Export(const std::vector<uint8_t>& records, int64_t length, std::string_view sep = ".") {
    const QString path = dir_.filePath("data.txt");
    WriteTextExport(path, kColumns, kRecordSize, records.data(), length, sep);
    return ReadBytes(path);
  }
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(TextExportTest, HeadingValuesAndLineEnds) {
  const auto records = Records(2);
  EXPECT_EQ(Export(records, 2 * kRecordSize),
            QByteArray("H:MM:SS.ms\tBE\tSBE\tFLAG\t\xD2\tR\t\r\n"
                       "1:02:03.40\t129\t-20.0\t1\t0.000\t0.00\t\r\n"
                       "1:02:04.40\t129\t-30.0\t0\t1.000\t5000.00\t\r\n"));
}

TEST_F(TextExportTest, DecimalSeparatorAsGiven) {
  const auto records = Records(2);
  const QByteArray text = Export(records, 2 * kRecordSize, ",");
  EXPECT_TRUE(text.endsWith("1:02:04.40\t129\t-30,0\t0\t1,000\t5000,00\t\r\n")) << text.constData();
}

TEST_F(TextExportTest, EmptyRangeGivesTheHeadingAlone) {
  EXPECT_EQ(Export({}, 0), QByteArray("H:MM:SS.ms\tBE\tSBE\tFLAG\t\xD2\tR\t\r\n"));
}

TEST_F(TextExportTest, OnlyWholeRecordsOfTheRangeAreExported) {
  const auto records = Records(5);
  EXPECT_EQ(Export(records, 5 * kRecordSize).count("\r\n"), 6);
  EXPECT_EQ(Export(records, 3 * kRecordSize + 5).count("\r\n"), 4);
}

TEST_F(TextExportTest, LongExportComesOutWholeAcrossBlocks) {
  // About 3 MB of text: several blocks, lines cut at block ends in between.
  constexpr int n = 100000;
  const auto records = Records(n);
  const QByteArray text = Export(records, int64_t{n} * kRecordSize);
  const QList<QByteArray> lines = text.split('\n');
  ASSERT_EQ(lines.size(), n + 2);  // the heading, n lines, nothing after the last LF
  EXPECT_TRUE(lines.last().isEmpty());
  for (int k : {0, 1, 4096, 33333, n - 1}) {
    const QByteArray& line = lines[k + 1];
    EXPECT_TRUE(line.startsWith(FormatMsTime(3723405 + 1000 * k).toLatin1() + '\t')) << k;
    EXPECT_TRUE(line.endsWith("\t\r")) << k;
    EXPECT_EQ(line.count('\t'), 6) << k;
  }
}

TEST_F(TextExportTest, VktColumnsDecodeByTheirTable) {
  const TControllerProfile& vkt = ProfileVKT();
  std::vector<uint8_t> rec(vkt.RecordSize, 0);
  rec[19] = 37;                    // THR
  rec[22] = 0xE8, rec[23] = 0x03;  // RPM: 5000000 / 1000
  rec[16] = 130;                   // TWAT: 90
  rec[17] = 128;                   // ALF: 14.7
  rec[28] = 0xF6;                  // UOZ: -5
  rec[27] = 0x10;                  // FAZ: 48, half of what the graph shows
  rec[8] = 0x02;                   // fXX on, fPOW and fNOINJ off
  rec[9] = 0xA0;                   // fDET and fLAM on
  const QString path = dir_.filePath("vkt.TXT");
  WriteTextExport(path, vkt.ExportColumns, vkt.RecordSize, rec.data(), vkt.RecordSize, ".");
  const QList<QByteArray> lines = ReadBytes(path).split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0],
            "H:MM:SS.ms\tTHR\tRPM\tRPM40\tUFRXX\tFSM\tTWAT\tTAIR\tALF\tCOINJ\tINJ\tUOZ\tCUOZ\tFAZ\tAIR\tGBC\t"
            "SPEED\tUACC\tULAM\tfXX\tfPOW\tfNOINJ\tfDET\tfLAM\t\r");
  const QList<QByteArray> v = lines[1].split('\t');
  ASSERT_EQ(v.size(), 25);  // time, 23 columns, the CR after the last TAB
  EXPECT_EQ(v[0], "0:00:00.00");
  EXPECT_EQ(v[1], "37");
  EXPECT_EQ(v[2], "5000");
  EXPECT_EQ(v[6], "90");
  EXPECT_EQ(v[7], "-40");
  EXPECT_EQ(v[8], "14.70");
  EXPECT_EQ(v[9], "0.500");  // COINJ: (0 + 128) / 256
  EXPECT_EQ(v[11], "-5.0");
  EXPECT_EQ(v[13], "48.0");
  EXPECT_EQ(v.mid(19, 5), (QList<QByteArray>{"1", "0", "0", "1", "1"}));
  EXPECT_EQ(v[24], "\r");
}

TEST(ExportDecimalSeparator, TheUsersSeparatorInCodePage1251) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_EQ(ExportDecimalSeparator(), ",");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(ExportDecimalSeparator(), ".");
  QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));  // a separator 1251 cannot write
  EXPECT_EQ(ExportDecimalSeparator(), ".");
  QLocale::setDefault(before);
}

TEST_F(TextExportTest, EveryValueTypeGivesTheTextOfItsDecodedValue) {
  // The export formats each distinct raw value once; whatever the type, a value's text
  // must be that of its own decoded value.
  std::vector<TExportColumn> columns;
  for (int32_t type = -1; type <= 9; ++type)
    columns.push_back({"C", 8 + (type + 1) % 4, type, 2, 0x21, 3, 1.5, type == 2 ? 70000.0 : 0, -0.7, 3, 0});
  constexpr int n = 3000, size = 16;
  std::vector<uint8_t> records(n * size);
  uint32_t x = 1;
  for (auto& b : records) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
  for (int k = 0; k < n; ++k) std::memset(&records[k * size], 0, 4);
  const QString path = dir_.filePath("types.txt");
  WriteTextExport(path, columns, size, records.data(), n * size, ",");
  const QList<QByteArray> lines = ReadBytes(path).split('\n');
  ASSERT_EQ(lines.size(), n + 2);
  for (int k = 0; k < n; ++k) {
    const QList<QByteArray> v = lines[k + 1].split('\t');
    ASSERT_EQ(v.size(), static_cast<qsizetype>(columns.size()) + 2);
    for (size_t c = 0; c < columns.size(); ++c) {
      const QString expected = FormatFixed(DecodeValue(&records[k * size], columns[c]), 6, 2, QStringLiteral(","));
      ASSERT_EQ(QString::fromLatin1(v[c + 1]), expected) << "record " << k << " type " << columns[c].ValueType;
    }
  }
}
