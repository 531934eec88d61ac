#pragma once

class LoginWindow;
class QDate;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimer;
class ReportsWindow;

namespace db {
class Dataset;
}
namespace widgets {
class RadioGroup;
}

// The reports window ("TForm18") by its controls' names.
struct ReportsPage
{
    // The program's reports window.
    ReportsPage();

    ReportsWindow *window;

    widgets::RadioGroup *productKind() const; // RadioGroup1, "Вид продукции"
    QDateEdit *from() const;                  // DTPicker1, "с"
    QDateEdit *to() const;                    // DTPicker2, "по"
    QPushButton *workers() const;             // Button4, "Отчет по рабочим"
    QPushButton *products() const;            // Button2, "Отчет по продукции"
    QPushButton *workerDetail() const; // Button1, "Детальный отчет по рабочим"
    QPushButton *productDetail() const; // Button3, "Детальный отчет по продукции"
    QPushButton *excel() const;         // Button6, the product export
    QPushButton *exit() const;          // Button5, "Выход"
    db::Dataset *productExport() const; // XLS_Rep, what the export writes

    void setPeriod(const QDate &from, const QDate &to) const;
};

// The login window ("TForm23") by its controls' names.
struct LoginPage
{
    // The program's login window.
    LoginPage();

    LoginWindow *window;

    QLineEdit *code() const;     // Edit1, "Код доступа:"
    QPushButton *enter() const;  // Button1, "Вход"
    QPushButton *cancel() const; // Button2, "Отмена"
    QTimer *exitTimer() const;   // Timer1, ends the program after a failed version check
};
