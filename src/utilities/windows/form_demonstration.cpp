/*
 * Shows a modal notice with a Continue button and a line of text that slides to and fro along the
 * bottom. The constructor builds the widgets, starts the timer that calls step, and lastly calls
 * FormCreate, which loads the notice into the text browser and so needs that widget to exist.
 */
#include "utilities/windows/form_demonstration.h"

#include "global/applicationglobal.h"
#include "data/installationsettings.h"
#include "data/resretrieve.h"
#include "diagnostics/traceroutine.h"
#include "utilities/utilitiesstrings.h"

#include <QBuffer>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int MarqueeStepMs = 50;   // 20 steps a second, 1 pixel each

} // namespace

// The close button is not among the window hints; Continue accepts the dialog, and Escape still
// rejects it through QDialog.
TForm_Demonstration::TForm_Demonstration(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_Demonstration"));
    setWindowTitle(UtilitiesStrings::DemonstrationCaption());
    oxLabel1 = new QLabel(UtilitiesStrings::DemonstrationHeading(), this);
    oxLabel1->setObjectName(QStringLiteral("oxLabel1"));
    QFont font = oxLabel1->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    oxLabel1->setFont(font);
    RichEdit_Text = new QTextBrowser(this);
    RichEdit_Text->setObjectName(QStringLiteral("RichEdit_Text"));
    RichEdit_Text->setReadOnly(true);
    RichEdit_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BitBtn1 = new QPushButton(UtilitiesStrings::ContinueButton(), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_Bottom"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(28);
    // The label belongs to the panel but to no layout, since a layout would undo the positions
    // step gives it. It therefore needs adjustSize() for its size, and is centred by hand: a 16
    // pixel label in the 28 pixel panel gets y = 6.
    oxMarquee1 = new QLabel(UtilitiesStrings::EvaluationMarquee(), panel);
    oxMarquee1->setObjectName(QStringLiteral("oxMarquee1"));
    oxMarquee1->adjustSize();
    oxMarquee1->move(0, (panel->height() - oxMarquee1->height()) / 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(oxLabel1);
    layout->addWidget(RichEdit_Text, 1);
    layout->addLayout(buttons);
    layout->addWidget(panel);
    resize(520, 400);
    // Needs the size set just above. With 1920 x 1040 available from the origin, the centres are
    // (959, 519) and (259, 199), so the window goes to (700, 320).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_timer = new QTimer(this);
    m_timer->setInterval(MarqueeStepMs);
    connect(m_timer, &QTimer::timeout, this, &TForm_Demonstration::step);
    m_timer->start();
    FormCreate();
}

void TForm_Demonstration::Execute(QWidget *owner)
{
    TForm_Demonstration window(owner);
    window.exec();
}

void TForm_Demonstration::FormCreate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_Demonstration.FormCreate"));
    // The notice is installation data, shown as it comes (rich text).
    const InstallationSettings settings = InstallationSettings::read(ApplicationGlobal::ApplicationFolder);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TResRetrieve::GetAppStream(buffer, UtilitiesStrings::DemonstrationResource(), settings.resourcePassPhrase());
    // data() returns the whole buffer whatever its current position, so no seek is needed after
    // the write. An empty buffer gives an empty notice.
    RichEdit_Text->setHtml(QString::fromUtf8(buffer.data()));
}

void TForm_Demonstration::step()
{
    // Side to side within the bottom panel.
    QWidget *panel = oxMarquee1->parentWidget();
    // Measured on each step, so a resized window changes the turning point at once. It is negative
    // when the text is wider than the panel.
    const int room = panel->width() - oxMarquee1->width();
    int x = oxMarquee1->x() + m_direction;
    // With room 300 and the label at 300 moving right, x becomes 301, the direction turns to -1
    // and the label goes to 299. With negative room, max() keeps the upper bound of clamp at 0, as
    // it must not lie below the lower one, and the label rests at 0.
    if (x < 0 || x > room) {
        m_direction = -m_direction;
        x = std::clamp(oxMarquee1->x() + m_direction, 0, std::max(0, room));
    }
    oxMarquee1->move(x, oxMarquee1->y());
}
