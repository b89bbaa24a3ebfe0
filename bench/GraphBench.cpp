// Time of one sample's work in the trend graphs: seven expanded graphs of 200 points
// each move to the new record and rebuild their points, then paint.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "graph/FrmGraph.h"
#include "graph/NumberFormat.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin while it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  constexpr int kRecordSize = 60, kRecords = 5000, kGraphs = 7, kSamples = 2000;
  qv::TRecording recording;
  if (!recording.Allocate(size_t{kRecordSize} * kRecords, kRecordSize)) return 1;
  for (int k = 0; k < kRecords; ++k) {
    uint8_t* r = recording.Record(k);
    const uint32_t t = 100u * k;
    std::memcpy(r, &t, 4);
    // Byte b grows by b - 7 per record, modulo 256, so neighbouring bytes get different slopes.
    // Byte 8 of record 300 is 300 * 1 + 8 = 308, stored as 52.
    for (int b = 8; b < kRecordSize; ++b) r[b] = static_cast<uint8_t>(k * (b - 7) + b);
  }
  // The records were written in place, so the count has to be set by hand.
  recording.RecordCount = kRecords;

  QWidget window;
  window.resize(1000, 7 * 130);
  std::vector<qv::TfrmGraph*> graphs;
  for (int n = 0; n < kGraphs; ++n) {
    // The window owns the graphs and the vector only lists them. The window is declared after the
    // recording, so the graphs are destroyed while the recording they were given still exists.
    auto* g = new qv::TfrmGraph(&window, recording);
    g->setGeometry(0, n * 130, 1000, 130);
    g->Offset = 8 + n;
    g->Mul = 0.75;
    g->Sub = 10;
    g->SetYRange(-10, 200);
    graphs.push_back(g);
  }
  recording.PointsPerScreen = 200;

  std::vector<QImage> images;
  // Allocated before the loop to keep image creation out of the paint time.
  for (auto* g : graphs) images.emplace_back(g->Chart->size(), QImage::Format_RGB32);

  double rebuild = 0, paint = 0;
  for (int s = 0; s < kSamples; ++s) {
    // Starts at 200 so that a full screen of points lies before the last record, then moves on by
    // one record per sample, up to 2199. The modulo would wrap it only after 4800 samples.
    const int last = 200 + s % (kRecords - 200);
    const auto t0 = Clock::now();
    for (auto* g : graphs) {
      g->LastIndex = last;
      g->CursorToEnd();
      g->RedrawGraph();
    }
    const auto t1 = Clock::now();
    for (size_t n = 0; n < graphs.size(); ++n) {
      QPainter p(&images[n]);
      // Paints at once, without waiting for the event loop, so the work falls between t1 and t2.
      graphs[n]->Chart->render(&p);
    }
    const auto t2 = Clock::now();
    rebuild += Micro(t1 - t0);
    paint += Micro(t2 - t1);
  }
  std::printf("seven graphs of 200 points, per sample: rebuild %.3f ms, layout and paint %.3f ms, together %.3f ms\n",
              rebuild / kSamples / 1000,
              paint / kSamples / 1000,
              (rebuild + paint) / kSamples / 1000);

  // The number text of the export, allocation-free form.
  constexpr int kValues = 2000000;
  char buf[qv::kFixedTextMax];
  size_t bytes = 0;
  const auto f0 = Clock::now();
  // Runs through values from -48 to 49103.25 with 0 to 3 decimals. The lengths are summed and
  // printed, which keeps every result in use.
  for (int i = 0; i < kValues; ++i) bytes += qv::FormatFixed((i % 65536) * 0.75 - 48.0, 6, (i % 4), ",", buf);
  const auto f1 = Clock::now();
  std::printf("fixed-point text: %.1f ns per value (%zu bytes)\n", Micro(f1 - f0) * 1000 / kValues, bytes);
  return 0;
}
