#pragma once
// Driving a modal dialog from a test: the dialog's own event loop runs the test's actions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Runs trigger; act gets the modal dialog that it opens.
inline void WithModal(const std::function<void()>& trigger,
                      const std::function<void(QDialog*)>& act) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    act(dialog);
  });
  trigger();
  EXPECT_TRUE(seen) << "no modal dialog opened";
}
