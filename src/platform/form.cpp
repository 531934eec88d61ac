/*
 * Forms start modal and emit activated when the program shows them, but not on spontaneous
 * window-system show events.
 */
#include "platform/form.h"

#include <QShowEvent>

namespace platform {

Form::Form(QWidget *parent) : QDialog(parent)
{
    setModal(true);
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        emit activated();
}

} // namespace platform
