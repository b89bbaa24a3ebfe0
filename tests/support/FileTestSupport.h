#pragma once
// Small helpers of the file tests: raw file bytes, sample recordings, and running a
// piece of a test in a child process where it needs other rights than the test's.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace qv::test {

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// `count` records of `recordSize` bytes whose every byte tells record and position
// apart, with TimeMs k * 100 and MarkFlags k % 4.
std::vector<uint8_t> SampleRecords(int count, int recordSize);

// Runs `body` in a forked child and returns its exit code (body's result), or -1
// when the child died otherwise.
int RunInChild(const std::function<int()>& body);

}  // namespace qv::test
