/*
 * Turns numbers from the controller into texts for the user through two separate switch tables,
 * one for 16-bit trouble codes and one for 8-bit negative response codes. Both functions are pure
 * lookups: they keep no state, need no order of calls and return a text for every input, so a
 * caller has no empty result to handle. The literals are built at compile time, so a lookup
 * neither converts nor allocates.
 */
#include "link/KwpTexts.h"

namespace qv {

// Matches the whole value against hexadecimal labels whose digits are those of the displayed code:
// 1602 is case 0x1602, while decimal 1602 is 0x0642 and finds nothing here. The labels ascend,
// which makes a gap easy to see, and a label entered twice does not compile. Some codes share a
// text, so a text cannot be turned back into its code.
QString DtcToText(uint16_t code) {
  // The whole 16-bit value counts: 0x1102 and 0x0102 are different codes.
  // The text of P0300 begins with a Latin "C"; it stays as users have always seen it.
  switch (code) {
    // The bytes 0x01, 0x02 form (0x01 << 8) | 0x02 = 0x0102. Joined the other way round they give
    // 0x0201, which is also in the table and would report an injector instead, so a wrong byte
    // order does not show up as an unknown code.
    case 0x0102: return QStringLiteral("Низкий уровень сигнала ДМРВ");
    case 0x0103: return QStringLiteral("Высокий уровень сигнала ДМРВ");
    case 0x0112: return QStringLiteral("Низкий уровень сигнала ДТВ");
    case 0x0113: return QStringLiteral("Высокий уровень сигнала ДТВ");
    // This code and the next share one text; a caller that must tell them apart has to keep or
    // show the number as well.
    case 0x0115: return QStringLiteral("Выход сигнала ДТОЖ за допустимый диапазон");
    case 0x0116: return QStringLiteral("Выход сигнала ДТОЖ за допустимый диапазон");
    case 0x0117: return QStringLiteral("Низкий уровень сигнала ДТОЖ");
    case 0x0118: return QStringLiteral("Высокий уровень ДТОЖ");
    case 0x0122: return QStringLiteral("Низкий уровень сигнала ДПДЗ");
    case 0x0123: return QStringLiteral("Высокий уровень сигнала ДПДЗ");
    case 0x0130: return QStringLiteral("Неверный сигнал датчика кислорода");
    case 0x0131: return QStringLiteral("Низкий уровень сигнала датчика кислорода");
    case 0x0132: return QStringLiteral("Высокий уровень сигнала датчика кислорода");
    case 0x0133: return QStringLiteral("Датчик кислорода до нейтрализатора, медленный отклик");
    case 0x0134: return QStringLiteral("Нет отклика датчика кислорода при обогащении или обеднении");
    case 0x0135: return QStringLiteral("Обрыв нагревателя датчика кислорода");
    case 0x0136: return QStringLiteral("Датчик кислорода после нейтрализатора, замыкание цепи сигнала на землю");
    case 0x0137: return QStringLiteral("Датчик кислорода после нейтрализатора, низкий уровень сигнала");
    case 0x0138: return QStringLiteral("Датчик кислорода после нейтрализатора, высокий уровень сигнала");
    // The digits run as in decimal: 0x0139 is followed by 0x0140, not by 0x013A. 0x0139 itself has
    // no entry and gets the default text.
    case 0x0140: return QStringLiteral("Датчик кислорода после нейтрализатора, обрыв цепи сигнала");
    case 0x0141: return QStringLiteral("Датчика кислорода после нейтрализатора, нагреватель несправен");
    case 0x0171: return QStringLiteral("Система слишком богатая");
    case 0x0172: return QStringLiteral("Система слишком бедная");
    case 0x0201: return QStringLiteral("Цепь управления форсункой 1, обрыв");
    case 0x0202: return QStringLiteral("Цепь управления форсункой 2, обрыв");
    case 0x0203: return QStringLiteral("Цепь управления форсункой 3, обрыв");
    case 0x0204: return QStringLiteral("Цепь управления форсункой 4, обрыв");
    // Short circuits take three numbers per injector, ground first, then +12 V, the third left
    // without a text: 0x0263 gives the default. The step holds for the decimal digits only: 0x0267
    // + 3 is 0x026A, but injector 4 starts at 0x0270, so a formula on the raw value would miss it.
    case 0x0261: return QStringLiteral("Цепь управления форсункой 1, замкнута на землю");
    case 0x0262: return QStringLiteral("Цепь управления форсункой 1, замкнута на +12В");
    case 0x0264: return QStringLiteral("Цепь управления форсункой 2, замкнута на землю");
    case 0x0265: return QStringLiteral("Цепь управления форсункой 2, замкнута на +12В");
    case 0x0267: return QStringLiteral("Цепь управления форсункой 3, замкнута на землю");
    case 0x0268: return QStringLiteral("Цепь управления форсункой 3, замкнута на +12В");
    case 0x0270: return QStringLiteral("Цепь управления форсункой 4, замкнута на землю");
    case 0x0271: return QStringLiteral("Цепь управления форсункой 4, замкнута на +12В");
    case 0x0300: return QStringLiteral("Cлучайные/множественные пропуски воспламенения");
    case 0x0301: return QStringLiteral("Пропуски воспламенения в 1 цилиндре");
    // Russian needs "во" before 2 and "в" before the other numbers, so one pattern filled with the
    // last digit would not yield these four cylinder texts.
    case 0x0302: return QStringLiteral("Пропуски воспламенения во 2 цилиндре");
    case 0x0303: return QStringLiteral("Пропуски воспламенения в 3 цилиндре");
    case 0x0304: return QStringLiteral("Пропуски воспламенения в 4 цилиндре");
    case 0x0325: return QStringLiteral("Обрыв датчика детонации");
    case 0x0327: return QStringLiteral("Низкий уровень шума двигателя");
    case 0x0328: return QStringLiteral("Высокий уровень шума двигателя");
    case 0x0335: return QStringLiteral("Ошибка датчика положения коленвала");
    case 0x0336: return QStringLiteral("Ошибка сигнала синхронизации ДПКВ");
    case 0x0337: return QStringLiteral("Низкий уровень сигнала ДПКВ");
    case 0x0338: return QStringLiteral("Высокий уровень сигнала ДПКВ");
    case 0x0340: return QStringLiteral("Ошибка датчика фаз");
    case 0x0342: return QStringLiteral("Низкий уровень сигнала датчика фаз");
    case 0x0343: return QStringLiteral("Высокий уровень сигнала датчика фаз");
    case 0x0422: return QStringLiteral("Эффективность нейтрализатора ниже порога");
    case 0x0443: return QStringLiteral("Неисправность управления клапаном продувки адсорбера");
    // One code stands for two faults here, a short to +12 V or an open circuit; 0x1410 and 0x1426
    // below report the same two faults apart. 0x0445 and 0x1425 share their text.
    case 0x0444: return QStringLiteral("Цепь управления клапаном продувки адсорбера, замыкание на +12В или обрыв");
    case 0x0445: return QStringLiteral("Цепь управления клапаном продувки адсорбера, замыкание на землю");
    case 0x0480: return QStringLiteral("Неисправность цепи управления вентилятором №1");
    case 0x0481: return QStringLiteral("Неисправность цепи управления вентилятором №2");
    case 0x0500: return QStringLiteral("Неверный сигнал с датчика скорости");
    case 0x0501: return QStringLiteral("Ошибка датчика скорости");
    case 0x0503: return QStringLiteral("Датчик скорости, перемежающийся сигнал");
    case 0x0505: return QStringLiteral("Ошибка регулятора холостого хода");
    case 0x0506: return QStringLiteral("Регулятор ХХ, низкие обороты");
    case 0x0507: return QStringLiteral("Регулятор ХХ, высокие обороты");
    case 0x0560: return QStringLiteral("Неверное напряжение бортовой сети");
    case 0x0562: return QStringLiteral("Пониженное напряжение бортовой сети");
    case 0x0563: return QStringLiteral("Повышенное напряжение бортовой сети");
    case 0x0601: return QStringLiteral("Ошибка ПЗУ");
    case 0x0603: return QStringLiteral("Ошибка ОЗУ");
    case 0x0604: return QStringLiteral("Ошибка внутреннего ОЗУ");
    case 0x1102: return QStringLiteral("Низкое сопротивление нагревателя датчика кислорода");
    case 0x1115: return QStringLiteral("Неисправность цепи нагревателя датчика кислорода");
    // Codes 0x1123 to 0x1137 vary three things in the text: integral or proportional part, by air
    // or by fuel, rich or lean mixture. In each pair the lower code is the rich one.
    case 0x1123: return QStringLiteral("Система топливоподачи, интегральная составляющая по воздуху, богатая смесь");
    case 0x1124: return QStringLiteral("Система топливоподачи, интегральная составляющая по воздуху, бедная смесь");
    case 0x1127:
      return QStringLiteral("Система топливоподачи, пропорциональная составляющая по воздуху, богатая смесь");
    case 0x1128: return QStringLiteral("Система топливоподачи, пропорциональная составляющая по воздуху, бедная смесь");
    case 0x1136: return QStringLiteral("Система топливоподачи, интегральная составляющая по топливу, богатая смесь");
    case 0x1137: return QStringLiteral("Система топливоподачи, интегральная составляющая по топливу, бедная смесь");
    case 0x1140: return QStringLiteral("Измеренная нагрузка отличается от расчётной");
    case 0x1171: return QStringLiteral("Низкий уровень СО-потенциометра");
    case 0x1172: return QStringLiteral("Высокий уровень СО-потенциометра");
    case 0x1386: return QStringLiteral("Канал обнаружения детонации, тестовый импульс выходит за допустимый диапазон");
    case 0x1410: return QStringLiteral("Цепь управления клапаном продувки адсорбера, замыкание на +12В");
    case 0x1425: return QStringLiteral("Цепь управления клапаном продувки адсорбера, замыкание на землю");
    case 0x1426: return QStringLiteral("Цепь управления клапаном продувки адсорбера, обрыв");
    case 0x1500: return QStringLiteral("Цепь управления реле бензонасоса, обрыв");
    case 0x1501: return QStringLiteral("Цепь управления реле бензонасоса, замыкание на землю");
    case 0x1502: return QStringLiteral("Цепь управления реле бензонасоса, замыкание на +12В");
    case 0x1509: return QStringLiteral("Цепь управления регулятором холостого хода, перегрузка");
    case 0x1513: return QStringLiteral("Цепь управления регулятором холостого хода, замыкание на землю");
    case 0x1514: return QStringLiteral("Цепь управления регулятором холостого хода, обрыв или замыкание на +12В");
    case 0x1541: return QStringLiteral("Цепь управления реле бензонасоса, обрыв");
    case 0x1570: return QStringLiteral("Иммобилизатор, нет положительного ответа или обрыв цепи");
    case 0x1600: return QStringLiteral("Нет связи с иммобилизатором");
    case 0x1602: return QStringLiteral("Пропадание напряжения бортсети");
    case 0x1603: return QStringLiteral("Ошибка EEPROM");
    case 0x1606: return QStringLiteral("Датчик неровной дороги, неверный сигнал");
    case 0x1612: return QStringLiteral("Ошибка сброса блока управления");
    case 0x1616: return QStringLiteral("Датчик неровной дороги, низкий уровень сигнала");
    case 0x1617: return QStringLiteral("Датчик неровной дороги, высокий уровень сигнала");
    case 0x1620: return QStringLiteral("Ошибка ППЗУ");
    // The same words as for 0x0603; 0x1622 likewise repeats 0x1603.
    case 0x1621: return QStringLiteral("Ошибка ОЗУ");
    case 0x1622: return QStringLiteral("Ошибка EEPROM");
    case 0x1640: return QStringLiteral("Ошибка теста чтения-записи EEPROM");
    case 0x1689: return QStringLiteral("Неверные значения в памяти ошибок");
  }
  // Every case returns and the switch has no default label, so only a value without a match gets
  // here, such as 0x0139 or 0x0642.
  return QStringLiteral("Неизвестная ошибка");
}

// Takes one byte, and an implicit conversion would cut a trouble code down to its low byte: 0x0112
// would arrive as 0x12 and come back with the text for an unsupported function. The two kinds of
// code must therefore go to their own functions.
QString KwpResponseCodeToText(uint8_t code) {
  switch (code) {
    // The CR LF is part of the text: whoever shows it in one line, or writes it to a line-based
    // log, has to deal with the break.
    case 0x10: return QStringLiteral("General Reject\r\nЭБУ отклонил запрос");
    case 0x11: return QStringLiteral("Service Not Supported\r\nСервис не поддерживается");
    case 0x12:
      return QStringLiteral(
          "Subfunction Not Supported - Invalid Format\r\nФункция не поддерживается - неверный формат");
    case 0x21: return QStringLiteral("Busy - Repeat Request\r\nЭБУ занят");
    case 0x22: return QStringLiteral("Condition Not Correct\r\nНедопустимые условия для выполнения функции");
    case 0x23: return QStringLiteral("Routine Not Complete\r\nОперация не завершена");
    case 0x31: return QStringLiteral("Request Out Of Range\r\nЗапрос вне диапазона");
    // From here to 0x37 there is no CR LF, so code that splits a text at the break must accept a
    // single part.
    case 0x33: return QStringLiteral("Security Access denied");
    case 0x34: return QStringLiteral("Security Access Allowed");
    case 0x35: return QStringLiteral("Invalid Key");
    case 0x36: return QStringLiteral("Exceed Number Of Attempts");
    case 0x37: return QStringLiteral("Required Time Delay Not Expired");
    case 0x72: return QStringLiteral("Transfer Aborted\r\nПередача прервана");
    case 0x77: return QStringLiteral("Block Transfer Data Checksum Error\r\nОшибка контрольной суммы при передаче");
  }
  // Reached by any byte without a case, for instance 0x00 or 0x13; unlike in DtcToText, the
  // default is in both languages.
  return QStringLiteral("Unknown responce code\r\nНеизвестный код ответа");
}

}  // namespace qv
