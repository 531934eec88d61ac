#pragma once

#include <QStringList>
#include <QTemporaryDir>

// While alive, every sheet writer writes its workbook into a temporary
// folder and launches nothing; `opened` lists the files handed to the user.
class ExportCapture
{
public:
    ExportCapture();
    ~ExportCapture();
    ExportCapture(const ExportCapture &) = delete;
    ExportCapture &operator=(const ExportCapture &) = delete;

    QStringList opened;
    // The last workbook handed to the user, or empty.
    QString lastWorkbook() const { return opened.isEmpty() ? QString() : opened.last(); }

private:
    QTemporaryDir m_dir;
};
