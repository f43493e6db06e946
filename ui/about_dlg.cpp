#include "ui/about_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/program_identity.h"

namespace {
constexpr char kLegalNotice[] = "Copyright (C) 2027 The Ostrel Storage Space Calculator authors. MIT License.";
constexpr char kMakerAddress[] = "https://www.ostrel.example/";
}  // namespace

CAboutDlg::CAboutDlg(const QString& versionText, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About"));
  setObjectName(QStringLiteral("aboutDialog"));

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("aboutIcon"));
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  auto* texts = new QVBoxLayout;
  texts->addWidget(
      MakeLabel(QStringLiteral("Ostrel Storage Space Calculator"), "aboutProductLabel"));
  texts->addWidget(MakeLabel(versionText.isEmpty() ? QString() : QStringLiteral("V") + versionText,
                             "aboutVersionLabel"));
  texts->addWidget(MakeLabel(QString::fromUtf8(kLegalNotice), "aboutLegalLabel"));
  texts->addWidget(MakeLabel(QStringLiteral("Powered By: ") + QString::fromUtf8(kMakerAddress),
                             "aboutPoweredByLabel"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("aboutOkButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(icon, 0, 0);
  // The column of texts was created without a parent; the grid takes ownership of it here.
  layout->addLayout(texts, 0, 1);
  layout->addWidget(buttons, 1, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  // Ties the window to the layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* CAboutDlg::MakeLabel(const QString& text, const char* objectName) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}
