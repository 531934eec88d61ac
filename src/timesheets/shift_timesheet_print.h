#pragma once

#include "platform/form.h"
#include "platform/report_layout.h"

class Program;
class TDataModule6;

namespace platform {
class Dataset;
}

// Print layout of the shift-time timesheet (never shown; serves the preview).
class TForm15 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm15(Program &program, QWidget *parent = nullptr);

    // Every row of the month summed per worker name, whatever its shift or
    // kind: fio, sd1 ... sd31. Parameters mnth, yea.
    platform::Dataset *H_Tabel;
    // A4 landscape: the title label QRLabel33 and the day numbers repeated at
    // the top of every page, one line per worker with the month's total, the
    // page number at the bottom right.
    platform::ReportLayout QuickRep1;

    // Prepares the report over the open H_Tabel with `title` in QRLabel33 and
    // shows its preview over `owner` until the user closes it. A report that
    // cannot be prepared is reported instead.
    void preview(const QString &title, QWidget *owner);

    static platform::ReportLayout timesheetLayout();

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
