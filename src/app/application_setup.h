#pragma once

class QApplication;

namespace app {

// What every run of the program shares, whatever the machine is set to: the
// Russian locale as the default (dates dd.MM.yyyy, Russian number format),
// Qt's own texts in Russian ("Да", "Отмена", the file and print dialogs), and
// the program's icon on every window. Returns false when Qt's Russian
// translation is not installed (the program still runs, with Qt's English texts).
bool setUpApplication(QApplication &application);

} // namespace app
