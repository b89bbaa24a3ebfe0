/*
 * Simulates four engine controllers for the tests: an artificial engine runs sample by sample, and
 * its physical values are encoded into the records each type sends. MakeController builds a
 * profile whose rules call a shared TSimEcu, identification table and actuator table, and it
 * returns those same objects, so a test can change what the next answer holds. NextMainRecord
 * alone advances the engine; the converter readings and the misfire record show the sample it
 * reached last. The layout tables describe each type's main record, so one encoder serves them
 * all. Methods that touch the engine's changing state take its mutex.
 */
#include "sim/SimControllers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <span>

namespace qv::sim {

// One sample of the engine, in physical units.
struct TSimEcu::TEngine {
  double Rpm;
  double Throttle;  // %
  double Coolant;   // °C
  double Air;       // °C
  double Battery;   // V
  double InjMs;
  double AirMass;  // kg/h
  double Advance;  // degrees
  double Lambda;   // sensor voltage
  bool Idle;
};

namespace {

// Physical quantities a record byte can show.
enum class TQty { Rpm, Throttle, Coolant, Air, Battery, InjMs, AirMass, CycleAir, Fuel, Advance, Lambda, IdleValve };

// The two word forms fill Byte and the byte after it. Recip16LE stores Scale divided by the engine
// speed and uses neither Q nor Add.
enum class TEnc { U8, S8, U16LE, U16BE, Recip16LE };

// Response byte `Byte` (service identifier = byte 0) holds raw = q × Scale + Add.
struct TField {
  int Byte;
  TEnc Enc;
  TQty Q;
  // Counts per physical unit, the inverse of what the reader multiplies by. A Scale of 0 makes the
  // byte a constant equal to Add.
  double Scale;
  double Add;
};

// A flag bit, set while the engine idles (or, with `warm`, once it is warm).
struct TFlag {
  int Byte;
  uint8_t Mask;
  bool Warm;
};

struct TLayout {
  int Length;      // bytes of the main record answer
  uint8_t Lid;     // its local identifier
  int ErrorCount;  // response byte of the error count
  int Bitmap;      // first of four bitmap bytes, high first; -1: none
  // The spans only refer to the constexpr tables below, which last for the whole program; a
  // temporary array here would dangle.
  std::span<const TField> Fields;
  std::span<const TFlag> Flags;
};

// Record offsets of the window's tables less 6.
constexpr TField kVKTFields[] = {
    {10, TEnc::U8, TQty::Coolant, 1, 40},
    {11, TEnc::U8, TQty::Lambda, 0, 128},
    {13, TEnc::U8, TQty::Throttle, 1, 0},
    {14, TEnc::U8, TQty::Rpm, 1.0 / 40, 0},
    {15, TEnc::U8, TQty::Rpm, 1.0 / 10, 0},
    {16, TEnc::Recip16LE, TQty::Rpm, 5000000, 0},
    {18, TEnc::U8, TQty::IdleValve, 1, 0},
    {19, TEnc::U8, TQty::IdleValve, 0, 30},
    {20, TEnc::U8, TQty::Throttle, 0, 128},
    {22, TEnc::S8, TQty::Advance, 2, 0},
    {29, TEnc::U8, TQty::Battery, 1 / 0.093, 0},
    {38, TEnc::U8, TQty::Rpm, 0, 85},
    {39, TEnc::U8, TQty::Air, 1, 40},
    {40, TEnc::U8, TQty::Lambda, 256 / 5.0, 0},
    {45, TEnc::U16LE, TQty::InjMs, 125, 0},
    {47, TEnc::U16LE, TQty::AirMass, 10, 0},
    {49, TEnc::U16LE, TQty::CycleAir, 6, 0},
    {51, TEnc::U16LE, TQty::Fuel, 50, 0},
};
// Two flags share byte 2, so the encoder ORs them in: idling and warm together give 12 hex there.
constexpr TFlag kVKTFlags[] = {{2, 0x02, false}, {3, 0x02, false}, {2, 0x10, true}, {35, 0x01, true}};

// The first values of the MP7.0 records lie at the same places in both.
#define QV_MP7_FIELDS                                                                                        \
  {9, TEnc::U8, TQty::AirMass, 0.02 / 0.01953, 1 / 0.01953}, {11, TEnc::U8, TQty::Battery, 1 / 0.0943, 0},   \
      {12, TEnc::U8, TQty::Coolant, 1 / 0.75, 48 / 0.75}, {15, TEnc::U8, TQty::Throttle, 2.55, 0},           \
      {17, TEnc::U8, TQty::Rpm, 1.0 / 40, 0}, {18, TEnc::U16BE, TQty::InjMs, 1000 / 24.0, 0},                \
      {13, TEnc::U8, TQty::Advance, -1 / 0.75, 108 / 0.75}, {20, TEnc::U8, TQty::IdleValve, 1, 0},           \
      {21, TEnc::U8, TQty::Rpm, 0.1, 0}, {24, TEnc::U8, TQty::Rpm, 0, 85}, {25, TEnc::U8, TQty::Rpm, 0, 36}, \
      {26, TEnc::U8, TQty::AirMass, 4, 0}, {                                                                 \
    27, TEnc::U8, TQty::Lambda, 1 / 0.00443, 0                                                               \
  }

// Worked values from the common fields: coolant at 90 °C is (90 + 48) / 0.75 = 184, an advance of
// 12° is (108 - 12) / 0.75 = 128, and 9 kg/h of air is 1.18 V / 0.01953 = 60.
constexpr TField kMP7E2Fields[] = {QV_MP7_FIELDS};
constexpr TField kMP7E3Fields[] = {
    QV_MP7_FIELDS, {45, TEnc::U8, TQty::Air, 1 / 0.75, 48 / 0.75}, {35, TEnc::U8, TQty::Lambda, 1 / 0.00443, 0}};
#undef QV_MP7_FIELDS
constexpr TFlag kMP7Flags[] = {{32, 0x02, false}};

// Bytes 22 and 23 hold a constant, 9 × 65536 / 102.4 = 5760, sent as 16 80. The sensor voltage in
// byte 26 is shifted by 0.2 V before scaling, so 0.8 V becomes 192 and 0.1 V becomes 58.
constexpr TField kM797Fields[] = {
    {4, TEnc::U8, TQty::Coolant, 1 / 0.75, 48 / 0.75},
    {5, TEnc::U8, TQty::Air, 1 / 0.75, 48 / 0.75},
    {6, TEnc::U8, TQty::Battery, 1 / 0.073675, 0},
    {8, TEnc::U8, TQty::Throttle, 2.55, 0},
    {9, TEnc::U8, TQty::Rpm, 1.0 / 40, 0},
    {10, TEnc::U16BE, TQty::AirMass, 10, 0},
    {12, TEnc::S8, TQty::Advance, 1 / 0.75, 0},
    {18, TEnc::U16BE, TQty::InjMs, 75, 0},
    {20, TEnc::U8, TQty::Rpm, 0, 85},
    {21, TEnc::U8, TQty::IdleValve, 1, 0},
    {22, TEnc::U16BE, TQty::Rpm, 0, 9 * 65536 / 102.4},
    {26, TEnc::U8, TQty::Lambda, 255 / 1.33, 0.2 * 255 / 1.33},
};
constexpr TFlag kM797Flags[] = {{64, 0x01, false}};

// The encoder writes at the table's offsets without a bounds check, so every field, flag, count
// and bitmap byte must lie below Length. A word field needs room for its second byte too.
const TLayout& LayoutOf(TEcuType t) {
  static const TLayout vkt{54, 0x0F, 4, 5, kVKTFields, kVKTFlags};
  static const TLayout e2{38, 0x01, 2, -1, kMP7E2Fields, kMP7Flags};
  static const TLayout e3{94, 0x01, 2, -1, kMP7E3Fields, kMP7Flags};
  static const TLayout m797{70, 0x01, 2, -1, kM797Fields, kM797Flags};
  switch (t) {
    case TEcuType::VKT: return vkt;
    case TEcuType::MP7E2: return e2;
    case TEcuType::MP7E3: return e3;
    case TEcuType::M797E2: return m797;
  }
  return vkt;
}

// Rounds to the nearest count and then clamps, so a value out of range sticks at the end instead
// of wrapping: 300 becomes 255 and -3 becomes 0.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
uint16_t Word(double v) { return static_cast<uint16_t>(std::clamp(std::lround(v), 0L, 65535L)); }

// Converter voltages of the sensors.
double VCoolant(double t) { return 4.5 - 0.04 * t; }
// Temperature voltages fall as it gets warmer, 3.5 V at 25 °C; the air mass and throttle voltages
// below rise, the throttle from 0.5 V closed to 4.5 V at 100 %.
double VAir(double t) { return 4.5 - 0.04 * t; }
double VMaf(double kgh) { return 1.0 + 0.02 * kgh; }
double VThrottle(double pct) { return 0.5 + 0.04 * pct; }

// An identification record as [sid + 40, id] and its text.
struct TIdText {
  uint8_t Sid;
  uint8_t Id;
  // Converted by Cp1251 before it is sent, so a Cyrillic letter takes one byte in the answer
  // although it takes two here.
  std::string_view Text;  // UTF-8
};

constexpr TIdText kIdVKT[] = {
    {0x21, 0xA1, "1234567"},
    {0x21, 0xA2, "21114 7654321"},
    {0x21, 0xA3, "15.03.2007"},
    {0x1A, 0x90, "XTA21114070123456"},
    {0x1A, 0x91, "2111-1411020-70"},
    {0x1A, 0x92, "0001234567"},
    {0x1A, 0x94, "J5V13K01"},
    {0x1A, 0x97, "Январь-5.1, инженерная версия"},
    {0x1A, 0x99, "12.02.2007"},
    {0x1A, 0x9A, "VKT-5.1.13"},
};
// The MP7.0 controllers give dates and the software identifier as four bytes.
constexpr TIdText kIdMP7[] = {
    {0x1A, 0x90, "XTA21124050234567"},
    {0x1A, 0x91, "1234567890"},
    {0x1A, 0x92, "0000123456"},
    {0x1A, 0x94, "1037360042"},
    {0x1A, 0x97, "MP7.0 1,5 л 8 кл."},
};
constexpr TIdText kIdM797[] = {
    {0x1A, 0x90, "XTA21126060345678"},
    {0x1A, 0x91, "2345678901"},
    {0x1A, 0x92, "0000234567"},
    {0x1A, 0x94, "1037370127"},
    {0x1A, 0x97, "M7.9.7 1,6 л 16 кл."},
    {0x1A, 0x98, "21126-1411020-10"},
    {0x1A, 0x99, "2006.05.17"},
    {0x21, 0xA3, "20.06.2006"},
    {0x1A, 0x9A, "M797E2-0127"},
    {0x21, 0xA1, "7654321"},
    {0x21, 0xA2, "21126 1234567"},
};

// Stores the complete answer for each identification request under its {service, identifier} key.
// Plain texts come from the tables; records with binary content or padding are set one by one
// after them.
std::shared_ptr<TSimIdent> MakeIdent(TEcuType type) {
  auto ident = std::make_shared<TSimIdent>();
  const auto put = [&](std::span<const TIdText> texts) {
    for (const TIdText& t : texts) {
      // The request {21, A1} with text "1234567" is stored as [61 A1 31 32 33 34 35 36 37].
      TBytes answer{static_cast<uint8_t>(t.Sid + 0x40), t.Id};
      const TBytes text = Cp1251(t.Text);
      answer.insert(answer.end(), text.begin(), text.end());
      ident->Set({t.Sid, t.Id}, std::move(answer));
    }
  };
  switch (type) {
    case TEcuType::VKT: {
      put(kIdVKT);
      // The spare-part code fills its field with NUL bytes.
      TBytes code{0x5A, 0x98};
      const TBytes text = Cp1251("2111-1411020");
      code.insert(code.end(), text.begin(), text.end());
      // Twelve characters and four NULs make a field of 16 bytes, 18 with the two leading bytes.
      code.insert(code.end(), 4, 0x00);
      ident->Set({0x1A, 0x98}, code);
      // Writes are permitted only for these records, each named by the key it is read with: A1 to
      // A3 under service 21, 90 and 98 under 1A.
      for (uint8_t id : {0xA1, 0xA2, 0xA3}) ident->AllowWrite(id, {0x21, id});
      for (uint8_t id : {0x90, 0x98}) ident->AllowWrite(id, {0x1A, id});
      // Immobiliser: no fault, start allowed; configuration of a typical engine.
      ident->Set({0x21, 0xA0}, {0x61, 0xA0, 0x00, 0x20});
      ident->Set({0x21, 0x01}, {0x61, 0x01, 0x3D, 0x1B});
      break;
    }
    case TEcuType::MP7E2:
    case TEcuType::MP7E3:
      put(kIdMP7);
      ident->Set({0x1A, 0x99}, {0x5A, 0x99, 0x20, 0x03, 0x11, 0x25});
      ident->Set({0x1A, 0x9A}, {0x5A, 0x9A, 0x0A, 0x0B, 0x0C, 0x0D});
      break;
    case TEcuType::M797E2:
      put(kIdM797);
      ident->Set({0x21, 0xE1}, {0x61, 0xE1, 0x12, 0xAB});
      // Unlocked, quick start allowed.
      ident->Set({0x21, 0xA0}, {0x61, 0xA0, 0x00, 0x00, 0x22});
      break;
  }
  return ident;
}

}  // namespace

TSimEcu::TSimEcu(TEcuType type) : type_(type) {}

// Counts the whole answer including 0x61 and the local identifier. The type does not change after
// construction, so no lock is needed.
int TSimEcu::MainRecordLength() const { return LayoutOf(type_).Length; }

// Computes the engine purely from sample_, without advancing it, so calls between two main records
// agree. The caller must hold the mutex. At sample 10 the sine is 1: throttle 60 %, 820 + 40 × 60
// = 3220 rpm, 159 kg/h of air, advance 30° and battery 13.8 V.
TSimEcu::TEngine TSimEcu::EngineNow() const {
  // A blip of the throttle every 40 samples, idling in between; the coolant warms up.
  const double phase = std::sin(2 * std::numbers::pi * (sample_ % 40) / 40.0);
  const double throttle = phase > 0 ? 60 * phase : 0;
  TEngine e{};
  // Rounding comes before the idle test because the sine may leave a tiny rest instead of 0 where
  // it crosses zero at sample 20; the exact comparison with 0 would then miss the idle.
  e.Throttle = std::round(throttle);
  e.Idle = e.Throttle == 0;
  // Idle speed steps through 820, 830 and 840. It never falls below 820, so the division by Rpm
  // for the air per cycle has no zero divisor.
  e.Rpm = e.Idle ? 820 + 10 * (sample_ % 3) : 820 + 40 * e.Throttle;
  // The engine counts as warm for the flags from about sample 400 (60 °C) and stays at 90 °C from
  // sample 700.
  e.Coolant = std::min(90.0, 20.0 + sample_ * 0.1);
  e.Air = 25;
  e.Battery = 14.0 - 0.2 * phase;
  e.InjMs = 2.5 + 0.12 * e.Throttle;
  e.AirMass = 9 + 2.5 * e.Throttle;
  e.Advance = e.Idle ? 12 : 12 + 0.3 * e.Throttle;
  e.Lambda = sample_ % 2 ? 0.8 : 0.1;
  return e;
}

namespace {

// Most quantities are engine values as they are; three are derived. Idling at 820 rpm with 9 kg/h
// gives a cycle air of 91.5, a fuel rate of 0.82 and an idle valve at 30, which rises to 60 at the
// peak of the blip.
double QuantityOf(TQty q, const auto& e) {
  switch (q) {
    case TQty::Rpm: return e.Rpm;
    case TQty::Throttle: return e.Throttle;
    case TQty::Coolant: return e.Coolant;
    case TQty::Air: return e.Air;
    case TQty::Battery: return e.Battery;
    case TQty::InjMs: return e.InjMs;
    case TQty::AirMass: return e.AirMass;
    case TQty::CycleAir: return e.AirMass * 8333 / e.Rpm;
    case TQty::Fuel: return e.AirMass / 14.7 / 0.75;
    case TQty::Advance: return e.Advance;
    case TQty::Lambda: return e.Lambda;
    case TQty::IdleValve: return 30 + e.Throttle / 2;
  }
  return 0;
}

}  // namespace

TBytes TSimEcu::NextMainRecord() {
  std::lock_guard lock(mutex_);
  // Advanced before the engine is computed, so the first record shows sample 1, while converter
  // readings taken before it show sample 0.
  ++sample_;
  const TLayout& l = LayoutOf(type_);
  const TEngine e = EngineNow();
  TBytes r(static_cast<size_t>(l.Length), 0);
  r[0] = 0x61;
  r[1] = l.Lid;
  // Bytes that show nothing still change, as a real record's spare bytes do.
  r.back() = static_cast<uint8_t>(sample_);
  for (const TField& f : l.Fields) {
    const double raw = QuantityOf(f.Q, e) * f.Scale + f.Add;
    const auto i = static_cast<size_t>(f.Byte);
    switch (f.Enc) {
      case TEnc::U8: r[i] = Byte(raw); break;
      // Clamped to the signed range before the cast; the result is the two's complement byte, so a
      // raw -10 would be sent as F6.
      case TEnc::S8: r[i] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(std::lround(raw), -128L, 127L))); break;
      case TEnc::U16LE: r[i] = Word(raw) & 0xFF, r[i + 1] = Word(raw) >> 8; break;
      case TEnc::U16BE: r[i] = Word(raw) >> 8, r[i + 1] = Word(raw) & 0xFF; break;
      case TEnc::Recip16LE: {
        // At 820 rpm, 5000000 / 820 rounds to 6098, or 17D2 hex, sent as D2 17. A speed of zero is
        // sent as 0 rather than divided by.
        const uint16_t w = e.Rpm > 0 ? Word(f.Scale / e.Rpm) : 0;
        r[i] = w & 0xFF, r[i + 1] = w >> 8;
        break;
      }
    }
  }
  for (const TFlag& f : l.Flags)
    if (f.Warm ? e.Coolant >= 60 : e.Idle) r[static_cast<size_t>(f.Byte)] |= f.Mask;
  // The two error stores are independent. A layout with a bitmap takes its count from
  // SetErrorBitmap, the others from SetCodes; a test that wants a VKT main record and its trouble
  // code list to agree has to set both.
  const size_t count = l.Bitmap >= 0 ? static_cast<size_t>(std::popcount(bitmap_)) : codes_.size();
  r[static_cast<size_t>(l.ErrorCount)] = static_cast<uint8_t>(std::min<size_t>(count, 255));
  // The highest byte goes first: bits 01020304 hex fill bytes 5 to 8 with 01, 02, 03, 04.
  if (l.Bitmap >= 0)
    for (int k = 0; k < 4; ++k) r[static_cast<size_t>(l.Bitmap + k)] = static_cast<uint8_t>(bitmap_ >> (24 - 8 * k));
  // Kept under the same lock, so MainRecords lists the records in the order they were built and a
  // test can compare them with what the program decoded.
  records_.push_back(r);
  return r;
}

TBytes TSimEcu::ConverterBlock() const {
  std::lock_guard lock(mutex_);
  const TEngine e = EngineNow();
  // Here each channel is one byte with 256 counts for 5 V: coolant at 20 °C is 3.7 V and becomes
  // 189. Full scale would be 256 and is clamped to 255.
  if (type_ == TEcuType::VKT)
    return {0x61,
            0x03,
            Byte(0.5 * 256 / 5),
            Byte(VCoolant(e.Coolant) * 256 / 5),
            Byte(VMaf(e.AirMass) * 256 / 5),
            Byte(e.Battery / 0.093),
            Byte(e.Lambda * 256 / 5),
            Byte(VThrottle(e.Throttle) * 256 / 5)};
  // The battery reading's low byte is the answer's byte 1, which holds the local
  // identifier: only its high byte is the controller's.
  const uint16_t maf = Word(VMaf(e.AirMass) * 1024 / 5), tps = Word(VThrottle(e.Throttle) * 65536 / 5),
                 lam = Word(e.Lambda * 1024 / 5), heater = 300;
  // With 14.0 V the battery word would be about 795; taking off the fixed low byte 03 and dividing
  // by 256 leaves a high byte of 3. The reader then sees 0303 hex, 771 counts or 13.57 V, so a
  // test must allow for that coarse step. The words that follow go low byte first: a closed
  // throttle, 0.5 V, is 6554 or 199A hex, sent as 9A 19.
  return {0x61,
          0x03,
          Byte((e.Battery / 0.0176 - 0x03) / 256),
          Byte(VCoolant(e.Coolant) * 256 / 5),
          static_cast<uint8_t>(maf),
          static_cast<uint8_t>(maf >> 8),
          static_cast<uint8_t>(tps),
          static_cast<uint8_t>(tps >> 8),
          static_cast<uint8_t>(lam),
          static_cast<uint8_t>(lam >> 8),
          Byte(VAir(e.Air) * 256 / 5),
          0,
          0,
          static_cast<uint8_t>(heater),
          static_cast<uint8_t>(heater >> 8)};
}

// Gives one channel as a single byte. Battery, air mass and lambda use the same formulas as the
// MP7.0 main record, so both agree for the same sample; a channel not listed reads 0x80.
uint8_t TSimEcu::ConverterChannel(int channel) const {
  std::lock_guard lock(mutex_);
  const TEngine e = EngineNow();
  const double lsb = 0.01953;
  switch (channel) {
    case 0: return Byte(e.Battery / 0.0943);
    case 1: return Byte(VAir(e.Air) / lsb);
    case 2: return Byte(VCoolant(e.Coolant) / lsb);
    case 3: return Byte(VMaf(e.AirMass) / lsb);
    case 4: return Byte(VThrottle(e.Throttle) / lsb);
    case 5:
    case 18: return Byte(e.Lambda / 0.00443);
    case 7: return Byte(0.5 / lsb);
    case 8:
    case 9: return Byte(1.2 / lsb);
    case 13: return Byte(2.5 / lsb);
    default: return 0x80;
  }
}

void TSimEcu::SetCodes(std::vector<uint16_t> codes) {
  std::lock_guard lock(mutex_);
  codes_ = std::move(codes);
}

void TSimEcu::SetErrorBitmap(uint32_t bits) {
  std::lock_guard lock(mutex_);
  bitmap_ = bits;
}

std::vector<uint16_t> TSimEcu::Codes() const {
  std::lock_guard lock(mutex_);
  return codes_;
}

// Sets how many of the next clear requests are refused, replacing any count left over; with 0,
// clearing works again.
void TSimEcu::RefuseClearing(int times, uint8_t code) {
  std::lock_guard lock(mutex_);
  refuseClearing_ = times;
  refuseCode_ = code;
}

// Counts refused requests as well, so a test can see how often the program tried again.
int TSimEcu::ClearingsReceived() const {
  std::lock_guard lock(mutex_);
  return clearings_;
}

std::vector<TBytes> TSimEcu::MainRecords() const {
  std::lock_guard lock(mutex_);
  return records_;
}

TBytes TSimEcu::TroubleCodes() const {
  std::lock_guard lock(mutex_);
  // An answer frame carries at most 84 triples after the count.
  const size_t n = std::min<size_t>(codes_.size(), 84);
  TBytes r{0x58, static_cast<uint8_t>(n)};
  for (size_t k = 0; k < n; ++k) {
    r.push_back(static_cast<uint8_t>(codes_[k] >> 8));
    r.push_back(static_cast<uint8_t>(codes_[k]));
    r.push_back(0xE0);
  }
  return r;
}

std::optional<TBytes> TSimEcu::Clear() {
  std::lock_guard lock(mutex_);
  // Counted before the refusal is decided. A refusal leaves codes and bitmap as they were; success
  // empties both stores, whichever one the type's record shows.
  ++clearings_;
  if (refuseClearing_ > 0) {
    --refuseClearing_;
    return TBytes{0x7F, 0x14, refuseCode_};
  }
  codes_.clear();
  bitmap_ = 0;
  return TBytes{0x54, 0x00, 0x00};
}

// The answer has 27 bytes: two leading bytes, twelve words and a status byte. Words go low byte
// first, so 4194 (1062 hex) is sent as 62 10.
TBytes TSimEcu::Misfire() const {
  std::lock_guard lock(mutex_);
  TBytes r{0x61, 0x04};
  const auto put = [&](uint16_t v) {
    r.push_back(static_cast<uint8_t>(v));
    r.push_back(static_cast<uint8_t>(v >> 8));
  };
  put(4194);                                               // unevenness adaptation
  for (uint16_t v : {200, 180, 160}) put(v);               // learning counters
  for (uint16_t v : {32768, 33000, 32500, 32768}) put(v);  // range adaptations
  // Cylinders 2, 4, 3, 1: cylinder 3 misfires now and then.
  for (uint32_t v : {0u, 1u, sample_ / 20, 0u}) put(static_cast<uint16_t>(v));
  r.push_back(0x80);  // no inhibit condition, detection enabled
  return r;
}

// Assembles a controller from the common rules and those of its type. The rule handlers share
// ownership of the objects returned beside the profile, so setting codes on the returned TSimEcu
// changes the answers of a running simulator.
TSimController MakeController(TEcuType type) {
  auto ecu = std::make_shared<TSimEcu>(type);
  TSimProfile p;
  p.Address = type == TEcuType::MP7E2 || type == TEcuType::MP7E3 ? 0x11 : 0x10;
  p.KeyBytes = type == TEcuType::VKT ? std::array<uint8_t, 2>{0x6B, 0x8F} : std::array<uint8_t, 2>{0xEF, 0x8F};
  switch (type) {
    case TEcuType::VKT: p.Name = "vkt"; break;
    case TEcuType::MP7E2: p.Name = "mp7e2"; break;
    case TEcuType::MP7E3: p.Name = "mp7e3"; break;
    case TEcuType::M797E2: p.Name = "m797e2"; break;
  }
  // CoreRules and ResetRules are handed the profile, so address, key bytes and name are filled in
  // before they are called.
  p.Rules = CoreRules(p);
  // The Bosch controllers also know the reset that clears their learning memory.
  for (TSimRule& r : ResetRules(p, type != TEcuType::VKT)) p.Rules.push_back(std::move(r));
  // Stays null for every type but VKT, so tests must not use the returned memory for the others.
  std::shared_ptr<TSimMemory> memory;
  const uint8_t lid = LayoutOf(type).Lid;
  using S = TSimState;
  p.Rules.push_back(
      {{0x21, lid}, 2, [ecu](const TBytes&, S&) -> std::optional<TBytes> { return ecu->NextMainRecord(); }});
  p.Rules.push_back(
      {{0x18, 0x00, 0x00, 0x00}, 4, [ecu](const TBytes&, S&) -> std::optional<TBytes> { return ecu->TroubleCodes(); }});
  p.Rules.push_back({{0x14, 0x00, 0x00}, 3, [ecu](const TBytes&, S&) { return ecu->Clear(); }});
  if (type == TEcuType::VKT) {
    memory = std::make_shared<TSimMemory>();
    p.Rules.push_back(MemoryReadRule(memory));
    // The engineering firmware's session runs at 57600 baud; the controller hears only
    // that speed from the answer on, until the session ends.
    p.Rules.push_back({{0x10, 0x81, 0x39}, 3, [](const TBytes&, S& s) -> std::optional<TBytes> {
                         s.InSession = true;
                         s.Session = 0x81;
                         s.Baud = 57600;
                         return TBytes{0x50, 0x81};
                       }});
    p.Rules.push_back({{0x21, 0x04}, 2, [ecu](const TBytes&, S&) -> std::optional<TBytes> { return ecu->Misfire(); }});
  }
  if (type == TEcuType::VKT || type == TEcuType::M797E2)
    p.Rules.push_back(
        {{0x21, 0x03}, 2, [ecu](const TBytes&, S&) -> std::optional<TBytes> { return ecu->ConverterBlock(); }});
  else
    p.Rules.push_back({{0x23, 0x40, 0x00}, 5, [ecu](const TBytes& r, S&) -> std::optional<TBytes> {
                         // The fourth request byte selects the channel, and the rule's length of 5
                         // ensures that it is there: [23 40 00 03 01] returns 63 and the air mass
                         // reading.
                         return TBytes{0x63, ecu->ConverterChannel(r[3])};
                       }});
  auto ident = MakeIdent(type);
  for (TSimRule& r : IdentRules(ident)) p.Rules.push_back(std::move(r));
  auto actuators = MakeActuators(type);
  for (TSimRule& r : ActuatorRules(actuators)) p.Rules.push_back(std::move(r));
  // The shares are moved out, but the rules keep their own copies, so both sides still refer to
  // the same objects.
  return {std::move(p), std::move(ecu), std::move(memory), std::move(ident), std::move(actuators)};
}

}  // namespace qv::sim
