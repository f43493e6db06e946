#pragma once
// The About box: program name, version, legal notice and the maker's address.
#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  // versionText "a.b.c.d"; empty leaves the version line blank.
  explicit CAboutDlg(const QString& versionText, QWidget* parent = nullptr);

 private:
  QLabel* MakeLabel(const QString& text, const char* objectName);
};
