/*
 * Runs a modal dialog that edits one order's shipping name, address and user-defined fields. The
 * constructor opens the data sets of two modules, and Load copies the address row into plain edits
 * and check boxes. User changes to these are collected by field name in m_changed, and Apply
 * writes those fields back to the row. The user-defined grid works differently: it is bound
 * straight to the second module's proxy data, which Apply then hands to that module to store.
 * However the dialog ends, done closes both data sets.
 */
#include "orders/windows/form_orderalternateshipping.h"

#include "global/applicationglobal.h"
#include "data/prompt.h"
#include "data/windows/entityform.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "orders/datamodule_customerorderaddress.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "settings/datamodule_customerorderaddressuser.h"
#include "ui/windows/commonformplacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Set by Execute once the constructor has returned, so it is still null while the dialog is being
// built.
TForm_OrderAlternateShipping *Form_OrderAlternateShipping = nullptr;

namespace {

using M = TDataModule_CUSTOMERORDERADDRESS;
constexpr int HelpContext = 1100;

QString Trace(const char *routine)
{
    return QStringLiteral("TForm_OrderAlternateShipping.") + QLatin1String(routine);
}

// Checks both modules although it returns one: code that has called this may dereference
// DataModule_CUSTOMERORDERADDRESSUSER without its own test, as the constructor, Apply and done do.
TDataModule_CUSTOMERORDERADDRESS &Addresses()
{
    if (!DataModule_CUSTOMERORDERADDRESS || !DataModule_CUSTOMERORDERADDRESSUSER)
        throw core::Exception(QStringLiteral("The order address modules do not exist"));
    return *DataModule_CUSTOMERORDERADDRESS;
}

} // namespace

// The order id goes into the caption and nowhere else: which row is edited depends on what the
// address modules open. Throws core::Exception when either module does not exist.
TForm_OrderAlternateShipping::TForm_OrderAlternateShipping(QWidget *owner, const QString &orderId)
    : QDialog(owner), m_screenCode(ApplicationGlobal::ScreenCodeAlternateShipping)
{
    diagnostics::TraceRoutine t(Trace("FormCreate"));
    setObjectName(QStringLiteral("Form_OrderAlternateShipping"));
    setWindowTitle(QStringLiteral("Alternate Shipping - ") + orderId);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowContextHelpButtonHint);
    setProperty("HelpContext", HelpContext);

    auto *layout = new QVBoxLayout(this);
    const auto addEdit = [this](QGridLayout *grid, int row, const QString &field, const QString &label,
                                const QString &hint, QList<QLineEdit *> &edits, QList<QLabel *> *labels) {
        auto *caption = new QLabel(label);
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("DBEdit_") + field);
        edit->setToolTip(hint);
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        edits << edit;
        if (labels)
            *labels << caption;
        // The field name is the key shared by Load, Changed and Apply, so it must be a real field
        // of the address row.
        m_edits.insert(field, edit);
        // textEdited fires for typing but not for setText, so filling the edits in Load marks
        // nothing as changed.
        connect(edit, &QLineEdit::textEdited, this, [this, field] { Changed(field); });
    };

    CheckBox_UseName = new QCheckBox(QStringLiteral("Use Customer Name"));
    GroupBox_Name = new QGroupBox(QStringLiteral("Name"));
    auto *names = new QGridLayout(GroupBox_Name);
    const QStringList nameLabels = {QStringLiteral("Business Name"), QStringLiteral("Last Name"),
                                    QStringLiteral("First Name")};
    // Labels and fields are paired by position: the first entry of NameFields gets "Business
    // Name", the third "First Name". Reordering either list alone would put values under the wrong
    // caption.
    for (int i = 0; i < 3; ++i)
        addEdit(names, i, M::NameFields().at(i), nameLabels.at(i), nameLabels.at(i), NameEdits, &NameLabels);

    CheckBox_UseOther = new QCheckBox(QStringLiteral("Use Customer Other Address"));
    GroupBox_Address = new QGroupBox(QStringLiteral("Address"));
    auto *address = new QGridLayout(GroupBox_Address);
    const QStringList addressLabels = {QStringLiteral("Address Line 1"), QStringLiteral("Address Line 2"),
                                       QStringLiteral("City"), QStringLiteral("State"),
                                       QStringLiteral("Postal Code"), QStringLiteral("Country")};
    const QStringList addressHints = {QStringLiteral("First address line"), QStringLiteral("Second address line"),
                                      QStringLiteral("City"), QStringLiteral("State/Province"),
                                      QStringLiteral("Postal code"), QStringLiteral("Country")};
    // Paired by position like the names. No label list is passed, so the address captions keep
    // their look when SetEnablability disables the edits.
    for (int i = 0; i < 6; ++i)
        addEdit(address, i, M::AddressFields().at(i), addressLabels.at(i), addressHints.at(i), AddressEdits, nullptr);

    CheckBox_UseUserDefined = new QCheckBox(QStringLiteral("Use Customer User Defined"));
    GroupBox_UserDefined = new QGroupBox(QStringLiteral("User Defined Fields"));
    auto *userLayout = new QVBoxLayout(GroupBox_UserDefined);
    wwDBGrid_UserFields = new widgets::DBGrid;
    wwDBGrid_UserFields->setObjectName(QStringLiteral("wwDBGrid_UserFields"));
    // Rows are edited in place; adding or removing them from the keyboard is turned off.
    wwDBGrid_UserFields->setKeyboardInsertDelete(false);
    wwDBGrid_UserFields->setFixedColumns(1);
    wwDBGrid_UserFields->setEditInPlace(true);
    userLayout->addWidget(wwDBGrid_UserFields);

    const QPair<QCheckBox *, QString> flags[] = {{CheckBox_UseName, M::UseNameField()},
                                                 {CheckBox_UseOther, M::UseOtherField()},
                                                 {CheckBox_UseUserDefined, M::UseUserDefinedField()}};
    for (const auto &flag : flags) {
        m_flags.insert(flag.second, flag.first);
        const QString field = flag.second;
        // clicked, unlike toggled, stays silent on setChecked, so Load can set the boxes without
        // marking them changed. That is also why the constructor calls SetEnablability itself
        // after Load.
        connect(flag.first, &QCheckBox::clicked, this, [this, field] {
            Changed(field);
            SetEnablability();
        });
    }

    layout->addWidget(CheckBox_UseName);
    layout->addWidget(GroupBox_Name);
    layout->addWidget(CheckBox_UseOther);
    layout->addWidget(GroupBox_Address);
    layout->addWidget(CheckBox_UseUserDefined);
    layout->addWidget(GroupBox_UserDefined);

    auto *buttons = new QHBoxLayout;
    BitBtn_ClearDebugWindow = new QPushButton(QStringLiteral("Clear"));
    BitBtn_ClearDebugWindow->setToolTip(QStringLiteral("Clear Debug Window"));
    // Decided once, at creation: opening or closing the debug window later does not show or hide
    // this button.
    BitBtn_ClearDebugWindow->setVisible(DataModule_Debug && DataModule_Debug->DebugWindowVisible());
    BitBtn_Apply = new QPushButton(QStringLiteral("&Apply"));
    BitBtn_Apply->setObjectName(QStringLiteral("BitBtn_Apply"));
    BitBtn_Apply->setToolTip(QStringLiteral("Apply adjustment"));
    BitBtn_Help = new QPushButton(QStringLiteral("&Help"));
    BitBtn_Help->setToolTip(QStringLiteral("Help for this screen"));
    CloseBtn = new QPushButton(QStringLiteral("Close"));
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setToolTip(QStringLiteral("Close this screen"));
    buttons->addWidget(BitBtn_ClearDebugWindow);
    buttons->addStretch();
    buttons->addWidget(BitBtn_Apply);
    buttons->addWidget(CloseBtn);
    buttons->addWidget(BitBtn_Help);
    layout->addLayout(buttons);
    connect(BitBtn_Apply, &QPushButton::clicked, this, [this] { BitBtn_ApplyClick(); });
    // Closing this way writes nothing from m_changed and does not ask about it.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn_Help, &QPushButton::clicked, this, [this] {
        // Caught here because an exception must not travel out of a slot into Qt's event loop.
        try {
            TEntityForm::OpenHelp(HelpContext);
        } catch (const core::Exception &e) {
            Prompt::Error(e.message());
        }
    });
    connect(BitBtn_ClearDebugWindow, &QPushButton::clicked, this, [] {
        if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
            DataModule_Debug->qdxDebugBox1->Clear();
    });

    TDataModule_CUSTOMERORDERADDRESS &addresses = Addresses();
    addresses.DataSetOpen();
    DataModule_CUSTOMERORDERADDRESSUSER->DataSetOpen();
    // Grid edits bypass Changed, so the module enables Apply through this callback and m_changed
    // stays empty for them. It captures this dialog, hence the reset in the destructor.
    DataModule_CUSTOMERORDERADDRESSUSER->EnableApplyButton = [this] { BitBtn_Apply->setEnabled(true); };
    wwDBGrid_UserFields->setDataSource(&DataModule_CUSTOMERORDERADDRESSUSER->ProxyDataSource());
    wwDBGrid_UserFields->setColumnReadOnly(QStringLiteral("fieldid"));
    Load();
    SetEnablability();
    // Comes after loading and binding, so the dialog starts with Apply disabled even if the
    // callback above has already run.
    BitBtn_Apply->setEnabled(false);
    CommonFormPlacement::ReadFormParameters(*this);
}

TForm_OrderAlternateShipping::~TForm_OrderAlternateShipping()
{
    // The module can outlive the dialog, and a callback left behind would touch a destroyed
    // button.
    if (DataModule_CUSTOMERORDERADDRESSUSER)
        DataModule_CUSTOMERORDERADDRESSUSER->EnableApplyButton = nullptr;
}

void TForm_OrderAlternateShipping::Execute(QWidget *owner, const QString &orderId)
{
    diagnostics::TraceRoutine t(Trace("Execute"));
    // Declared before the dialog and therefore destroyed after it: the global pointer is reset
    // last, also when the constructor or exec throws.
    struct Release {
        ~Release() { Form_OrderAlternateShipping = nullptr; }
    } release;
    TForm_OrderAlternateShipping dialog(owner, orderId);
    Form_OrderAlternateShipping = &dialog;
    dialog.exec();
}

// Without a row, the edits become empty and the boxes unchecked, which is the starting point for
// an insert in Apply.
void TForm_OrderAlternateShipping::Load()
{
    dataset::ClientDataSet &row = Addresses().ClientDataSet();
    const bool hasRow = Addresses().HasRow();
    for (auto it = m_edits.constBegin(); it != m_edits.constEnd(); ++it)
        it.value()->setText(hasRow ? row.fieldByName(it.key())->asString() : QString());
    // Only the set value, in either letter case, checks a box; other contents, including an empty
    // field, leave it unchecked.
    for (auto it = m_flags.constBegin(); it != m_flags.constEnd(); ++it)
        it.value()->setChecked(hasRow
                               && row.fieldByName(it.key())->asString().compare(M::FlagSet(), Qt::CaseInsensitive) == 0);
}

void TForm_OrderAlternateShipping::Changed(const QString &field)
{
    m_changed.insert(field);
    BitBtn_Apply->setEnabled(true);
}

// Changes access, not contents. Text typed before a box was ticked stays in its edit and in
// m_changed: type a city, tick "Use Customer Other Address", and Apply writes both the city and
// the flag.
void TForm_OrderAlternateShipping::SetEnablability()
{
    const bool useName = CheckBox_UseName->isChecked();
    for (QLineEdit *edit : NameEdits)
        edit->setEnabled(!useName);
    for (QLabel *label : NameLabels)
        label->setEnabled(!useName);
    for (QLineEdit *edit : AddressEdits)
        edit->setEnabled(!CheckBox_UseOther->isChecked());
    const bool useUser = CheckBox_UseUserDefined->isChecked();
    wwDBGrid_UserFields->setEnabled(!useUser);
    QPalette palette = wwDBGrid_UserFields->palette();
    // The normal colour is taken from WindowText because Text itself may still be gray from an
    // earlier call.
    palette.setColor(QPalette::Text, useUser ? QColor(Qt::gray) : palette.color(QPalette::WindowText));
    wwDBGrid_UserFields->setPalette(palette);
}

void TForm_OrderAlternateShipping::BitBtn_ApplyClick()
{
    diagnostics::TraceRoutine t(Trace("BitBtn_ApplyClick"));
    TDataModule_CUSTOMERORDERADDRESS &addresses = Addresses();
    dataset::ClientDataSet &row = addresses.ClientDataSet();
    try {
        // When just the grid was edited this is skipped, so no address row is inserted for it.
        if (!m_changed.isEmpty()) {
            if (addresses.HasRow())
                row.edit();
            else
                row.insert();
            for (const QString &field : std::as_const(m_changed)) {
                // value() gives null for a name that is not an edit, and the lookup then falls
                // through to the check boxes.
                if (QLineEdit *edit = m_edits.value(field))
                    row.fieldByName(field)->setAsString(edit->text());
                else if (QCheckBox *box = m_flags.value(field))
                    row.fieldByName(field)->setAsString(box->isChecked() ? M::FlagSet() : M::FlagCleared());
            }
            addresses.DataSetApply();
            // Rejected changes leave the dialog open with m_changed intact, so the next Apply
            // writes the same fields again.
            if (addresses.LastApplyErrors() > 0)
                return;
            // Cleared before the user-defined part: if that fails, a repeated Apply does not write
            // the address row a second time.
            m_changed.clear();
        }
        DataModule_CUSTOMERORDERADDRESSUSER->EvaluateProxyState();
        DataModule_CUSTOMERORDERADDRESSUSER->UpdatePhysicalFromProxy();
    } catch (const core::EAbort &) {
        // An abort ends the attempt without a message, and the dialog stays open.
        return;
    } catch (const core::Exception &e) {
        // The failure may come from the user-defined part, when the row is no longer being edited,
        // so the state is tested before cancelling. The edits are not bound to the row and keep
        // what was typed.
        if (row.state() == dataset::dsEdit || row.state() == dataset::dsInsert)
            row.cancel();
        Prompt::Error(e.message());
        return;
    }
    accept();
}

// accept, reject, Escape and the title bar's close button all arrive here, which makes it the one
// place for closing the data.
void TForm_OrderAlternateShipping::done(int result)
{
    if (!m_closed) {
        // Set before the work, so a second call, even after a failure, does not close the data
        // sets again. An error skips the remaining steps but not QDialog::done, so the window
        // still closes.
        m_closed = true;
        diagnostics::TraceRoutine t(Trace("FormClose"));
        try {
            Addresses().DataSetClose();
            DataModule_CUSTOMERORDERADDRESSUSER->DataSetClose();
            CommonFormPlacement::WriteFormParameters(*this);
        } catch (const core::Exception &e) {
            Prompt::Error(e.message());
        }
    }
    QDialog::done(result);
}
