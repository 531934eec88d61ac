/*
 * A modal dialog base that emits activated() on each show the program makes, and lets Enter press
 * whichever enabled, visible button has focus instead of the dialog's default button.
 */
#include "ui/widgets/form.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

namespace widgets {

Form::Form(QWidget *parent) : QDialog(parent)
{
    setModal(true);
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, so it
    // does not count as a new activation.
    if (!event->spontaneous())
        emit activated();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        if (focused && focused->isEnabled() && focused->isVisible()) {
            focused->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace widgets
