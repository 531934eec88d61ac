#pragma once

#include <QDialog>

#include <functional>

// Drives nested modal windows: the action runs from the event loop as soon as
// a modal window other than the one active now is shown; it is handed that
// window (and should close it, or arrange its closing).
void onNextModal(std::function<void(QDialog *)> action, int timeoutMs = 10000);

// True while an onNextModal action is still waiting for its window.
bool modalPending();

// Runs `show`, which opens a modal window, and lets `inWindow` work in that
// window; the window is rejected afterwards if it is still up. False when no
// window came or the action is still waiting when `show` returns.
template <typename Window>
bool whileModal(const std::function<void()> &show, const std::function<void(Window *)> &inWindow)
{
    bool came = false;
    onNextModal([&](QDialog *d) {
        came = true;
        inWindow(static_cast<Window *>(d));
        if (d->isVisible())
            d->reject();
    });
    show();
    return came && !modalPending();
}
