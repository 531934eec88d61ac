#include "support/message_recorder.h"

MessageRecorder::MessageRecorder() : m_previous(platform::Messages::backend())
{
    platform::Messages::setBackend(this);
}

MessageRecorder::~MessageRecorder()
{
    platform::Messages::setBackend(m_previous);
}

void MessageRecorder::show(const QString &title, const QString &text, platform::Messages::Icon icon)
{
    boxes.append({title, text, icon, false});
}

bool MessageRecorder::ask(const QString &title, const QString &text, platform::Messages::Icon icon)
{
    boxes.append({title, text, icon, true});
    return answers.isEmpty() ? true : answers.dequeue();
}

QStringList MessageRecorder::lines() const
{
    QStringList out;
    for (const Box &b : boxes)
        out << b.title + QStringLiteral(": ") + b.text;
    return out;
}
