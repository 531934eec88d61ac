#pragma once

#include <Qt>

class QString;
class QWidget;

// Types text as a user would, one key press per character; works for Cyrillic,
// which QTest::keyClicks cannot send.
void typeText(QWidget *widget, const QString &text);
// One key press and release without text (arrows, Delete, Home, ...).
void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

class QAbstractItemView;

// A double click on the row as a mouse gives it: the first press makes the
// row current, then the double click.
void doubleClickRow(QAbstractItemView *view, int row);
