#pragma once

#include <QDialog>

namespace widgets {

// A window of the program: created once at start-up, hidden, shown modally
// with exec() and reused. Its Tag publishes the mode it was shown in.
class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);

    int tag() const { return m_tag; }

signals:
    // Emitted each time the window is shown, before it takes input.
    void activated();

protected:
    void setTag(int tag) { m_tag = tag; }
    void showEvent(QShowEvent *event) override;
    // Enter on a focused button presses that button, not the window's default one.
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_tag = 0;
};

} // namespace widgets
