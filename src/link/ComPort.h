#pragma once
// The one serial port of the process, through which the K-line adapter is reached.
// The operations are thin and blocking, report by their result or not at all, and
// never raise an error; on a closed port they do nothing (reads give -1).

#include <QString>
#include <cstdint>
#include <string>

#include "platform/SerialPort.h"

namespace qv {

// The port is open; False at start-up.
extern bool ComPortOpen;

using TComTimeouts = TSerialTimeouts;

// 0 opened; -1 already open; -2 port number outside 1..8; -4 the port cannot be
// opened (missing, not permitted, held by another program).
int32_t OpenComPort(uint16_t portNo);
// "Не удалось открыть порт COMn. Выберите другой порт." and, when a device was
// tried, on a line of its own that device and why the system refused it (its error
// number `err`).
QString OpenComPortFailureText(uint16_t portNo, const std::string& device, int err);
// The same for the last OpenComPort that failed.
QString OpenComPortFailureText();
// Parity: 0 none, 1 odd, 2 even, any other mark. StopBits: 1 one, 2 two, any other
// one and a half, which the system cannot set. Flow control off, RTS held on, DTR
// held off.
// 0 set; -1 the settings cannot be read; -2 they cannot be written (the line is
// then as it was).
int32_t SetComParams(uint32_t baud, uint8_t byteSize, uint32_t parity, uint32_t stopBits);
// The three read timeouts in ms; the write multiplier and constant become 100 ms.
void SetComTimeouts(uint32_t readInterval, uint32_t readMultiplier, uint32_t readConstant);
// A closed port leaves `t` as it was.
void GetComTimeouts(TComTimeouts& t);
// On: the transmit line is held in the break state (K-line low); off: released.
void SetComBreak(bool on);
// Empties the input and the output queue.
void PurgeComPort();
void WriteComByte(uint8_t b);
// The byte, or -1 when nothing arrived within the read timeouts or the read failed.
int32_t ReadComByte();
// Reads up to `count` bytes within the read timeouts (a timed wait, or a drain of the
// line); gives the number read, -1 when the port is closed or the read failed.
int32_t ReadComBlock(uint32_t count, uint8_t* buf);
// RTS first, then DTR.
void SetComLines(bool dtr, bool rts);
// When open: RTS and DTR cleared, the port closed, ComPortOpen False.
void CloseComPort();

}  // namespace qv
