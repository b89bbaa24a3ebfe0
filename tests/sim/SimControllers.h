#pragma once
// The four engine controllers that the diagnostic windows talk to, as simulator
// profiles: their addresses, key bytes and session requests, and an engine whose main
// records, trouble codes, converter channels and misfire data answer the poll cycle,
// and the records that the "Сведения" menu reads.
// What differs between the controllers is the table of each one's record layout.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sim/SimActuators.h"
#include "sim/SimProfile.h"
#include "sim/SimServices.h"

namespace qv::sim {

enum class TEcuType { VKT, MP7E2, MP7E3, M797E2 };

// A running engine seen through its controller. Every main record is a new sample of
// it: engine speed swings between idle and a blip of the throttle, the coolant warms
// up, and every byte that shows one quantity agrees with the others that show it.
// Thread-safe: the simulator's thread answers from it while a test changes it.
class TSimEcu {
 public:
  explicit TSimEcu(TEcuType type);

  TEcuType Type() const { return type_; }
  // Bytes of the main record answer (service identifier first), as the window's
  // record size asks for: 54, 38, 94 or 70.
  int MainRecordLength() const;

  // The stored trouble codes (high byte first as sent) and, VKT, the bitmap of the
  // faults present now. The error count of each main record follows them.
  void SetCodes(std::vector<uint16_t> codes);
  void SetErrorBitmap(uint32_t bits);
  std::vector<uint16_t> Codes() const;
  // The next `times` clearings are refused with [7F 14 code].
  void RefuseClearing(int times, uint8_t code = 0x22);
  int ClearingsReceived() const;

  // Every main record answer given, in order.
  std::vector<TBytes> MainRecords() const;
  // The converter bytes of the current sample, as [21 03] or a channel read gives them.
  TBytes ConverterBlock() const;
  uint8_t ConverterChannel(int channel) const;

  // The answers to the poll cycle's requests.
  TBytes NextMainRecord();
  TBytes TroubleCodes() const;
  std::optional<TBytes> Clear();
  TBytes Misfire() const;

 private:
  struct TEngine;
  TEngine EngineNow() const;

  const TEcuType type_;
  mutable std::mutex mutex_;
  uint32_t sample_ = 0;
  std::vector<uint16_t> codes_;
  uint32_t bitmap_ = 0;
  int refuseClearing_ = 0;
  uint8_t refuseCode_ = 0x22;
  int clearings_ = 0;
  std::vector<TBytes> records_;
};

struct TSimController {
  TSimProfile Profile;
  std::shared_ptr<TSimEcu> Ecu;              // shared with the profile's rules
  std::shared_ptr<TSimMemory> Memory;        // VKT: what its memory reads give
  std::shared_ptr<TSimIdent> Ident;          // identification, immobiliser and configuration records
  std::shared_ptr<TSimActuators> Actuators;  // shared with the profile's rules
};

TSimController MakeController(TEcuType type);

}  // namespace qv::sim
