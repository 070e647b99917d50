#pragma once

#include "settings/windows/preferencespage.h"

class QLabel;
class QPushButton;
class TFrame_ApplicationAddress;

namespace widgets {
class DBEdit;
class DBGrid;
class DBRadioGroup;
} // namespace widgets

// The business page of the Preferences window: the business's name,
// address, user-defined fields, letterhead and sales tax choices. The row
// is created once and edited afterwards (navigator mode 2: never deleted).
// The graphics file name is offered only with the graphics header, the
// sales tax percent only with a sales tax; the stored values stay as they
// are while their controls are off.
class TFrame_ControlBusiness : public TPreferencesPage {
    Q_OBJECT
public:
    explicit TFrame_ControlBusiness(QWidget *parent = nullptr);
    ~TFrame_ControlBusiness() override;

    static QString ClassName() { return QStringLiteral("TFrame_ControlBusiness"); }

    TTableModule &EditedModule() const override;
    bool ConfirmDeletes() const override { return true; }
    int NavigatorMode() const override { return 2; }
    void OpenTables() override;
    void CloseTables() override;
    void FinishPage() override;
    void BeforeNavigatorAction() override;
    void AfterNavigatorAction() override;
    void NavigatorClicked() override;

    // Picks the letterhead's graphics file, starting in `startFolder`;
    // empty when the user cancels. Replaceable (tests).
    using FileChooser = std::function<QString(QWidget *parent, const QString &startFolder)>;
    static void SetFileChooser(FileChooser chooser);

    QLabel *Label_BusinessName = nullptr;
    widgets::DBEdit *DBEdit_BusinessName = nullptr;
    QWidget *Panel_Address = nullptr;
    TFrame_ApplicationAddress *Frame_ApplicationAddress1 = nullptr;
    widgets::DBGrid *wwDBGrid_BusinessUser = nullptr;
    widgets::DBRadioGroup *wwRadioGroup_PrintoutOptions = nullptr;
    QLabel *Label_GraphicFileName = nullptr;
    widgets::DBEdit *DBEdit_LetterHeadGraphic = nullptr;
    QPushButton *BitBtn_BrowseFileName = nullptr;
    widgets::DBRadioGroup *wwRadioGroup_SalesTaxOptions = nullptr;
    QLabel *Label_SalesTaxPercent = nullptr;
    widgets::DBEdit *DBEdit_SalesTax = nullptr;

    void SetPrintoutOptionEnablability();
    void SetSalesTaxOptionEnablability();

private:
    void BitBtn_BrowseFileNameClick();
    void wwRadioGroup_PrintoutOptionsChange(int index);
    void wwRadioGroup_SalesTaxOptionsChange(int index);
};
