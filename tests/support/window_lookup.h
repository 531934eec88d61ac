#pragma once

#include <QApplication>
#include <QByteArray>
#include <QWidget>
#include <QtTest>

// Tests reach the program's windows and their controls the way a reader of
// the behaviour description names them: by object name ("TForm11", "Edit3").

// The top-level window with this object name; fails the test when there is none.
template <typename W = QWidget>
W *findWindow(const char *objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(objectName)) {
            if (auto *typed = qobject_cast<W *>(w))
                return typed;
        }
    }
    qFatal("no window named %s", objectName);
    return nullptr;
}

// The control of `window` with this object name; fails the test when there is none.
template <typename C = QWidget>
C *findControl(const QObject *window, const char *objectName)
{
    auto *control = window->findChild<C *>(QString::fromLatin1(objectName));
    if (!control)
        qFatal("%s has no %s named %s", qPrintable(window->objectName()),
               C::staticMetaObject.className(), objectName);
    return control;
}
