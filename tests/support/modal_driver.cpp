/*
 * Polls every 5 ms for a newly shown modal dialog, runs the action on it, and tracks waiting
 * actions in a shared counter that modalPending reports.
 */
#include "support/modal_driver.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {
int g_pending = 0;
}

void onNextModal(std::function<void(QDialog *)> action, int timeoutMs)
{
    // A modal widget already active at call time is not taken as the new one; QPointer turns null
    // if it closes.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer;
    timer->setInterval(5);
    ++g_pending;
    // The lambda copies by value, so the elapsed time lives in a shared counter. With a timeoutMs
    // of 1000 it gives up on the tick that reaches 1005.
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QDialog *>(modal);
        *waited += 5;
        if (dialog && dialog != before.data() && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            // The count drops before the action runs, so an action that queues another onNextModal
            // is counted correctly.
            --g_pending;
            QPointer<QDialog> shown(dialog);
            action(dialog);
            // A failed check inside the action returns early: never leave the window hanging.
            if (shown && shown->isVisible() && QApplication::activeModalWidget() == shown)
                shown->reject();
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            --g_pending;
            qWarning("onNextModal: no modal window appeared");
        }
    });
    timer->start();
}

bool modalPending()
{
    return g_pending > 0;
}
