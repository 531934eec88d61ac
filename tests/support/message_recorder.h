#pragma once

#include "ui/widgets/messages.h"

#include <QList>
#include <QQueue>
#include <QString>

// Stands in for the message boxes while alive: keeps every box shown and
// answers questions from a queue. A question with no answer queued fails the
// test (and is answered No); answers still queued, or a modal action still
// waiting, when the recorder goes fail the test that left them.
class MessageRecorder : public widgets::Messages::Backend
{
public:
    struct Box
    {
        QString title;
        QString text;
        widgets::Messages::Icon icon;
        bool question;
    };

    MessageRecorder();
    ~MessageRecorder() override;

    void show(const QString &title, const QString &text, widgets::Messages::Icon icon) override;
    bool ask(const QString &title, const QString &text, widgets::Messages::Icon icon) override;

    QList<Box> boxes;
    QQueue<bool> answers;

    // "title: text" of every box, for readable comparisons.
    QStringList lines() const;

private:
    widgets::Messages::Backend *m_previous;
};
