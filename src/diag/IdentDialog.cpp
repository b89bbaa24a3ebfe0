#include "diag/IdentDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "platform/Dialogs.h"

namespace qv {

namespace {

// The information message's own frame: its icon in the top left corner, the message
// beside it, the buttons centred below.
constexpr int kHorzMargin = 12;
constexpr int kVertMargin = 13;
constexpr int kVertSpacing = 16;
constexpr int kIconSize = 32;

// The fields.
constexpr int kLabelLeft = 60;
constexpr int kRowPitch = 24;
constexpr int kEditGap = 5;
constexpr int kEditWidth = 170;
constexpr int kRightMargin = 50;

QString FieldName(const TIdField& f) { return QString::fromUtf8(f.IdFieldName); }

QString FirstNotInCodePage(const QString& text) {
  for (char32_t c : text.toUcs4()) {
    const QString one = QString::fromUcs4(&c, 1);
    if (!EncodeCp1251(one)) return one;
  }
  return {};
}

}  // namespace

TIdentDialog::TIdentDialog(QWidget* parent, const TIdentProfile& profile, std::vector<TIdValue> values)
    : QDialog(parent), profile_(profile), values_(std::move(values)) {
  setWindowTitle(QApplication::applicationDisplayName());
  if (parent) setFont(parent->font());
  const QFontMetrics fm(font());

  Icon = new QLabel(this);
  Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize));
  Icon->setGeometry(kHorzMargin, kVertMargin, kIconSize, kIconSize);

  const size_t n = profile_.IdFields.size();
  int w = 0;
  for (size_t i = 0; i < n; ++i) {
    auto* l = new QLabel(FieldName(profile_.IdFields[i]), this);
    l->adjustSize();
    w = std::max(w, l->width());
    l->move(kLabelLeft, kRowPitch * static_cast<int>(i + 1) - 4);
    Labels.push_back(l);
  }
  for (size_t i = 0; i < n; ++i) {
    const TIdField& f = profile_.IdFields[i];
    const TIdValue& v = values_[i];
    auto* e = new QLineEdit(this);
    e->setReadOnly(!f.IdWritable);
    if (!f.IdWritable) {
      QPalette p = e->palette();
      p.setColor(QPalette::Base, p.color(QPalette::Button));
      e->setPalette(p);
    }
    // A field takes no more characters than the controller gave it; an empty one has no limit.
    if (!v.Bytes.isEmpty()) e->setMaxLength(static_cast<int>(v.Bytes.size()));
    e->setText(v.Text);
    e->setCursorPosition(0);
    // As high as its label and 3 pixels more above and below, so that the texts line up.
    const int height = std::max(Labels[i]->height() + 6, e->minimumSizeHint().height());
    e->setGeometry(Labels[i]->x() + w + kEditGap, Labels[i]->y() - 3, kEditWidth, height);
    Edits.push_back(e);
  }

  // The platform's buttons, as in its message boxes.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton = buttons->button(QDialogButtonBox::Ok);
  CancelButton = buttons->button(QDialogButtonBox::Cancel);
  OkButton->setText(QStringLiteral("OK"));
  CancelButton->setText(QStringLiteral("Отмена"));
  OkButton->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The empty message: its line breaks give the dialog its height.
  const int messageHeight = std::max(kIconSize, profile_.IdDialogLines * fm.lineSpacing());
  const int width = kEditWidth + w + kLabelLeft + kRightMargin;
  // In a font of a smaller line height than the design's, the empty lines may end above
  // the last field: the buttons then stand below it.
  const int fieldsBottom = Edits.empty() ? 0 : Edits.back()->geometry().bottom() + 1;
  const int buttonsTop = std::max(kVertMargin + messageHeight, fieldsBottom) + kVertSpacing;
  const QSize box = buttons->sizeHint();
  buttons->setGeometry((width - box.width()) / 2, buttonsTop, box.width(), box.height());
  setFixedSize(width, buttonsTop + box.height() + kVertMargin);

  const QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (s) move(s->geometry().center() - rect().center());
  OkButton->setFocus();
}

bool TIdentDialog::CheckWritable() {
  for (size_t i = 0; i < Edits.size(); ++i) {
    const TIdField& f = profile_.IdFields[i];
    const QString text = Edits[i]->text();
    // What was read goes back as it came.
    if (!f.IdWritable || text == values_[i].Text) continue;
    QString why;
    const std::optional<QByteArray> bytes = EncodeCp1251(text);
    if (!bytes)
      why = QStringLiteral("Поле «%1»: символа «%2» нет в кодовой странице 1251, такой текст нельзя записать в ЭБУ.")
                .arg(FieldName(f), FirstNotInCodePage(text));
    else if (bytes->size() > kIdWriteMaxText)
      why = QStringLiteral("Поле «%1»: текст длиннее %2 символов нельзя записать в ЭБУ.")
                .arg(FieldName(f))
                .arg(kIdWriteMaxText);
    if (!why.isEmpty()) {
      Dialogs().ShowMessage(this, why);
      Edits[i]->setFocus();
      return false;
    }
  }
  return true;
}

QByteArray TIdentDialog::WriteBytes(size_t i) const {
  const QString text = Edits[i]->text();
  if (text == values_[i].Text) return values_[i].Bytes;
  return EncodeCp1251(text).value_or(QByteArray());
}

void TIdentDialog::accept() {
  if (CheckWritable()) QDialog::accept();
}

}  // namespace qv
