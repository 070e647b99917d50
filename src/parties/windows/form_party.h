#pragma once

#include "data/windows/entityform.h"
#include "parties/ipartywindow.h"

#include <memory>

class QGroupBox;
class QLabel;
class QTabBar;
class TFrame_ApplicationAddress;
class TPartyAddressModule;
class TPartyModule;
class TUserFieldModule;

namespace widgets {
class DBEdit;
class DBRichEdit;
} // namespace widgets

// What a party window states besides its entity declaration.
struct PartyFormDeclaration {
    EntityFormDeclaration entity{};
    QString userGridName{};   // "wwDBGrid_CustomerUserFields"
};

// The shared window of the parties, customers and vendors: the list with
// its four search boxes (key, business, last and first name), the three
// name edits, the address tabs (Mailing, Shipping, Other) over one address
// frame bound to the address copy, the user-defined fields and the notes.
// Typing into an address or a user field makes the party pending; the
// navigator's Post writes all of it, Cancel restores it.
//
// A derived window passes its modules and declaration, adds its own
// buttons and calls FormCreate() as the last statement of its constructor.
class TForm_Party : public TEntityForm, public IPartyWindow {
    Q_OBJECT
public:
    ~TForm_Party() override;

    TPartyModule &Party() const { return m_party; }

    // The controls besides the entity window's.
    QLabel *Label_BusinessName = nullptr;
    QLabel *Label_LastName = nullptr;
    QLabel *Label_FirstName = nullptr;
    widgets::DBEdit *DBEdit_BusinessName = nullptr;
    widgets::DBEdit *DBEdit_LastName = nullptr;
    widgets::DBEdit *DBEdit_FirstName = nullptr;
    QWidget *Panel_Address = nullptr;
    QTabBar *TabControl_Address = nullptr;
    TFrame_ApplicationAddress *Frame_ApplicationAddress = nullptr;
    QGroupBox *GroupBox_UserDefinedFields = nullptr;
    widgets::DBGrid *wwDBGrid_UserFields = nullptr;
    QGroupBox *GroupBox_Notes = nullptr;
    widgets::DBRichEdit *wwDBRichEdit_Note = nullptr;

    // The tab's index is the address kind.
    void TabControl_AddressChange(int index);

    // ---- IPartyWindow
    int AddressTabIndex() const override;
    void SelectAddressTab(int kind) override;

    // ---- IEntityWindow
    void FormButtonEvaluation() override;

protected:
    TForm_Party(TPartyModule &party, TUserFieldModule &userFields, TPartyAddressModule &addresses,
                PartyFormDeclaration declaration, QWidget *parent = nullptr);

    // The window's own buttons follow the party's state: enabled while a
    // party is current and browsed.
    void AddStateButton(QPushButton *button);

    void DataSourceAssignment() override;
    void FormPositioning() override;
    void FormActivate() override;
    void BindEditFields() override;
    // The extra height halves (rounded, halves to even) go to the list, the
    // user-field and the notes boxes; the notes stay 8 pixels below the list.
    void FormResize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Creates the window, shows it modally with `global` pointing at it
    // and releases it afterwards, also when it fails.
    template <typename Window>
    static void ExecuteWindow(QWidget *owner, Window *&global)
    {
        auto window = std::make_unique<Window>(owner);
        global = window.get();
        try {
            window->exec();
        } catch (...) {
            global = nullptr;
            throw;
        }
        global = nullptr;
    }

private:
    void BuildControls(const QString &userGridName);
    void LayoutBox(QGroupBox *box);

    TPartyModule &m_party;
    TUserFieldModule &m_userFields;
    TPartyAddressModule &m_addresses;
    QList<QPushButton *> m_stateButtons;
};
