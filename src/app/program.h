#pragma once

#include "platform/build_stamp.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDataModule6;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm18;
class TForm19;
class TForm22;
class TForm23;
class TForm24;
class TForm25;
class TForm26;
class TForm27;
class TForm29;
class TForm30;
class TForm31;
class TForm33;
class TForm132;
class TForm134;

// Owns the data module and every window of the program; windows reach each
// other through it. Created once at start-up.
class Program
{
public:
    explicit Program(platform::BuildStamp stamp = platform::BuildStamp::compiled());
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Opens the connection from the command-line arguments (without the
    // program name) and creates every window. False, after the message, when
    // the database cannot be reached.
    bool start(const QStringList &arguments);
    // Same, with a ready connection string (tests).
    bool startWithConnection(const QString &connectionString);

    // The database has a newer build stamp: shows the message and ends the
    // program, at the latest 5 s later.
    void outdated();
    // Ends the program (tests replace it).
    void terminate();
    std::function<void()> onTerminate;
    bool terminated() const { return m_terminated; }

    platform::BuildStamp buildStamp;

    TDataModule6 *DataModule6 = nullptr;
    TForm1 *Form1 = nullptr;
    TForm23 *Form23 = nullptr;
    TForm2 *Form2 = nullptr;
    TForm3 *Form3 = nullptr;
    TForm4 *Form4 = nullptr;
    TForm5 *Form5 = nullptr;
    TForm7 *Form7 = nullptr;
    TForm8 *Form8 = nullptr;
    TForm9 *Form9 = nullptr;
    TForm10 *Form10 = nullptr;
    TForm11 *Form11 = nullptr;
    TForm18 *Form18 = nullptr;
    TForm19 *Form19 = nullptr;
    TForm22 *Form22 = nullptr;
    TForm24 *Form24 = nullptr;
    TForm25 *Form25 = nullptr;
    TForm26 *Form26 = nullptr;
    TForm27 *Form27 = nullptr;
    TForm29 *Form29 = nullptr;
    TForm31 *Form31 = nullptr;
    TForm30 *Form30 = nullptr;
    TForm132 *Form132 = nullptr;
    TForm33 *Form33 = nullptr;
    TForm134 *Form134 = nullptr;

private:
    void createWindows();
    void destroyWindows();

    bool m_terminated = false;
    std::vector<std::function<void()>> m_deleters;
};
