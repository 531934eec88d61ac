#pragma once

#include <QDialog>

#include <functional>

// Drives nested modal windows: the action runs from the event loop as soon as
// a modal window other than the one active now is shown; it is handed that
// window (and should close it, or arrange its closing).
void onNextModal(std::function<void(QDialog *)> action, int timeoutMs = 10000);

// True while an onNextModal action is still waiting for its window.
bool modalPending();
