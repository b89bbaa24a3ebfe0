// Identification values, status bit lists and write requests, without a window.

#include <gtest/gtest.h>

#include <vector>

#include "core/IdentProfile.h"

namespace qv {
namespace {

using TBytes = std::vector<uint8_t>;

// Lets a test write the answer as a braced list; the resulting TBytes lives until the call has
// returned.
TIdValue ValueOf(TIdForm form, const TBytes& resp) { return IdValue(form, resp); }

TEST(IdValueTest, TextIsCodePage1251FromTheThirdByte) {
  // "Январь-5.1"
  const TBytes resp{0x5A, 0x97, 0xDF, 0xED, 0xE2, 0xE0, 0xF0, 0xFC, '-', '5', '.', '1'};
  // The two leading bytes are skipped. Text is decoded for display, 0xDF becoming "Я", while Bytes
  // holds the same part of the answer undecoded.
  const TIdValue v = ValueOf(TIdForm::Text, resp);
  EXPECT_EQ(v.Text, QStringLiteral("Январь-5.1"));
  EXPECT_EQ(v.Bytes, QByteArray("\xDF\xED\xE2\xE0\xF0\xFC-5.1"));

  // Every byte has its character, and comes back as it was.
  QByteArray all;
  // The loop includes 0x98, which code page 1251 leaves unassigned; it too must survive decoding
  // and encoding, or a value read and written back would change.
  for (int b = 1; b < 256; ++b) all.append(static_cast<char>(b));
  EXPECT_EQ(EncodeCp1251(DecodeCp1251(all)), all);
}

TEST(IdValueTest, TextShownUpToANulKeepsAllItsBytes) {
  const TIdValue v = ValueOf(TIdForm::Text, {0x5A, 0x98, 'A', 'B', 0x00, 0x00, 'C'});
  EXPECT_EQ(v.Text, QString("AB"));
  // The length is given because a literal alone would end at its first NUL and lose the last three
  // bytes.
  EXPECT_EQ(v.Bytes, QByteArray("AB\0\0C", 5));
}

TEST(IdValueTest, AnswerWithoutTextGivesAnEmptyValue) {
  // One answer is just the two leading bytes, the other is shorter than that, so the length must
  // be checked before the head is skipped.
  for (const TBytes& resp : {TBytes{0x61, 0xA1}, TBytes{0x61}}) {
    const TIdValue v = ValueOf(TIdForm::Text, resp);
    EXPECT_TRUE(v.Text.isEmpty());
    EXPECT_TRUE(v.Bytes.isEmpty());
  }
}

TEST(IdValueTest, HexForms) {
  struct TCase {
    TIdForm form;
    TBytes resp;
    const char* text;
  };
  // DottedHex joins the first two data bytes and puts a dot before each of the next two: 20 03 11
  // 25 gives 2003.11.25. A fifth byte, such as 0x77, is ignored.
  const TCase cases[] = {
      {TIdForm::DottedHex, {0x5A, 0x99, 0x20, 0x03, 0x11, 0x25}, "2003.11.25"},
      {TIdForm::DottedHex, {0x5A, 0x9A, 0x0A, 0x0B, 0x0C, 0x0D}, "0A0B.0C.0D"},
      {TIdForm::DottedHex, {0x5A, 0x9A, 0xFF, 0xAB, 0xCD, 0xEF, 0x77}, "FFAB.CD.EF"},
      {TIdForm::FourHex, {0x61, 0xE1, 0x12, 0xAB}, "12AB"},
      {TIdForm::FourHex, {0x61, 0xE1, 0x00, 0x0F}, "000F"},
      // Too short: nothing of an older answer may show.
      {TIdForm::DottedHex, {0x5A, 0x99, 0x20, 0x03, 0x11}, ""},
      {TIdForm::DottedHex, {0x5A, 0x99}, ""},
      {TIdForm::FourHex, {0x61, 0xE1, 0x12}, ""},
  };
  for (const TCase& c : cases) {
    const TIdValue v = ValueOf(c.form, c.resp);
    EXPECT_EQ(v.Text, QString(c.text)) << c.text;
    // In the hex forms Bytes holds the characters of the shown text, not the raw bytes of the
    // answer.
    EXPECT_EQ(v.Bytes, QByteArray(c.text)) << c.text;
  }
}

TEST(IdWriteTest, RequestIsTheHeadAndTheTextBytes) {
  const TKwpRequest r = IdWriteRequest({0x3B, 0x90}, QByteArray("XTA\xC0", 4));
  EXPECT_EQ(r, (TKwpRequest{0x3B, 0x90, 'X', 'T', 'A', 0xC0}));
  // An empty text is no error: the request is the head alone.
  EXPECT_EQ(IdWriteRequest({0x3B, 0xA1}, {}), (TKwpRequest{0x3B, 0xA1}));
  const QByteArray longest(kIdWriteMaxText, 'z');
  const TKwpRequest full = IdWriteRequest({0x3B, 0xA2}, longest);
  // The two head bytes and the longest text fill the request to 255, so the last character is at
  // index 254.
  EXPECT_EQ(full.Len, 255);
  EXPECT_EQ(full.Bytes[254], 'z');
}

TEST(IdWriteTest, TextOutsideTheCodePageIsRefused) {
  // The expected literal is split before the 5 because a hex escape takes in every hex digit that
  // follows; \xB95 would be read as one number.
  EXPECT_EQ(EncodeCp1251(QStringLiteral("Ёж №5")),
            QByteArray("\xA8\xE6 \xB9"
                       "5"));
  // One foreign character refuses the whole text, with no substitute put in its place. The last
  // sample takes two UTF-16 units.
  for (const QString& t : {QStringLiteral("Müller"), QStringLiteral("中"), QString::fromUcs4(U"\U0001F600")})
    EXPECT_FALSE(EncodeCp1251(t)) << t.toStdString();
}

TEST(StatusBitsTest, SetBitsAreListedFromBitZero) {
  const TIdentProfile& vkt = IdentProfileVKT();
  const TIdentProfile& m797 = IdentProfileM797E2();
  // 0x30 has bits 4 and 5 set; the lower bit comes first, and each line carries its own marker and
  // line end.
  EXPECT_EQ(ListStatusBits(0x30, *vkt.ImmoStatusTexts),
            QStringLiteral("* ошибка связи с иммобилизатором\r\n* разрешение запуска\r\n"));
  EXPECT_EQ(ListStatusBits(0, *vkt.ImmoStatusTexts), QString());
  // Bit 6 has no text: its line is the marker alone.
  EXPECT_EQ(ListStatusBits(0x41, *m797.ImmoStatusTexts), QStringLiteral("* ЭБУ необучен\r\n* \r\n"));
  // Since every line ends itself, the two lists can simply be joined: bit 0 of the first, then bit
  // 7 of the second.
  EXPECT_EQ(ListStatusBits(0x01, *vkt.ComplectTexts1) + ListStatusBits(0x80, *vkt.ComplectTexts2),
            QStringLiteral("* флаг комплектации датчиком кислорода\r\n* резерв\r\n"));
  EXPECT_EQ(ListStatusBits(0xFF, *vkt.ComplectTexts2).count(QStringLiteral("\r\n")), 8);
}

// A writable field is written under the identifier it is read with; the windows differ
// in their tables, and only the VKT window writes.
TEST(IdentProfileTest, TablesOfTheFourWindows) {
  struct TCase {
    const TIdentProfile& p;
    size_t fields;
    int lines;
    std::vector<int> writable;  // 1-based
  };
  const TCase cases[] = {
      {IdentProfileVKT(), 11, 20, {1, 2, 3, 4, 9}},
      {IdentProfileMP7E2(), 7, 13, {}},
      {IdentProfileMP7E3(), 7, 13, {}},
      {IdentProfileM797E2(), 12, 22, {}},
  };
  for (const TCase& c : cases) {
    // A wrong count ends the test here, before the loop indexes past the table.
    ASSERT_EQ(c.p.IdFields.size(), c.fields);
    EXPECT_EQ(c.p.IdDialogLines, c.lines);
    std::vector<int> writable;
    for (size_t i = 0; i < c.fields; ++i) {
      const TIdField& f = c.p.IdFields[i];
      EXPECT_EQ(f.IdReadRequest.Len, 2);
      // A field that isn't writable has an empty write prefix. For a writable one the prefix is
      // 0x3B followed by the second byte of its read request.
      if (!f.IdWritable) {
        EXPECT_EQ(f.IdWritePrefix.Len, 0);
        continue;
      }
      writable.push_back(static_cast<int>(i + 1));
      EXPECT_EQ(f.IdWritePrefix, (TKwpRequest{0x3B, f.IdReadRequest.Bytes[1]}));
    }
    EXPECT_EQ(writable, c.writable);
  }
  EXPECT_EQ(IdentProfileVKT().ImmoStatusByte, 3);
  EXPECT_EQ(IdentProfileM797E2().ImmoStatusByte, 4);
  // A profile without such a list has a null pointer here, so it must be checked before it is
  // dereferenced as in the status bit test.
  EXPECT_EQ(IdentProfileMP7E2().ImmoStatusTexts, nullptr);
  EXPECT_EQ(IdentProfileM797E2().ComplectTexts1, nullptr);
}

}  // namespace
}  // namespace qv
