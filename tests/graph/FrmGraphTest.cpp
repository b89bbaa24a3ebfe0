#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "graph/FrmGraph.h"

namespace {

int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

struct GraphFixture : ::testing::Test {
  static void SetUpTestSuite() {
    if (!qApp) new QApplication(argc, argv);
  }
  static constexpr int kSize = 44;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(kSize * 100);
  qv::TRecordingView view;
  QWidget window;
  qv::TfrmGraph* g = nullptr;
  void SetUp() override {
    view.SetBuffer(buffer.data(), buffer.size());
    view.RecordSize = kSize;
    g = new qv::TfrmGraph(&window, view);
  }
};

}  // namespace

TEST_F(GraphFixture, CreateGivesTheStartingState) {
  EXPECT_EQ(view.PointsPerScreen, 40);
  EXPECT_EQ(view.Mark1Index, -1);
  EXPECT_EQ(g->CursorIndex, 39);
  EXPECT_EQ(g->Chart->Count(), 40);
  EXPECT_DOUBLE_EQ(g->Chart->YAxisMin(), -5);
  EXPECT_DOUBLE_EQ(g->Chart->YAxisMax(), 105);
  EXPECT_DOUBLE_EQ(g->FullHi, 255);
  EXPECT_DOUBLE_EQ(g->YStep, 1);
}
