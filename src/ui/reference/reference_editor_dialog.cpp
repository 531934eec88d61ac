/*
 * Base for the reference editors: builds a button box holding a save button and a cancel button,
 * named and labelled from EditorButtons. The save button calls the subclass's save(), which
 * decides whether to accept, and the box's reject goes straight to reject(). A subclass passes its
 * field widget to setFields once, which places it above the buttons and fixes the size.
 */
#include "ui/reference/reference_editor_dialog.h"

#include "ui/widgets/controls.h"
#include "ui/widgets/guard.h"

#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference {

namespace {

// Keeps "Записать" left of the cancel button on desktops whose own order puts
// the cancel button first.
class SaveFirstStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // WinLayout puts accept-role buttons before reject-role ones; every other hint keeps the
        // base style's answer.
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

ReferenceEditorDialog::ReferenceEditorDialog(const EditorButtons &buttons, QWidget *parent)
    : widgets::Form(parent)
    , m_buttonBox(new QDialogButtonBox)
    , m_saveButton(widgets::makeButton(buttons.saveName, buttons.saveText))
    , m_cancelButton(widgets::makeButton(buttons.cancelName, buttons.cancelText))
{
    auto *style = new SaveFirstStyle;
    // setStyle does not take ownership, so the style is parented to the box and deleted with it.
    style->setParent(m_buttonBox);
    m_buttonBox->setStyle(style);
    m_saveButton->setDefault(true);
    m_buttonBox->addButton(m_saveButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    // Only clicked is connected for the save button, so the box's accepted signal closes nothing
    // and save() alone decides.
    connect(m_saveButton, &QPushButton::clicked, this, widgets::guard([this] { save(); }));
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ReferenceEditorDialog::setFields(QWidget *fields)
{
    // The layout is set on the dialog itself, so setFields can be called only once.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(m_buttonBox);
    // The size is fixed after the fields are in, so the dialog keeps their size hint.
    setFixedSize(sizeHint());
}

} // namespace reference
