/*
 * Converts between the controller's identification bytes and the texts shown. On reading, IdValue
 * turns an answer into raw bytes plus display text; on writing, EncodeCp1251 gives the bytes that
 * IdWriteRequest can append to a prefix.
 */
#include "core/IdentProfile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace qv {

namespace {

QString Hex2(uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

QString DecodeCp1251(QByteArrayView bytes) {
  QStringDecoder decoder("windows-1251");
  return decoder(bytes);
}

std::optional<QByteArray> EncodeCp1251(const QString& text) {
  QStringEncoder encoder("windows-1251");
  // The declared type matters: encoder(text) converts lazily, on assignment to QByteArray, and
  // hasError below reports only on a conversion already done.
  QByteArray bytes = encoder(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes;
}

TIdValue IdValue(TIdForm form, std::span<const uint8_t> resp) {
  switch (form) {
    case TIdForm::Text: {
      if (resp.size() <= 2) return {};
      // Bytes keeps everything after the two-byte head, padding included; only the text is cut. 41
      // 42 00 20 stays four bytes but shows "AB".
      const QByteArray bytes(reinterpret_cast<const char*>(resp.data() + 2), static_cast<qsizetype>(resp.size() - 2));
      const qsizetype nul = bytes.indexOf('\0');
      return {bytes, DecodeCp1251(nul < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(nul))};
    }
    case TIdForm::DottedHex: {
      if (resp.size() < 6) return {};
      // Data bytes 12 34 05 0A give "1234.05.0A".
      const QString t = Hex2(resp[2]) + Hex2(resp[3]) + '.' + Hex2(resp[4]) + '.' + Hex2(resp[5]);
      return {t.toLatin1(), t};
    }
    case TIdForm::FourHex: {
      if (resp.size() < 4) return {};
      const QString t = Hex2(resp[2]) + Hex2(resp[3]);
      return {t.toLatin1(), t};
    }
  }
  return {};
}

TKwpRequest IdWriteRequest(const TKwpRequest& prefix, QByteArrayView text) {
  TKwpRequest r = prefix;
  // Limited to the room left behind the prefix; text beyond it is dropped without notice.
  const auto n = std::min<qsizetype>(text.size(), static_cast<qsizetype>(r.Bytes.size()) - r.Len);
  for (qsizetype i = 0; i < n; ++i) r.Bytes[r.Len++] = static_cast<uint8_t>(text[i]);
  return r;
}

QString ListStatusBits(uint8_t s, const TBitTexts& texts) {
  QString out;
  for (int b = 0; b < 8; ++b)
    if (s & (1u << b))
      out += QStringLiteral("* ") + QString::fromUtf8(texts[static_cast<size_t>(b)]) + QStringLiteral("\r\n");
  return out;
}

}  // namespace qv
