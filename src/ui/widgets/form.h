#pragma once

#include <QDialog>

namespace widgets {

// A window of the program: created once at start-up, hidden, shown modally
// with exec() and reused; `Tag` is the mode its opener sets before showing.
class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);

    int Tag = 0;

signals:
    // Emitted each time the window is shown, before it takes input.
    void activated();

protected:
    void showEvent(QShowEvent *event) override;
    // Enter on a focused button presses that button, not the window's default one.
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace widgets
