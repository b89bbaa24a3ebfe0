#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <set>

#include "link/KwpTexts.h"

namespace qv::test {
namespace {

// Every trouble code with its text, exactly as the program shows it.
const std::map<uint16_t, QString>& DtcTable() {
  static const std::map<uint16_t, QString> table = {
      {0x0102, QStringLiteral("Низкий уровень сигнала ДМРВ")},
      {0x0103, QStringLiteral("Высокий уровень сигнала ДМРВ")},
      {0x0112, QStringLiteral("Низкий уровень сигнала ДТВ")},
      {0x0113, QStringLiteral("Высокий уровень сигнала ДТВ")},
      {0x0115, QStringLiteral("Выход сигнала ДТОЖ за допустимый диапазон")},
      {0x0116, QStringLiteral("Выход сигнала ДТОЖ за допустимый диапазон")},
      {0x0117, QStringLiteral("Низкий уровень сигнала ДТОЖ")},
      {0x0118, QStringLiteral("Высокий уровень ДТОЖ")},
      {0x0122, QStringLiteral("Низкий уровень сигнала ДПДЗ")},
      {0x0123, QStringLiteral("Высокий уровень сигнала ДПДЗ")},
      {0x0130, QStringLiteral("Неверный сигнал датчика кислорода")},
      {0x0131, QStringLiteral("Низкий уровень сигнала датчика кислорода")},
      {0x0132, QStringLiteral("Высокий уровень сигнала датчика кислорода")},
      {0x0133, QStringLiteral("Датчик кислорода до нейтрализатора, медленный отклик")},
      {0x0134, QStringLiteral("Нет отклика датчика кислорода при обогащении или обеднении")},
      {0x0135, QStringLiteral("Обрыв нагревателя датчика кислорода")},
      {0x0136, QStringLiteral("Датчик кислорода после нейтрализатора, замыкание цепи сигнала на землю")},
      {0x0137, QStringLiteral("Датчик кислорода после нейтрализатора, низкий уровень сигнала")},
      {0x0138, QStringLiteral("Датчик кислорода после нейтрализатора, высокий уровень сигнала")},
      {0x0140, QStringLiteral("Датчик кислорода после нейтрализатора, обрыв цепи сигнала")},
      {0x0141, QStringLiteral("Датчика кислорода после нейтрализатора, нагреватель несправен")},
      {0x0171, QStringLiteral("Система слишком богатая")},
      {0x0172, QStringLiteral("Система слишком бедная")},
      {0x0201, QStringLiteral("Цепь управления форсункой 1, обрыв")},
      {0x0202, QStringLiteral("Цепь управления форсункой 2, обрыв")},
      {0x0203, QStringLiteral("Цепь управления форсункой 3, обрыв")},
      {0x0204, QStringLiteral("Цепь управления форсункой 4, обрыв")},
      {0x0261, QStringLiteral("Цепь управления форсункой 1, замкнута на землю")},
      {0x0262, QStringLiteral("Цепь управления форсункой 1, замкнута на +12В")},
      {0x0264, QStringLiteral("Цепь управления форсункой 2, замкнута на землю")},
      {0x0265, QStringLiteral("Цепь управления форсункой 2, замкнута на +12В")},
      {0x0267, QStringLiteral("Цепь управления форсункой 3, замкнута на землю")},
      {0x0268, QStringLiteral("Цепь управления форсункой 3, замкнута на +12В")},
      {0x0270, QStringLiteral("Цепь управления форсункой 4, замкнута на землю")},
      {0x0271, QStringLiteral("Цепь управления форсункой 4, замкнута на +12В")},
      {0x0300, QStringLiteral("Cлучайные/множественные пропуски воспламенения")},
      {0x0301, QStringLiteral("Пропуски воспламенения в 1 цилиндре")},
      {0x0302, QStringLiteral("Пропуски воспламенения во 2 цилиндре")},
      {0x0303, QStringLiteral("Пропуски воспламенения в 3 цилиндре")},
      {0x0304, QStringLiteral("Пропуски воспламенения в 4 цилиндре")},
      {0x0325, QStringLiteral("Обрыв датчика детонации")},
      {0x0327, QStringLiteral("Низкий уровень шума двигателя")},
      {0x0328, QStringLiteral("Высокий уровень шума двигателя")},
      {0x0335, QStringLiteral("Ошибка датчика положения коленвала")},
      {0x0336, QStringLiteral("Ошибка сигнала синхронизации ДПКВ")},
      {0x0337, QStringLiteral("Низкий уровень сигнала ДПКВ")},
      {0x0338, QStringLiteral("Высокий уровень сигнала ДПКВ")},
      {0x0340, QStringLiteral("Ошибка датчика фаз")},
      {0x0342, QStringLiteral("Низкий уровень сигнала датчика фаз")},
      {0x0343, QStringLiteral("Высокий уровень сигнала датчика фаз")},
      {0x0422, QStringLiteral("Эффективность нейтрализатора ниже порога")},
      {0x0443, QStringLiteral("Неисправность управления клапаном продувки адсорбера")},
      {0x0444, QStringLiteral("Цепь управления клапаном продувки адсорбера, замыкание на +12В или обрыв")},
      {0x0445, QStringLiteral("Цепь управления клапаном продувки адсорбера, замыкание на землю")},
      {0x0480, QStringLiteral("Неисправность цепи управления вентилятором №1")},
      {0x0481, QStringLiteral("Неисправность цепи управления вентилятором №2")},
      {0x0500, QStringLiteral("Неверный сигнал с датчика скорости")},
      {0x0501, QStringLiteral("Ошибка датчика скорости")},
      {0x0503, QStringLiteral("Датчик скорости, перемежающийся сигнал")},
      {0x0505, QStringLiteral("Ошибка регулятора холостого хода")},
      {0x0506, QStringLiteral("Регулятор ХХ, низкие обороты")},
      {0x0507, QStringLiteral("Регулятор ХХ, высокие обороты")},
      {0x0560, QStringLiteral("Неверное напряжение бортовой сети")},
      {0x0562, QStringLiteral("Пониженное напряжение бортовой сети")},
      {0x0563, QStringLiteral("Повышенное напряжение бортовой сети")},
      {0x0601, QStringLiteral("Ошибка ПЗУ")},
      {0x0603, QStringLiteral("Ошибка ОЗУ")},
      {0x0604, QStringLiteral("Ошибка внутреннего ОЗУ")},
      {0x1102, QStringLiteral("Низкое сопротивление нагревателя датчика кислорода")},
      {0x1115, QStringLiteral("Неисправность цепи нагревателя датчика кислорода")},
      {0x1123, QStringLiteral("Система топливоподачи, интегральная составляющая по воздуху, богатая смесь")},
      {0x1124, QStringLiteral("Система топливоподачи, интегральная составляющая по воздуху, бедная смесь")},
      {0x1127, QStringLiteral("Система топливоподачи, пропорциональная составляющая по воздуху, богатая смесь")},
      {0x1128, QStringLiteral("Система топливоподачи, пропорциональная составляющая по воздуху, бедная смесь")},
      {0x1136, QStringLiteral("Система топливоподачи, интегральная составляющая по топливу, богатая смесь")},
      {0x1137, QStringLiteral("Система топливоподачи, интегральная составляющая по топливу, бедная смесь")},
      {0x1140, QStringLiteral("Измеренная нагрузка отличается от расчётной")},
      {0x1171, QStringLiteral("Низкий уровень СО-потенциометра")},
      {0x1172, QStringLiteral("Высокий уровень СО-потенциометра")},
      {0x1386, QStringLiteral("Канал обнаружения детонации, тестовый импульс выходит за допустимый диапазон")},
      {0x1410, QStringLiteral("Цепь управления клапаном продувки адсорбера, замыкание на +12В")},
      {0x1425, QStringLiteral("Цепь управления клапаном продувки адсорбера, замыкание на землю")},
      {0x1426, QStringLiteral("Цепь управления клапаном продувки адсорбера, обрыв")},
      {0x1500, QStringLiteral("Цепь управления реле бензонасоса, обрыв")},
      {0x1501, QStringLiteral("Цепь управления реле бензонасоса, замыкание на землю")},
      {0x1502, QStringLiteral("Цепь управления реле бензонасоса, замыкание на +12В")},
      {0x1509, QStringLiteral("Цепь управления регулятором холостого хода, перегрузка")},
      {0x1513, QStringLiteral("Цепь управления регулятором холостого хода, замыкание на землю")},
      {0x1514, QStringLiteral("Цепь управления регулятором холостого хода, обрыв или замыкание на +12В")},
      {0x1541, QStringLiteral("Цепь управления реле бензонасоса, обрыв")},
      {0x1570, QStringLiteral("Иммобилизатор, нет положительного ответа или обрыв цепи")},
      {0x1600, QStringLiteral("Нет связи с иммобилизатором")},
      {0x1602, QStringLiteral("Пропадание напряжения бортсети")},
      {0x1603, QStringLiteral("Ошибка EEPROM")},
      {0x1606, QStringLiteral("Датчик неровной дороги, неверный сигнал")},
      {0x1612, QStringLiteral("Ошибка сброса блока управления")},
      {0x1616, QStringLiteral("Датчик неровной дороги, низкий уровень сигнала")},
      {0x1617, QStringLiteral("Датчик неровной дороги, высокий уровень сигнала")},
      {0x1620, QStringLiteral("Ошибка ППЗУ")},
      {0x1621, QStringLiteral("Ошибка ОЗУ")},
      {0x1622, QStringLiteral("Ошибка EEPROM")},
      {0x1640, QStringLiteral("Ошибка теста чтения-записи EEPROM")},
      {0x1689, QStringLiteral("Неверные значения в памяти ошибок")},
  };
  return table;
}

const std::map<uint8_t, QString>& ResponseTable() {
  static const std::map<uint8_t, QString> table = {
      {0x10, QStringLiteral("General Reject\r\nЭБУ отклонил запрос")},
      {0x11, QStringLiteral("Service Not Supported\r\nСервис не поддерживается")},
      {0x12,
       QStringLiteral("Subfunction Not Supported - Invalid Format\r\nФункция не поддерживается - неверный формат")},
      {0x21, QStringLiteral("Busy - Repeat Request\r\nЭБУ занят")},
      {0x22, QStringLiteral("Condition Not Correct\r\nНедопустимые условия для выполнения функции")},
      {0x23, QStringLiteral("Routine Not Complete\r\nОперация не завершена")},
      {0x31, QStringLiteral("Request Out Of Range\r\nЗапрос вне диапазона")},
      {0x33, QStringLiteral("Security Access denied")},
      {0x34, QStringLiteral("Security Access Allowed")},
      {0x35, QStringLiteral("Invalid Key")},
      {0x36, QStringLiteral("Exceed Number Of Attempts")},
      {0x37, QStringLiteral("Required Time Delay Not Expired")},
      {0x72, QStringLiteral("Transfer Aborted\r\nПередача прервана")},
      {0x77, QStringLiteral("Block Transfer Data Checksum Error\r\nОшибка контрольной суммы при передаче")},
  };
  return table;
}

const QString kUnknownDtc = QStringLiteral("Неизвестная ошибка");
const QString kUnknownResponse = QStringLiteral("Unknown responce code\r\nНеизвестный код ответа");

TEST(DtcToText, EveryCodeHasItsText) {
  ASSERT_EQ(DtcTable().size(), 103u);
  for (const auto& [code, text] : DtcTable()) EXPECT_EQ(DtcToText(code), text) << "code " << std::hex << code;
}

TEST(DtcToText, EveryOtherValueIsUnknown) {
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    if (DtcTable().count(uint16_t(code))) continue;
    ASSERT_EQ(DtcToText(uint16_t(code)), kUnknownDtc) << "code " << std::hex << code;
  }
}

TEST(DtcToText, SharedTextsAndExactCharacters) {
  EXPECT_EQ(DtcToText(0x0115), DtcToText(0x0116));
  EXPECT_EQ(DtcToText(0x0445), DtcToText(0x1425));
  EXPECT_EQ(DtcToText(0x0603), DtcToText(0x1621));
  EXPECT_EQ(DtcToText(0x1500), DtcToText(0x1541));
  EXPECT_EQ(DtcToText(0x1603), DtcToText(0x1622));
  std::set<QString> distinct;
  for (const auto& [code, text] : DtcTable()) distinct.insert(DtcToText(code));
  EXPECT_EQ(distinct.size(), 98u);
  // The whole value is compared: the high byte selects the group.
  EXPECT_NE(DtcToText(0x1102), DtcToText(0x0102));
  // P0300 begins with a Latin C, the rest is Cyrillic.
  const QString p0300 = DtcToText(0x0300);
  EXPECT_EQ(p0300.at(0), QChar(u'C'));
  EXPECT_EQ(p0300.at(1), QChar(u'л'));
}

TEST(KwpResponseCodeToText, EveryCodeOnceAndTheDefault) {
  ASSERT_EQ(ResponseTable().size(), 14u);
  for (int code = 0; code <= 0xFF; ++code) {
    auto it = ResponseTable().find(uint8_t(code));
    const QString expected = it != ResponseTable().end() ? it->second : kUnknownResponse;
    EXPECT_EQ(KwpResponseCodeToText(uint8_t(code)), expected) << "code " << std::hex << code;
  }
  EXPECT_EQ(KwpResponseCodeToText(0x33), QStringLiteral("Security Access denied"));
  EXPECT_EQ(KwpResponseCodeToText(0x78), kUnknownResponse);
  EXPECT_EQ(KwpResponseCodeToText(0x00), kUnknownResponse);
  // Two-line texts are split by CR LF.
  EXPECT_EQ(KwpResponseCodeToText(0x10).split(QStringLiteral("\r\n")).size(), 2);
}

}  // namespace
}  // namespace qv::test
