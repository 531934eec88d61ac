#pragma once

#include <QString>

// Caption of an export button while the export runs: "Excel (k из N)".
QString exportProgressCaption(int done, int total);
// The form without a record count, for exports that also write group rows:
// "Excel (k из ...)".
QString exportProgressCaption(int done);
