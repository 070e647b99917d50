/*
 * Builds a fixed-size dialog in code and sorts the connection messages onto two pages. The
 * constructor creates the widgets and layouts first and calls FormCreate last, since that fills
 * the memos and sets the visibility of the clear button. The widgets belong to the dialog through
 * their Qt parents, so the public pointers are valid only while it lives. The destructor calls
 * FormDestroy while the members and child widgets still exist.
 */
#include "diagnostics/windows/form_connectionmalfunction.h"

#include "global/applicationglobal.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/diagnosticsstrings.h"
#include "diagnostics/traceroutine.h"
#include "diagnostics/windows/qdxstatus.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidth = 712;
constexpr int ClientHeight = 552;

// The caller gets a plain pointer but must not delete it, as the parent owns the memo.
QPlainTextEdit *readOnlyMemo(QWidget *parent, const QString &name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    return memo;
}

} // namespace

// The window flags ask for a title but no close button, so the dialog is left through Close or
// Escape.
TForm_ConnectionMalfunction::TForm_ConnectionMalfunction(const QStringList &connectionMessages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_screenCode(ApplicationGlobal::ScreenCodeConnectionInformation)
{
    setObjectName(QStringLiteral("Form_ConnectionMalfunction"));
    setWindowTitle(DiagnosticsStrings::ConnectionCaption());
    setFixedSize(ClientWidth, ClientHeight);

    Memo1 = readOnlyMemo(this, QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette buttonFace = Memo1->palette();
    // The text background takes the button colour, which makes the explanation look like part of
    // the window rather than a field to fill in.
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    Memo1->setPalette(buttonFace);
    // The explanation's lines are laid out to fit the window's width in the
    // small panel font; a line or two more than the eight keeps them clear
    // of the frame.
    Memo1->setFont(QFont(QStringLiteral("Arial"), 8));
    Memo1->setPlainText(DiagnosticsStrings::ConnectionExplanation().join(QLatin1Char('\n')));
    // Must follow setFont, because the height is worked out from the font in force: a line spacing
    // of 14 pixels gives 140.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 10);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Memo_Demo = readOnlyMemo(PageControl1, QStringLiteral("Memo_Demo"));
    Memo_Prod = readOnlyMemo(PageControl1, QStringLiteral("Memo_Prod"));
    PageControl1->addTab(Memo_Demo, DiagnosticsStrings::DemonstrationPage());
    PageControl1->addTab(Memo_Prod, DiagnosticsStrings::ProductionPage());

    HelpBtn = new QPushButton(DiagnosticsStrings::HelpCaption(), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setToolTip(DiagnosticsStrings::HelpHint());
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // the one with the focus. Turned off here and on the clear button, it leaves Enter to
    // CloseBtn.
    HelpBtn->setAutoDefault(false);
    // The click is passed on as a signal; the dialog opens no help itself, so its user has to
    // connect to it.
    connect(HelpBtn, &QPushButton::clicked, this, &TForm_ConnectionMalfunction::HelpRequested);

    CloseBtn = new QPushButton(DiagnosticsStrings::CloseCaption(), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setToolTip(DiagnosticsStrings::CloseHint());
    CloseBtn->setDefault(true);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    BitBtn_ClearDebugWindow = new QPushButton(DiagnosticsStrings::ClearDebugWindow(), this);
    BitBtn_ClearDebugWindow->setObjectName(QStringLiteral("BitBtn_ClearDebugWindow"));
    BitBtn_ClearDebugWindow->setToolTip(DiagnosticsStrings::ClearDebugWindow());
    BitBtn_ClearDebugWindow->setAutoDefault(false);
    connect(BitBtn_ClearDebugWindow, &QPushButton::clicked, this,
            &TForm_ConnectionMalfunction::BitBtn_ClearDebugWindowClick);

    qdxStatus1 = new TqdxStatus(this);
    qdxStatus1->setObjectName(QStringLiteral("qdxStatus1"));
    // Only marks the gauge as unwanted; the panel is hidden by the refresh that runs when the
    // strip is shown.
    qdxStatus1->SetShowResources(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn_ClearDebugWindow);
    buttons->addStretch();
    buttons->addWidget(HelpBtn);
    buttons->addWidget(CloseBtn);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 4);
    body->addWidget(Memo1);
    // The stretch gives the pages the height that the explanation and the buttons leave over.
    body->addWidget(PageControl1, 1);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    // No margins here, so that the status strip reaches the window's edges; the body layout brings
    // its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(qdxStatus1);

    FormCreate(connectionMessages);
}

TForm_ConnectionMalfunction::~TForm_ConnectionMalfunction()
{
    FormDestroy();
}

bool TForm_ConnectionMalfunction::IsServerLine(const QString &line)
{
    // A line shorter than six characters is compared whole, so "Serv" is no server line, while
    // "Server down" is cut and raised to "SERVER" and matches.
    return line.left(6).toUpper() == DiagnosticsStrings::ServerLinePrefix();
}

void TForm_ConnectionMalfunction::FormCreate(const QStringList &connectionMessages)
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_ConnectionMalfunction.FormCreate"));
    QStringList demo;
    QStringList prod;
    for (const QString &line : connectionMessages)
        (IsServerLine(line) ? prod : demo).append(line);
    // Setting the text replaces what the page held, so a second call does not add to the first; an
    // empty list leaves an empty page.
    Memo_Demo->setPlainText(demo.join(QLatin1Char('\n')));
    Memo_Prod->setPlainText(prod.join(QLatin1Char('\n')));
    // Decided once, at creation: the button does not follow a debug window that is opened or
    // closed later.
    BitBtn_ClearDebugWindow->setVisible(diagnostics::DebugVisible());
}

void TForm_ConnectionMalfunction::FormDestroy()
{
    // The window code goes back with m_screenCode, after this.
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_ConnectionMalfunction.FormDestroy"));
}

void TForm_ConnectionMalfunction::BitBtn_ClearDebugWindowClick()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TForm_ConnectionMalfunction.BitBtn_ClearDebugWindowClick"));
    // Checked at the click, since neither the module nor its debug box is certain to exist then.
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->Clear();
}
