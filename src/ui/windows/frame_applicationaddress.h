#pragma once

#include <QFrame>

namespace widgets {
class DBEdit;
}

// Six data edits of an address (261 x 100), bound by whoever places the
// frame (customer and vendor windows, the business page). Each edit has its
// hint (tool tip and status tip), its help context (property
// "HelpContext") and its Tag (property "Tag", 3 to 8 in this order).
class TFrame_ApplicationAddress : public QFrame {
    Q_OBJECT
public:
    explicit TFrame_ApplicationAddress(QWidget *parent = nullptr);

    widgets::DBEdit *DBEdit_AddressLine1 = nullptr;
    widgets::DBEdit *DBEdit_AddressLine2 = nullptr;
    widgets::DBEdit *DBEdit_City = nullptr;
    widgets::DBEdit *DBEdit_State = nullptr;
    widgets::DBEdit *DBEdit_Zip = nullptr;
    widgets::DBEdit *DBEdit_Country = nullptr;

    // Registers the class under "TFrame_ApplicationAddress" for creation by
    // name (FrameClassRegistry); once, at start-up.
    static void RegisterClass();
    static QString ClassName() { return QStringLiteral("TFrame_ApplicationAddress"); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FrameResize();
};
