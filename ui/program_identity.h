#pragma once
// Who the program says it is: its title for message boxes, its version and its icon.
#include <QIcon>
#include <QString>

// The executable's file name without its extension.
QString ProgramTitle();

// "major.minor.build.revision" of the build's version, each in full decimal.
QString ProgramVersionText();

QIcon ProgramIcon();
