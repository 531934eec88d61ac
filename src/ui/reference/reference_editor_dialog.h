#pragma once

#include "ui/widgets/form.h"

#include <QString>

class QDialogButtonBox;
class QPushButton;

namespace reference {

// The names and texts of an editor's two buttons.
struct EditorButtons
{
    QString saveName = QStringLiteral("Button1");
    QString saveText = QStringLiteral("Записать");
    QString cancelName = QStringLiteral("Button2");
    QString cancelText = QStringLiteral("Отмена");
};

// An editor of one reference record: its fields above, a right-aligned row
// of "Записать" (the default button) and a cancel button below, in that order
// and tab order on every desktop. Escape and the cancel button close it as
// cancelled; the save button runs save() under widgets::guard, so a server
// error is shown and the editor stays open.
//
// To build an editor on it:
//   class KindEditorDialog : public reference::ReferenceEditorDialog
//   {
//   public:
//       KindEditorDialog(QWidget *parent)
//           : ReferenceEditorDialog({}, parent) // or {.cancelName = "Button6", ...}
//       {
//           setObjectName(QStringLiteral("TForm9"));
//           QGroupBox *group = ...;   // the fields, each with its objectName
//           setFields(group);         // lays out fields and buttons; sizes the window
//       }
//   private:
//       void save() override;       // checks, writes, then accept()
//   };
class ReferenceEditorDialog : public widgets::Form
{
    Q_OBJECT

protected:
    explicit ReferenceEditorDialog(const EditorButtons &buttons, QWidget *parent = nullptr);

    // Puts `fields` above the button row and fixes the window's size to fit.
    // Called once, at the end of the subclass's constructor, so that Tab runs
    // through the fields first and then through the buttons.
    void setFields(QWidget *fields);

    // The save button's action: check what was typed, write, and accept() once
    // written; returning without accept() keeps the editor open.
    virtual void save() = 0;

    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    QDialogButtonBox *m_buttonBox;
    QPushButton *m_saveButton;
    QPushButton *m_cancelButton;
};

} // namespace reference
