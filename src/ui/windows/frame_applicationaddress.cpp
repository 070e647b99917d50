/*
 * Builds the address frame from a table: a row names the member to fill, the object name, place,
 * hint and help context, and one loop creates the edits from it. The edits are children of the
 * frame, which deletes them.
 */
#include "ui/windows/frame_applicationaddress.h"

#include "global/frameclassregistry.h"
#include "diagnostics/traceroutine.h"
#include "platform/widgets/dbedit.h"
#include "ui/uistrings.h"

TFrame_ApplicationAddress::TFrame_ApplicationAddress(QWidget *parent) : QFrame(parent)
{
    diagnostics::TraceRoutine t(QStringLiteral("TFrame_ApplicationAddress.Create"));
    setObjectName(QStringLiteral("Frame_ApplicationAddress"));
    resize(261, 100);
    // Places are in pixels of the frame: City ends at 0 + 117 = 117, five before State at 122;
    // State ends at 185, five before Zip at 190; Zip ends at 261, the frame's width.
    const struct {
        widgets::DBEdit **edit;
        const char *name;
        QRect geometry;
        QString hint;
        int helpContext;
    } edits[] = {
        {&DBEdit_AddressLine1, "DBEdit_AddressLine1", QRect(0, 1, 260, 21), UiStrings::HintAddressLine1(), 1130},
        {&DBEdit_AddressLine2, "DBEdit_AddressLine2", QRect(0, 26, 260, 21), UiStrings::HintAddressLine2(), 1140},
        {&DBEdit_City, "DBEdit_City", QRect(0, 50, 117, 21), UiStrings::HintCity(), 1150},
        {&DBEdit_State, "DBEdit_State", QRect(122, 50, 63, 21), UiStrings::HintState(), 1160},
        {&DBEdit_Zip, "DBEdit_Zip", QRect(190, 50, 71, 21), UiStrings::HintZip(), 1170},
        {&DBEdit_Country, "DBEdit_Country", QRect(167, 76, 94, 21), UiStrings::HintCountry(), 1180},
    };
    // Tags follow the table's order, so moving a row changes them; it also changes Qt's default
    // tab order, which is the order of creation.
    int tag = 3;
    for (const auto &e : edits) {
        auto *edit = new widgets::DBEdit(this);
        edit->setObjectName(QString::fromLatin1(e.name));
        edit->setGeometry(e.geometry);
        edit->setToolTip(e.hint);
        edit->setStatusTip(e.hint);
        edit->setProperty("HelpContext", e.helpContext);
        edit->setProperty("Tag", tag++);
        *e.edit = edit;
    }
}

void TFrame_ApplicationAddress::RegisterClass()
{
    RegisterFrameClass<TFrame_ApplicationAddress>(ClassName());
}

void TFrame_ApplicationAddress::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

void TFrame_ApplicationAddress::FrameResize()
{
    diagnostics::TraceRoutine t(QStringLiteral("TFrame_ApplicationAddress.FrameResize"));
}
