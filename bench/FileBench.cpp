// Saving, opening and text export of a full recording buffer for each window class,
// and the same export done naively (a locale-aware stream per value, a write per
// line) for comparison. Prints seconds and bytes per second.
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <locale>
#include <random>
#include <sstream>
#include <vector>

#include "core/Profile.h"
#include "core/RecordingFile.h"
#include "core/TextExport.h"
#include "graph/TimeText.h"

using namespace qv;

namespace {

// Split into whole records by integer division, so a tail shorter than one record stays unused: at
// 60 bytes a record it would hold 559240 records and leave 32 bytes.
constexpr int64_t kBufferSize = 33554432;

// Calls f exactly once and drops any result, so a callable hands results out through its captures.
// Whatever it builds inside is also destroyed inside the measured time.
template <class F>
double Seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A megabyte here is 10^6 bytes: 33554432 bytes in 0.5 s print as 67.1 MB/s.
void Report(const char* window, const char* what, double s, int64_t bytes) {
  std::printf(
      "%-8s %-14s %8.3f s %12lld bytes %9.1f MB/s\n", window, what, s, static_cast<long long>(bytes), bytes / s / 1e6);
}

// Records as a drive gives them: time in 100 ms steps, data bytes at random.
void FillRecording(std::vector<uint8_t>& buffer, int32_t recordSize, int64_t count) {
  // The seed is fixed and the generator is made anew in each call, so repeated runs work on
  // identical data and their times can be compared.
  std::mt19937 rng(12345);
  for (int64_t k = 0; k < count; ++k) {
    uint8_t* rec = buffer.data() + k * recordSize;
    // With at least 8 bytes a record the buffer holds at most 4194304 of them, so the time stays
    // below 420 million ms and cannot wrap in 32 bits.
    const uint32_t time = static_cast<uint32_t>(k * 100);
    std::memcpy(rec, &time, 4);
    std::memset(rec + 4, 0, 4);
    for (int i = kRecordDataOffset; i < recordSize; ++i) rec[i] = static_cast<uint8_t>(rng());
  }
}

// One stream with the user's locale per value, one write per line.
void NaiveExport(const std::string& path, std::span<const TExportColumn> columns, int32_t recordSize,
                 const uint8_t* records, int64_t count, const std::locale& loc) {
  std::ofstream out(path, std::ios::binary);
  out << "H:MM:SS.ms\t";
  for (const auto& c : columns) out << c.Name << '\t';
  out << "\r\n";
  for (int64_t k = 0; k < count; ++k) {
    const uint8_t* rec = records + k * recordSize;
    std::string line = FormatMsTime(TimeMsOf(rec)).toStdString() + '\t';
    for (const auto& c : columns) {
      // Building and imbuing a stream for every value is the cost being measured; moving it out of
      // the loop would change the baseline.
      std::ostringstream s;
      s.imbue(loc);
      s << std::fixed << std::setprecision(c.Decimals) << DecodeValue(rec, c);
      line += s.str();
      line += '\t';
    }
    line += "\r\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}

// Each call makes a new QFileInfo, so the size is that of the file just written.
int64_t FileSize(const QString& path) { return QFileInfo(path).size(); }

}  // namespace

int main() {
  QTemporaryDir dir;
  std::locale loc;
  try {
    // Throws when the environment names a locale that is not installed; loc then stays a copy of
    // the global locale, and the run goes on.
    loc = std::locale("");
  } catch (const std::exception&) {
  }
  const std::string sep = ExportDecimalSeparator();
  const struct {
    const char* name;
    const TControllerProfile& p;
  } windows[] = {
      {"VKT", ProfileVKT()}, {"MP7E2", ProfileMP7E2()}, {"MP7E3", ProfileMP7E3()}, {"M797E2", ProfileM797E2()}};

  // Allocated once, ahead of all timing, and refilled for each window.
  std::vector<uint8_t> buffer(kBufferSize);
  for (const auto& w : windows) {
    const int32_t rs = w.p.RecordSize;
    const int64_t count = kBufferSize / rs;
    FillRecording(buffer, rs, count);
    std::printf("%s: %lld records of %d bytes, %zu export columns\n",
                w.name,
                static_cast<long long>(count),
                rs,
                w.p.ExportColumns.size());

    const QString qvd = dir.filePath(QStringLiteral("%1.qvd").arg(w.name));
    const double save =
        Seconds([&] { WriteRecordingFile(qvd, FileSignature(w.p.FileTypeByte), buffer.data(), count * rs); });
    Report(w.name, "save", save, FileSize(qvd));

    int32_t loaded = 0;
    // Reads back over the buffer that was just saved, so both exports below run after the load has
    // written to it. They still cover count records, not loaded.
    const double open = Seconds([&] {
      TRecordingFileReader reader(qvd, FileSignature(w.p.FileTypeByte));
      loaded = reader.ReadRecords(buffer.data(), kBufferSize, rs);
    });
    // The header is taken off so that the rate counts record bytes alone.
    Report(w.name, "open", open, FileSize(qvd) - kFileHeaderSize);
    std::printf("%-8s %-14s %lld of %lld records (one kept free past the last)\n",
                w.name,
                "opened",
                static_cast<long long>(loaded),
                static_cast<long long>(count));

    const QString txt = dir.filePath(QStringLiteral("%1.txt").arg(w.name));
    const double exp = Seconds([&] { WriteTextExport(txt, w.p.ExportColumns, rs, buffer.data(), count * rs, sep); });
    Report(w.name, "export", exp, FileSize(txt));

    const QString naive = dir.filePath(QStringLiteral("%1-naive.txt").arg(w.name));
    // Takes the same records and columns as the export above. The output stream closes when
    // NaiveExport returns, so its last flush is timed too.
    const double nav =
        Seconds([&] { NaiveExport(naive.toStdString(), w.p.ExportColumns, rs, buffer.data(), count, loc); });
    Report(w.name, "naive export", nav, FileSize(naive));
    // A ratio of times, not of MB/s, so differing file sizes do not enter it: 6 s against 0.5 s
    // prints 12.0.
    std::printf("%-8s %-14s %.1f times faster\n\n", w.name, "export", nav / exp);
  }
  return 0;
}
