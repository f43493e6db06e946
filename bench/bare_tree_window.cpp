// The bare reference of the window's start: a Qt window holding a tree of 25 rows of twelve
// columns, as the plan's list shows them. bare_tree_window
#include <QApplication>
#include <QStringList>
#include <QTreeWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTreeWidget tree;
  QStringList headers;
  for (int column = 0; column < 12; ++column)
    headers << QStringLiteral("Column %1").arg(column + 1);
  tree.setHeaderLabels(headers);
  for (int row = 0; row < 25; ++row) {
    QStringList texts;
    for (int column = 0; column < 12; ++column)
      texts << QStringLiteral("Row %1 %2").arg(row).arg(column);
    tree.addTopLevelItem(new QTreeWidgetItem(texts));  // owned by the tree
  }
  tree.resize(1280, 720);
  tree.show();
  return QApplication::exec();
}
