#pragma once

#include <Qt>

class QString;
class QWidget;

// Types text as a user would, one key press per character; works for Cyrillic,
// which QTest::keyClicks cannot send.
void typeText(QWidget *widget, const QString &text);
// One key press and release without text (arrows, Delete, Home, ...).
void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
