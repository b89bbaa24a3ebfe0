/*
 * Checks the parameter tables of the four controller windows: how raw record bytes become values,
 * which columns are exported and in what order, the default data sets, and the constants of each
 * window. Decoding tests build a record filled with a marker byte, place a few known bytes in it,
 * look up a descriptor or export column and compare DecodeValue with a worked result. The other
 * tests compare the profiles with literal expectations, so a deliberate change to a table has to
 * be repeated here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/PollData.h"
#include "core/Profile.h"

namespace qv::test {
namespace {

// A record of the window's size, every byte 0x5A, with `bytes` written at `offset`: a row that
// reads the wrong byte or the wrong width gets the filler into its value.
std::vector<uint8_t> Record(const TControllerProfile& p, int offset, std::initializer_list<uint8_t> bytes) {
  // The offset counts from the start of the record, not of the response. The checked at() throws
  // when a case places a byte past RecordSize, so a wrong offset fails the test instead of writing
  // outside the vector.
  std::vector<uint8_t> r(static_cast<size_t>(p.RecordSize), 0x5A);
  for (uint8_t b : bytes) r.at(static_cast<size_t>(offset++)) = b;
  return r;
}

// Gives a pointer into the profile's own table, or nullptr for an unknown name, so callers assert
// on the result before they dereference it.
const TExportColumn* Column(const TControllerProfile& p, std::string_view name) {
  for (const TExportColumn& c : p.ExportColumns)
    if (c.Name == name) return &c;
  return nullptr;
}

// One worked example: Bytes go into the record at Offset, and descriptor No of the profile must
// turn them into Value. Name is compared as well, so a row inserted into a table shows up as a
// wrong name and not just as a strange number.
struct TDecodeCase {
  // A function, not a reference: filling the static table calls nothing, and the profile is
  // fetched when the test runs.
  const TControllerProfile& (*Profile)();
  const char* Window;
  int No;
  const char* Name;
  int Offset;
  // An initializer_list only refers to its elements. They last as long as kDecodeCases because the
  // cases are brace-initialised in place at namespace scope; a case assembled from a local list
  // would dangle.
  std::initializer_list<uint8_t> Bytes;
  double Value;
};

// Worked examples of the controllers' scaling, from hand-placed bytes.
const TDecodeCase kDecodeCases[] = {
    {ProfileVKT, "VKT", 2, "Обороты двигателя", 22, {0xE8, 0x03}, 5000},
    {ProfileVKT, "VKT", 2, "Обороты двигателя", 22, {0x00, 0x00}, 0},
    {ProfileVKT, "VKT", 8, "Состав смеси", 17, {128}, 14.7},
    {ProfileVKT, "VKT", 8, "Состав смеси", 17, {0}, 7.35},
    {ProfileVKT, "VKT", 6, "Температура ОЖ", 16, {0}, -40},
    {ProfileVKT, "VKT", 6, "Температура ОЖ", 16, {130}, 90},
    {ProfileVKT, "VKT", 15, "УОЗ", 28, {0xF6}, -5},
    {ProfileVKT, "VKT", 21, "Фаза впрыска", 27, {0x10}, 96},
    {ProfileVKT, "VKT", 11, "Время впрыска", 51, {0xE8, 0x03}, 8},
    {ProfileVKT, "VKT", 34, "Флаг холостого хода", 8, {0x02}, 1},
    {ProfileVKT, "VKT", 34, "Флаг холостого хода", 8, {0xFD}, 0},
    {ProfileVKT, "VKT", 22, "Массовый РВ", 53, {0x10, 0x27}, 1000},  // mask 0x00 is not a flag
    {ProfileMP7E2, "MP7E2", 4, "Обороты двигателя, об/мин", 23, {25}, 1000},
    {ProfileMP7E2, "MP7E2", 3, "Температура ОЖ, гр.С", 18, {0}, -48},
    {ProfileMP7E2, "MP7E2", 3, "Температура ОЖ, гр.С", 18, {160}, 72},
    {ProfileMP7E2, "MP7E2", 16, "УОЗ, гр.п.к.в", 19, {0}, 108},
    {ProfileMP7E2, "MP7E2", 16, "УОЗ, гр.п.к.в", 19, {144}, 0},
    {ProfileMP7E2, "MP7E2", 16, "УОЗ, гр.п.к.в", 19, {160}, -12},
    {ProfileMP7E2, "MP7E2", 15, "Время впрыска, мс", 24, {0x03, 0xE8}, 24},
    {ProfileMP7E2, "MP7E2", 1, "Положение дросселя, %", 21, {128}, 50},
    {ProfileMP7E2, "MP7E2", 24, "Флаг холостого хода", 38, {0x02}, 1},
    {ProfileMP7E2, "MP7E2", 24, "Флаг холостого хода", 38, {0x01}, 0},
    {ProfileMP7E3, "MP7E3", 12, "IAC, кг/час", 70, {0x80, 0x00}, 0},
    {ProfileMP7E3, "MP7E3", 12, "IAC, кг/час", 70, {0x00, 0x00}, -128},
    {ProfileMP7E3, "MP7E3", 60, "EGR: коррекция УОЗ, гр.п.к.в.", 94, {60}, 0},
    {ProfileMP7E3, "MP7E3", 60, "EGR: коррекция УОЗ, гр.п.к.в.", 94, {0}, -45},
    {ProfileMP7E3, "MP7E3", 24, "Cмещ.сост.смеси (oxigen comp),мс", 84, {128}, 0},
    {ProfileMP7E3, "MP7E3", 24, "Cмещ.сост.смеси (oxigen comp),мс", 84, {0}, -1.28},
    {ProfileMP7E3, "MP7E3", 30, "УОЗ, гр.п.к.в", 19, {144}, 0},
    {ProfileMP7E3, "MP7E3", 81, "Код варианта", 40, {0x10}, 1},
    {ProfileM797E2, "M797E2", 10, "УОЗ, гр.п.к.в", 18, {0xFC}, -3},
    {ProfileM797E2, "M797E2", 9, "Расход воздуха, кг/час", 16, {0x01, 0x00}, 25.6},
    {ProfileM797E2, "M797E2", 18, "Адапт. момента, %", 30, {0xC0, 0x00}, -50},
    {ProfileM797E2, "M797E2", 22, "Состав смеси, лямбда", 33, {0x80, 0x00}, 1},
    {ProfileM797E2, "M797E2", 21, "Напряжение ДК, В", 32, {255}, 1.13},
    {ProfileM797E2, "M797E2", 7, "Обороты двигателя, об/мин", 15, {20}, 800},
    {ProfileM797E2, "M797E2", 27, "Неравномерность вращения", 40, {0x00, 0x01}, 9.6955},
    {ProfileM797E2, "M797E2", 52, "Флаг включ. вентилятора 2", 70, {0x40}, 1},
};

// Byte order and sign are part of what is checked. VKT row 2 takes E8 03 low byte first, 1000, and
// gives 5000, while MP7E2 row 15 takes 03 E8 high byte first, also 1000, and gives 24. VKT row 15
// reads 0xF6 as the signed value -10 and gives -5.
TEST(Profiles, DecodeTheWorkedExamples) {
  // The looser tolerance below is chosen by descriptor number alone, so a case added for row 27 of
  // another window would get it too.
  for (const TDecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(std::string(c.Window) + " descriptor " + std::to_string(c.No));
    const TControllerProfile& p = c.Profile();
    const TParamDescriptor* d = p.Param(c.No);
    // The assertion ends the whole test at a missing descriptor, which is needed because d is
    // dereferenced next; the trace says which case it was.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Name, c.Name);
    const std::vector<uint8_t> r = Record(p, c.Offset, c.Bytes);
    // 9.6955 is 1 / 0.10314098 rounded to four decimals.
    EXPECT_NEAR(DecodeValue(r.data(), *d), c.Value, c.No == 27 ? 5e-5 : 1e-9);
  }
}

TEST(Profiles, ExportColumnsDecodeLikeTheirGraphs) {
  // FAZ exports half the injection phase a graph shows; TE1 is the big-endian injection time.
  const TControllerProfile& vkt = ProfileVKT();
  // 0x10 is 16: the graph's descriptor multiplies it by 6 to 96, the export column by 3 to 48.
  const auto faz = Record(vkt, 27, {0x10});
  ASSERT_NE(Column(vkt, "FAZ"), nullptr);
  EXPECT_DOUBLE_EQ(DecodeValue(faz.data(), *Column(vkt, "FAZ")), 48);
  EXPECT_DOUBLE_EQ(DecodeValue(faz.data(), *vkt.Param(21)), 96);

  for (const TControllerProfile* p : {&ProfileMP7E2(), &ProfileMP7E3()}) {
    // 03 E8 is 1000 with the high byte first, giving 24; read the other way round it would be
    // 0xE803, 59395.
    const auto te = Record(*p, 24, {0x03, 0xE8});
    ASSERT_NE(Column(*p, "TE1"), nullptr);
    EXPECT_DOUBLE_EQ(DecodeValue(te.data(), *Column(*p, "TE1")), 24);
  }
  const TControllerProfile& m797 = ProfileM797E2();
  // 01 00 is 256 with the high byte first, at 0.1 a step 25.6.
  const auto air = Record(m797, 16, {0x01, 0x00});
  ASSERT_NE(Column(m797, "AIR"), nullptr);
  EXPECT_NEAR(DecodeValue(air.data(), *Column(m797, "AIR")), 25.6, 1e-9);
}

// Names are compared by position, so swapping two columns fails even if the set of names is
// unchanged. MP7E3 has no list here; the next test ties its columns to those of MP7E2.
TEST(Profiles, ExportHeadingsInColumnOrder) {
  const struct {
    const TControllerProfile& (*Profile)();
    std::vector<std::string_view> Names;
  } cases[] = {
      {ProfileVKT, {"THR", "RPM", "RPM40", "UFRXX", "FSM",  "TWAT", "TAIR", "ALF",  "COINJ",  "INJ",  "UOZ", "CUOZ",
                    "FAZ", "AIR", "GBC",   "SPEED", "UACC", "ULAM", "fXX",  "fPOW", "fNOINJ", "fDET", "fLAM"}},
      {ProfileMP7E2,
       {"DKPOT", "TL",  "TMOT",  "N40",   "N10",   "NSOL", "ML",   "QSOL25", "MOMPOS", "IV",   "QADP", "FR",  "TRA",
        "FRAU",  "TE1", "ZWOUT", "DZW_Z", "XMLHD", "VFZ",  "USVK", "UB",     "TATE",   "B_VL", "B_LL", "B_LR"}},
      {ProfileM797E2,
       {"TMOT",    "TMST", "TAIR", "UBAT", "SPEED",  "TPS",    "RPM40", "UFRXX",   "AIR",  "UOZ",    "KDUOZ",
        "ACHARGE", "TL",   "BARO", "INJ",  "MOMPOS", "DESAIR", "ULAM",  "LAM",     "FRA",  "TRA",    "LUMS",
        "FUEL",    "fXX",  "fPOW", "fDET", "fLAM",   "fFOFF",  "fLAMR", "fLADAPT", "fADS", "fLUSTOP"}},
  };
  for (const auto& c : cases) {
    const TControllerProfile& p = c.Profile();
    // Must come before the loop, which indexes both lists by the same i.
    ASSERT_EQ(p.ExportColumns.size(), c.Names.size());
    for (size_t i = 0; i < c.Names.size(); ++i) EXPECT_EQ(p.ExportColumns[i].Name, c.Names[i]) << i;
  }
}

// Whoever changes an export column of one MP7.0 profile must change the other alike. The fields
// are compared exactly, without a tolerance, so scale factors have to be the same constants and
// not merely close.
TEST(Profiles, Euro3ExportsTheEuro2ColumnsRowForRow) {
  const auto& e2 = ProfileMP7E2().ExportColumns;
  const auto& e3 = ProfileMP7E3().ExportColumns;
  // Both sizes are asserted first, since the loop runs over e2 and indexes e3 with the same i.
  ASSERT_EQ(e3.size(), 25u);
  ASSERT_EQ(e2.size(), e3.size());
  for (size_t i = 0; i < e2.size(); ++i) {
    // Failures report the row counted from 1, not the zero-based index.
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(e3[i].Name, e2[i].Name);
    EXPECT_EQ(e3[i].Offset, e2[i].Offset);
    EXPECT_EQ(e3[i].ValueType, e2[i].ValueType);
    EXPECT_EQ(e3[i].Decimals, e2[i].Decimals);
    EXPECT_EQ(e3[i].Mask, e2[i].Mask);
    EXPECT_EQ(e3[i].Div, e2[i].Div);
    EXPECT_EQ(e3[i].Sub, e2[i].Sub);
    EXPECT_EQ(e3[i].Recip, e2[i].Recip);
    EXPECT_EQ(e3[i].Mul, e2[i].Mul);
    EXPECT_EQ(e3[i].RawOff, e2[i].RawOff);
  }
}

// The seven indexes are checked for set 1; for set 10, the last valid number, only the name is.
TEST(Profiles, DefaultSetOneOfEachWindow) {
  const struct {
    const TControllerProfile& (*Profile)();
    std::array<int32_t, 7> Idx;
  } cases[] = {
      {ProfileVKT, {2, 1, 15, 22, 6, 4, 3}},
      {ProfileMP7E2, {5, 6, 7, 8, 9, 15, 24}},
      {ProfileMP7E3, {9, 10, 11, 13, 14, 5, 63}},
      {ProfileM797E2, {7, 8, 6, 16, 17, 36, 10}},
  };
  const std::array<int32_t, 7> expanded{1, 1, 1, 1, 1, 1, 1};
  for (const auto& c : cases) {
    const TDiagDataSet s = DefaultDataSet(c.Profile(), 1);
    EXPECT_EQ(s.Name, QStringLiteral("Набор 1"));
    EXPECT_EQ(s.Idx, c.Idx);
    EXPECT_EQ(s.Opt, expanded);
    EXPECT_EQ(DefaultDataSet(c.Profile(), 10).Name, QStringLiteral("Набор 10"));
    // Outside 1..10 there is no default set.
    for (int set : {0, 11, -1}) {
      // An invalid set number yields an empty name and seven zeros, and index 0 is one for which
      // Param returns nullptr.
      const TDiagDataSet none = DefaultDataSet(c.Profile(), set);
      EXPECT_TRUE(none.Name.isEmpty());
      EXPECT_EQ(none.Idx, (std::array<int32_t, 7>{}));
    }
  }
}

// What two tests need to know of a window: its number of descriptors and the names of the first
// and last. Adding a row to a table means raising N, and changing Last if the row goes at the end.
struct TWindowFacts {
  const TControllerProfile& (*Profile)();
  // Descriptors are numbered from 1, so this is both the count and the highest valid index.
  int N;
  const char* First;
  const char* Last;
};
const TWindowFacts kWindows[] = {
    {ProfileVKT, 52, "Положение дросселя", "АЦП ДК (8 бит)"},
    {ProfileMP7E2, 25, "Положение дросселя, %", "Флаг работы по ДК"},
    {ProfileMP7E3, 81, "Положение дросселя, %", "Код варианта"},
    {ProfileM797E2, 52, "Температура ОЖ, гр.С", "Флаг включ. вентилятора 2"},
};

// Slot i holds the name of descriptor i. For MP7E2 slots 1 to 25 are filled without a gap, while
// slot 0 and slots 26 to 255 stay empty.
TEST(Profiles, ParamNamesEndAfterTheLastDescriptor) {
  for (const TWindowFacts& w : kWindows) {
    SCOPED_TRACE(w.N);
    const std::array<QString, 256> names = ParamNames(w.Profile());
    EXPECT_TRUE(names[0].isEmpty());
    EXPECT_EQ(names[1], QString::fromUtf8(w.First));
    EXPECT_EQ(names[static_cast<size_t>(w.N)], QString::fromUtf8(w.Last));
    for (int i = 1; i <= w.N; ++i) EXPECT_FALSE(names[static_cast<size_t>(i)].isEmpty()) << i;
    for (int i = w.N + 1; i < 256; ++i) EXPECT_TRUE(names[static_cast<size_t>(i)].isEmpty()) << i;
  }
}

TEST(Profiles, IndexOutsideTheTableIsNoParameter) {
  for (const TWindowFacts& w : kWindows) {
    const TControllerProfile& p = w.Profile();
    EXPECT_EQ(p.ParamCount(), w.N);
    ASSERT_NE(p.Param(1), nullptr);
    ASSERT_NE(p.Param(w.N), nullptr);
    EXPECT_EQ(p.Param(1)->Name, w.First);
    EXPECT_EQ(p.Param(w.N)->Name, w.Last);
    // Besides the near misses 0 and N + 1, the extremes matter: subtracting 1 from INT_MIN before
    // checking the range would overflow, and 256 cut to a byte would become 0.
    for (int32_t idx : {0, -1, w.N + 1, 255, 256, INT_MAX, INT_MIN}) EXPECT_EQ(p.Param(idx), nullptr) << idx;
  }
}

// The Latin and Cyrillic letters look alike on screen but differ in bytes, so retyping a name can
// change it unnoticed.
TEST(Profiles, LatinLettersInNamesAreKept) {
  // Rows 24 and 26 of the EURO-3 window begin with the Latin C, not the Cyrillic one.
  for (int no : {24, 26}) {
    const std::string_view name = ProfileMP7E3().Param(no)->Name;
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name[0], 'C') << no;
    // Positions count UTF-8 bytes: the Latin C takes one, so the two-byte Cyrillic letter after it
    // starts at 1.
    EXPECT_EQ(name.substr(1, 2), "м") << no;
  }
  // The Cyrillic letter itself takes two bytes, hence a substring of two and not a single char.
  EXPECT_EQ(ProfileMP7E3().Param(25)->Name.substr(0, 2), "С");  // Cyrillic Es in the row between
}

TEST(Profiles, WindowConstants) {
  const struct {
    const TControllerProfile& (*Profile)();
    int RecordSize;
    TKwpRequest Request;
    uint8_t FileType;
    const QString& Key;
    int IntervalMs;
    int ErrorCountByte;
  } cases[] = {
      {ProfileVKT, 60, {0x21, 0x0F}, 0x0A, RegKeyVKT, 100, 4},
      {ProfileMP7E2, 44, {0x21, 0x01}, 0x14, RegKeyMP7E2, 100, 2},
      {ProfileMP7E3, 100, {0x21, 0x01}, 0x15, RegKeyMP7E3, 200, 2},
      {ProfileM797E2, 76, {0x21, 0x01}, 0x1E, RegKeyM797E2, 100, 2},
  };
  for (const auto& c : cases) {
    const TControllerProfile& p = c.Profile();
    EXPECT_EQ(p.RecordSize, c.RecordSize);
    EXPECT_TRUE(p.MainRecordRequest == c.Request);
    EXPECT_EQ(p.FileTypeByte, c.FileType);
    // The key is held through a pointer, so it is asserted before being dereferenced.
    ASSERT_NE(p.DataSetsRegKey, nullptr);
    EXPECT_EQ(*p.DataSetsRegKey, c.Key);
    EXPECT_EQ(p.TimerIntervalMs, c.IntervalMs);
    EXPECT_EQ(p.ErrorCountResponseByte(), c.ErrorCountByte);
    // Comparing addresses works because the profile function returns a reference to the same
    // object on each call; VKT alone is expected to have a bitmap.
    EXPECT_EQ(p.HasErrorBitmap(), &p == &ProfileVKT());
  }
  // The loop compares the key with the constant it is built from, so only this literal notices a
  // change of the constant itself.
  EXPECT_EQ(*ProfileVKT().DataSetsRegKey, QStringLiteral("Software\\Velmor-Software\\Quorvel\\J5VKT"));
}

TEST(Profiles, VktErrorCountAndBitmapInTheRecord) {
  // A main response 61 0F, flags, count, bitmap: the count is response byte 4 and record
  // byte 10, the bitmap response bytes 5 to 8 (high byte first) and record bytes 11 to 14.
  const TControllerProfile& p = ProfileVKT();
  EXPECT_EQ(p.ErrorCountOffset, 10);
  EXPECT_EQ(p.ErrorCountResponseByte(), 4);
  EXPECT_EQ(p.ErrorBitmapOffset, 11);
  EXPECT_EQ(p.ErrorBitmapResponseByte(), 5);
  // The count 3 stands right before the bitmap: starting one byte early would give 0x03800000
  // instead of 0x80000001, which has bits 31 and 0 set.
  const uint8_t response[] = {0x61, 0x0F, 0x00, 0x00, 3, 0x80, 0x00, 0x00, 0x01};
  EXPECT_EQ(ErrorBitmapOf(response, p.ErrorBitmapResponseByte()), 0x80000001u);
  // No descriptor reads the count or the bitmap.
  for (const TParamDescriptor& d : p.ParamDescriptors) EXPECT_TRUE(d.Offset < 10 || d.Offset > 14) << d.Name;
}

}  // namespace
}  // namespace qv::test
