#pragma once
// What a form's inputs hold, to tell whether the user changed anything since it opened.
#include <QStringList>

class QWidget;

// The texts of the line edits, plain text edits and combo boxes and the states of the check
// boxes inside form, in a fixed order.
QStringList FormSnapshot(const QWidget& form);
