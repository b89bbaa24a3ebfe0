// How the three child windows live inside their owner, shown on the trouble-code list.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "auxiliary/FormErrList.h"
#include "core/DiagConst.h"
#include "support/AuxTestSupport.h"

namespace qv::test {
namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPoint local) {
  QMouseEvent e(type,
                QPointF(local),
                QPointF(w->mapToGlobal(local)),
                Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(ChildWindow, LivesInsideItsParentAndClosingOnlyHides) {
  TFakeOwner owner;
  owner.Tag = TagClearCodes | 0x100;  // bits of others stay as they are
  QPointer<TFormErrList> form = new TFormErrList(owner.window.get(), owner.Tag);
  EXPECT_FALSE(form->isWindow());
  EXPECT_EQ(form->parentWidget(), owner.window.get());
  EXPECT_EQ(form->pos(), QPoint(5, 5));
  EXPECT_EQ(form->Client()->size(), QSize(552, 390));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Ошибки"));
  EXPECT_EQ(owner.Tag, TagClearCodes | 0x100);

  form->show();
  EXPECT_EQ(owner.Tag, TagClearCodes | TagErrListOpen | 0x100);

  // The close box in the caption closes it: hidden, still alive, bit cleared.
  auto* closeBox = form->findChild<QToolButton*>();
  ASSERT_NE(closeBox, nullptr);
  closeBox->click();
  ASSERT_FALSE(form.isNull());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(owner.Tag, TagClearCodes | 0x100);

  // The owner's pointer to its newest instance empties with the owner.
  owner.window.reset();
  EXPECT_TRUE(form.isNull());
}

TEST(ChildWindow, DraggedByItsCaptionWithinTheParent) {
  TFakeOwner owner;
  auto* form = new TFormErrList(owner.window.get(), owner.Tag);
  form->show();
  QWidget* caption = form->childAt(40, 8);
  ASSERT_NE(caption, nullptr);
  ASSERT_EQ(caption->parentWidget(), form);
  SendMouse(caption, QEvent::MouseButtonPress, QPoint(40, 5));
  SendMouse(caption, QEvent::MouseMove, QPoint(140, 55));
  EXPECT_EQ(form->pos(), QPoint(105, 55));
  // It cannot be dragged above the parent's client area, where its caption would be lost.
  SendMouse(caption, QEvent::MouseMove, QPoint(140, -500));
  EXPECT_EQ(form->pos().y(), 0);
  SendMouse(caption, QEvent::MouseButtonRelease, QPoint(140, 5));
  EXPECT_EQ(form->size(), form->minimumSize());  // not resizable
  EXPECT_EQ(form->size(), form->maximumSize());
}

TEST(ChildWindow, EnterPressesTheDefaultButton) {
  TFakeOwner owner;
  auto* form = new TFormErrList(owner.window.get(), owner.Tag);
  form->show();
  EXPECT_TRUE(form->BitBtn2->isDefault());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(form, &enter);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(owner.Tag & TagErrListOpen, 0);
}

}  // namespace
}  // namespace qv::test
