#pragma once

#include <QString>

class QPushButton;

// Caption of an export button while the export runs: "Excel (k из N)".
QString exportProgressCaption(int done, int total);
// Puts an export's progress on its button while the rows are written: the
// caption repaints and timers run, while the user's clicks and keys wait, so
// that no month change or second export mixes into the rows being written.
void showExportProgress(QPushButton *button, const QString &caption);

// The form without a record count, for exports that also write group rows:
// "Excel (k из ...)".
QString exportProgressCaption(int done);
