/*
 * Takes the place of the current message backend for the recorder's lifetime, records every box
 * and answers questions from the `answers` queue.
 */
#include "support/message_recorder.h"

#include "support/modal_driver.h"

#include <QTest>

// The previous backend is saved and restored in the destructor, so nested recorders unwind in
// order.
MessageRecorder::MessageRecorder() : m_previous(widgets::Messages::backend())
{
    widgets::Messages::setBackend(this);
}

MessageRecorder::~MessageRecorder()
{
    widgets::Messages::setBackend(m_previous);
    // A failure raised here is charged to the test that is running when the recorder is destroyed.
    if (!answers.isEmpty()) {
        QTest::qFail(
            qPrintable(
                QStringLiteral("%1 answer(s) queued but never asked for").arg(answers.size())),
            __FILE__, __LINE__);
    }
    if (modalPending())
        QTest::qFail("a modal action is still waiting for its window", __FILE__, __LINE__);
}

void MessageRecorder::show(const QString &title, const QString &text, widgets::Messages::Icon icon)
{
    boxes.append({title, text, icon, false});
}

bool MessageRecorder::ask(const QString &title, const QString &text, widgets::Messages::Icon icon)
{
    // An unexpected question is still recorded in `boxes` before the test fails.
    boxes.append({title, text, icon, true});
    if (answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question «%1: %2»").arg(title, text)),
                     __FILE__, __LINE__);
        return false;
    }
    // Answers are used first in, first out.
    return answers.dequeue();
}

QStringList MessageRecorder::lines() const
{
    QStringList out;
    for (const Box &b : boxes)
        out << b.title + QStringLiteral(": ") + b.text;
    return out;
}
