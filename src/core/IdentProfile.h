#pragma once
// What the identification dialog, the immobiliser status and the equipment
// configuration read (and, in one window, write) in each diagnostic window, as plain
// data, and how the controller's answers become the texts shown.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "link/KwpRequest.h"

namespace qv {

// How a field's positive answer becomes its value.
enum class TIdForm : uint8_t {
  Text,       // answer bytes 2.. as characters
  DottedHex,  // bytes 2 and 3, 4, 5 as "XXXX.XX.XX"
  FourHex,    // bytes 2 and 3 as "XXXX", byte 2 the high digits
};

// One row of a window's identification table.
struct TIdField {
  std::string_view IdFieldName;  // the label, UTF-8
  TKwpRequest IdReadRequest;     // 21 xx or 1A xx
  TIdForm Form;
  bool IdWritable;
  TKwpRequest IdWritePrefix;  // 3B xx, to which the new text is appended; empty when not writable
};

// The texts of the eight bits of a status byte, bit 0 first (UTF-8; may be empty).
using TBitTexts = std::array<std::string_view, 8>;

struct TIdentProfile {
  std::span<const TIdField> IdFields;  // in the order read, written and shown
  int IdDialogLines;                   // line breaks of the dialog's message: its height
  const TBitTexts* ImmoStatusTexts;    // nullptr: no immobiliser status
  int ImmoStatusByte;                  // the answer byte listed with them
  const TBitTexts* ComplectTexts1;     // nullptr: no equipment configuration
  const TBitTexts* ComplectTexts2;
};

const TIdentProfile& IdentProfileVKT();
const TIdentProfile& IdentProfileMP7E2();
const TIdentProfile& IdentProfileMP7E3();
const TIdentProfile& IdentProfileM797E2();

inline constexpr TKwpRequest kImmoStatusRequest = {0x21, 0xA0};
inline constexpr TKwpRequest kComplectRequest = {0x21, 0x01};
// The answer bytes of the two configuration bytes.
inline constexpr int kComplectByte1 = 2;
inline constexpr int kComplectByte2 = 3;

// A field's value as read: the controller's bytes (code page 1251) and the text shown
// for them. The shown text ends at a NUL byte, as padding in a field is not text.
struct TIdValue {
  QByteArray Bytes;
  QString Text;
};

// The value of a field of form `form` from its positive answer (`resp`, service
// identifier first). An answer too short for a hex form gives an empty value: its
// missing bytes would be those of an older answer.
TIdValue IdValue(TIdForm form, std::span<const uint8_t> resp);

// Text of code page 1251 and back; encoding gives nullopt when a character has no
// byte there.
QString DecodeCp1251(QByteArrayView bytes);
std::optional<QByteArray> EncodeCp1251(const QString& text);

// The most bytes of text a write request carries after its two-byte head.
inline constexpr int kIdWriteMaxText = 255 - 2;
// The write request: `prefix`, then `text` (at most kIdWriteMaxText bytes).
TKwpRequest IdWriteRequest(const TKwpRequest& prefix, QByteArrayView text);

// For each bit of `s` that is set, bit 0 first: "* ", its text, CR LF.
QString ListStatusBits(uint8_t s, const TBitTexts& texts);

}  // namespace qv
