// The customer and vendor windows driven by keyboard and mouse events over
// a real embedded database: a customer typed in with two addresses and a
// user field survives closing and reopening; typing an address makes the
// customer pending and Cancel restores it; the Order button; the vendor
// window's buttons; the entity word; the name edits' widths.
#include "partiestests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "parties/windows/form_customer.h"
#include "parties/windows/form_vendor.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbrichedit.h"
#include "platform/widgets/dbsearchedit.h"
#include "support/activewindow.h"
#include "support/scriptedprompt.h"
#include "ui/windows/frame_applicationaddress.h"
#include "ui/windows/frame_applicationstatusbar.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using plantstests::AddDataStoreRows;
using plantstests::PlantsFixture;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

// Customers have a "Pricing" field.
const QStringList Configured = {
    "insert into auto_increment values ('CUSTOMER', 1)",
    "insert into auto_increment values ('VENDOR', 1)",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserCustomer', 1, 'Pricing')",
};

// The rows of Configured come first, then customer 1 with one address row for each of the keys 0,
// 1 and 2, the last one blank. The counter row still says 1, the key which the first new customer
// gets in the reopening test and which this customer already holds, so tests on these rows cancel
// an insert and do not post it.
const QStringList OneCustomer = Configured + QStringList{
    "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name) "
    "values (1, 'Acme Gardens', 'Smith', 'Ann')",
    "insert into customer_address values (1, 0, '1 Main St', '', 'Springfield', 'IL', '62701', 'USA', 0)",
    "insert into customer_address values (1, 1, '2 Dock Rd', '', 'Shelbyville', 'IL', '62565', 'USA', 0)",
    "insert into customer_address values (1, 2, '', '', '', '', '', '', 0)",
    "insert into customer_user values (1, 'Pricing', 'Wholesale')",
};

// Presses a navigator button only if it is shown and enabled; otherwise the button's hint becomes
// the failure message and no click is sent. The check returns from this helper alone, so the
// calling test goes on to its next line with the failure recorded.
void ClickNavigator(TForm_Party &w, DBNavigator::Button button)
{
    QToolButton *b = w.DBNavigator1->button(button);
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(DBNavigator::hint(button)));
    QTest::mouseClick(b, Qt::LeftButton);
}

void ClickTab(TForm_Party &w, int index)
{
    // tabRect is in the tab bar's own coordinates, which is what mouseClick expects. The check
    // after it proves that the click really switched the tab, since later steps read the address
    // edits of whichever tab is current.
    QTest::mouseClick(w.TabControl_Address, Qt::LeftButton, {}, w.TabControl_Address->tabRect(index).center());
    QCOMPARE(w.TabControl_Address->currentIndex(), index);
}

// Types as a keyboard does, letters outside ASCII included.
void TypeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The char form of keyClick covers ASCII and derives the key code from the letter. Other
        // letters are sent as text with an unknown key: in "Groß" the first three letters take
        // this branch and ß (U+00DF) takes the other. The loop goes by UTF-16 unit, so a character
        // outside the basic plane would arrive as two events.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks into the edit and types, as a user does.
void TypeInto(QWidget *edit, const QString &text)
{
    // The click gives the edit the focus and sets the cursor. Nothing is cleared first, so the
    // text goes in wherever the click leaves the cursor or selection.
    QTest::mouseClick(edit, Qt::LeftButton);
    TypeKeys(edit, text);
}

QModelIndex ValueCell(widgets::DBGrid *grid)
{
    // Row 0 is the "Pricing" field, the single user field that Configured defines. The column is
    // looked up by field name, so the order of the grid's columns does not matter.
    return grid->model()->index(0, grid->columnOfField(QStringLiteral("fieldvalue")));
}

// Makes a screenshot of the window for the record, when a folder is named.
void Shoot(QWidget &w, const QString &name)
{
    // With the variable unset or empty nothing is written. A test that runs over several data rows
    // uses the same picture name for each, so the last row's picture is the one that stays.
    const QString folder = qEnvironmentVariable("VERDANTA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Needs a window that is already shown, because isVisible is false for a child of a hidden parent.
// Sorting makes the result independent of the order in which the buttons were created.
QStringList VisibleBottomButtons(TForm_Party &w)
{
    QStringList out;
    for (QPushButton *b : w.Panel_Bottom->findChildren<QPushButton *>())
        if (b->isVisible())
            out << b->objectName();
    out.sort();
    return out;
}

} // namespace

// QtTest runs the private slots in the order declared here, calls cleanup after each test and data
// row, and takes the rows for a test from the slot of the same name ending in _data.
class PartyWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void customerWithAddressesAndUserFieldSurvivesReopening_data();
    void customerWithAddressesAndUserFieldSurvivesReopening();
    void typingAnAddressMakesTheCustomerPendingAndCancelRestores();
    void orderButton();
    void vendorWindow_data();
    void vendorWindow();
    void entityWord_data();
    void entityWord();
    void nameEditsStopAtTheColumnWidth();
    void refusedDeleteStaysOnTheCustomer();

private:
    // Shared by all the tests: asked once whether it is ready, prepared by each test that needs a
    // database, and finished in cleanup. entityWord prepares nothing, yet cleanup runs after it
    // too, so finish must accept that.
    PlantsFixture m_fixture;
};

void PartyWindowTest::initTestCase()
{
    QString reason;
    // A skip in initTestCase skips every test of the class, so a machine without a usable database
    // reports the reason instead of a row of failures.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void PartyWindowTest::cleanup()
{
    // orderButton registers a lambda that holds references to its local variables. Dropping it
    // here, which happens even when the test fails halfway, keeps a later click on Order from
    // calling into variables that are gone.
    TForm_Customer::RegisterOrderOpener({});
    m_fixture.finish();
}

void PartyWindowTest::customerWithAddressesAndUserFieldSurvivesReopening_data()
{
    AddDataStoreRows();
}

void PartyWindowTest::customerWithAddressesAndUserFieldSurvivesReopening()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Configured);
    // Declared before the windows, so it outlives them and also records anything they ask while
    // closing. No answer is queued; the check for an empty list near the end proves that neither
    // window asked or warned about anything.
    ScriptedPrompt prompt;
    {
        // The block destroys the first window before the second one opens, so the second has to
        // fill its edits afresh.
        auto w = testsupport::OpenActiveWindow<TForm_Customer>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Customer"));
        QCOMPARE(w->GroupBox_List->title(), QStringLiteral("Customer List"));
        QCOMPARE(w->width(), 790);
        ClickNavigator(*w, DBNavigator::Insert);
        TypeInto(w->DBEdit_BusinessName, QStringLiteral("Pépinière d'Été"));
        TypeInto(w->DBEdit_LastName, QStringLiteral("Groß"));
        TypeInto(w->Frame_ApplicationAddress->DBEdit_AddressLine1, QStringLiteral("1 Rue de l'Église"));
        TypeInto(w->Frame_ApplicationAddress->DBEdit_City, QStringLiteral("Paris"));
        ClickTab(*w, 1);
        // The second address starts blank although the first was just typed and is not yet posted.
        // The first one's text must survive this switch, which the reopened window and the stored
        // rows confirm.
        QCOMPARE(w->Frame_ApplicationAddress->DBEdit_AddressLine1->text(), QString());
        TypeInto(w->Frame_ApplicationAddress->DBEdit_AddressLine1, QStringLiteral("2 Dock 日本"));
        // The user field's cell editor is still open when Post is clicked.
        widgets::DBGrid *fields = w->wwDBGrid_UserFields;
        QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualRect(ValueCell(fields)).center());
        // The first key opens the cell's editor, which takes the rest.
        QTest::keyClick(fields, 'G');
        // The editor is created by the grid, so it is found through the focus. Its parent must be
        // the grid's viewport, which tells the in-place editor from an edit elsewhere in the
        // window. It already holds the G, so the keys that follow make "Gold".
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor->parentWidget() == fields->viewport());
        TypeKeys(editor, QStringLiteral("old"));
        QCOMPARE(DataModule_CUSTOMER->ClientDataSet().state(), dataset::dsInsert);
        Shoot(*w, QStringLiteral("customer-insert"));
        ClickNavigator(*w, DBNavigator::Post);
        QCOMPARE(DataModule_CUSTOMER->ClientDataSet().state(), dataset::dsBrowse);
        QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }
    // Closing the window must hand the active screen back to the main screen.
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeMain);
    {
        auto w = testsupport::OpenActiveWindow<TForm_Customer>();
        QCOMPARE(w->wwDBGrid->model()->rowCount(), 1);
        QCOMPARE(w->DBEdit_BusinessName->text(), QStringLiteral("Pépinière d'Été"));
        QCOMPARE(w->DBEdit_LastName->text(), QStringLiteral("Groß"));
        QCOMPARE(w->TabControl_Address->currentIndex(), 0);
        QCOMPARE(w->Frame_ApplicationAddress->DBEdit_AddressLine1->text(), QStringLiteral("1 Rue de l'Église"));
        QCOMPARE(w->Frame_ApplicationAddress->DBEdit_City->text(), QStringLiteral("Paris"));
        ClickTab(*w, 1);
        QCOMPARE(w->Frame_ApplicationAddress->DBEdit_AddressLine1->text(), QStringLiteral("2 Dock 日本"));
        QCOMPARE(ValueCell(w->wwDBGrid_UserFields).data().toString(), QStringLiteral("Gold"));
        QCOMPARE(DataModule_CUSTOMER->ClientDataSet().state(), dataset::dsBrowse);
        Shoot(*w, QStringLiteral("customer-reopened"));
        QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    }
    QCOMPARE(prompt.texts(), QStringList{});
    QCOMPARE(m_fixture.rows("CUSTOMER", {"cstmr_key", "cstmr_business_name", "cstmr_last_name"}),
             QStringList{QStringLiteral("1|Pépinière d'Été|Groß")});
    // Fields are joined with a bar and an empty one leaves nothing between bars. All three address
    // rows are stored though two were typed: "1|1|2 Dock 日本|" has no city, and "1|2||" has neither
    // line nor city.
    QCOMPARE(m_fixture.rows("CUSTOMER_ADDRESS", {"cstmr_key", "cstmr_address_id_key", "cstmr_address_1",
                                                 "cstmr_address_city"}),
             (QStringList{QStringLiteral("1|0|1 Rue de l'Église|Paris"), QStringLiteral("1|1|2 Dock 日本|"), "1|2||"}));
    QCOMPARE(m_fixture.rows("CUSTOMER_USER", {"cstmr_key", "cstmr_user_id_key", "cstmr_user_value_key"}),
             QStringList{"1|Pricing|Gold"});
}

void PartyWindowTest::typingAnAddressMakesTheCustomerPendingAndCancelRestores()
{
    m_fixture.prepare(false, OneCustomer);
    ScriptedPrompt prompt;
    auto w = testsupport::OpenActiveWindow<TForm_Customer>();
    ClickTab(*w, 1);
    widgets::DBEdit *line1 = w->Frame_ApplicationAddress->DBEdit_AddressLine1;
    QCOMPARE(line1->text(), QStringLiteral("2 Dock Rd"));
    // Order is enabled while the customer is only browsed. The same button is checked again after
    // typing and after Cancel, so it follows the pending state both ways.
    QVERIFY(w->BitBtn_Need_Define_1->isEnabled());
    TypeInto(line1, QStringLiteral(" West"));
    // The typing went into an address edit, yet it is the customer's dataset that must enter the
    // edit state. That is what brings up Post and Cancel for a change made only in an address.
    QCOMPARE(DataModule_CUSTOMER->ClientDataSet().state(), dataset::dsEdit);
    QVERIFY(w->DBNavigator1->button(DBNavigator::Post)->isVisible());
    QVERIFY(!w->BitBtn_Need_Define_1->isEnabled());
    ClickNavigator(*w, DBNavigator::Cancel);
    QCOMPARE(DataModule_CUSTOMER->ClientDataSet().state(), dataset::dsBrowse);
    // Cancel restores the text but stays on the second address; going back to the first tab would
    // show "1 Main St" in the same edit.
    QCOMPARE(w->TabControl_Address->currentIndex(), 1);
    QCOMPARE(line1->text(), QStringLiteral("2 Dock Rd"));
    QVERIFY(w->BitBtn_Need_Define_1->isEnabled());
    QCOMPARE(prompt.texts(), QStringList{});
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    QCOMPARE(m_fixture.rows("CUSTOMER_ADDRESS", {"cstmr_address_id_key", "cstmr_address_1"}),
             (QStringList{"0|1 Main St", "1|2 Dock Rd", "2|"}));
}

void PartyWindowTest::orderButton()
{
    m_fixture.prepare(true, OneCustomer);
    ScriptedPrompt prompt;
    auto w = testsupport::OpenActiveWindow<TForm_Customer>();
    QPushButton *order = w->BitBtn_Need_Define_1;
    QCOMPARE(order->text(), QStringLiteral("&Order"));
    QCOMPARE(order->toolTip(), QStringLiteral("Navigate to the order placement screen"));
    QVERIFY(order->isVisible() && order->isEnabled());
    QTest::mouseClick(order, Qt::LeftButton);
    // No opener is registered yet, so the click ends in this message. The same click after the
    // registration below must call the opener instead.
    QCOMPARE(prompt.texts(), QStringList{"The Order window is not part of the program yet."});

    QWidget *owner = nullptr;
    QString name, pricing;
    TForm_Customer::RegisterOrderOpener([&](QWidget *o, const QString &n, const QString &p) {
        owner = o;
        name = n;
        pricing = p;
    });
    QTest::mouseClick(order, Qt::LeftButton);
    QCOMPARE(owner, static_cast<QWidget *>(w.get()));
    QCOMPARE(name, QStringLiteral("Acme Gardens"));
    // The third argument is the value of the customer's "Pricing" user field, which OneCustomer
    // sets to "Wholesale".
    QCOMPARE(pricing, QStringLiteral("Wholesale"));

    // Not while a customer is being inserted.
    ClickNavigator(*w, DBNavigator::Insert);
    QVERIFY(!order->isEnabled());
    ClickNavigator(*w, DBNavigator::Cancel);
    QVERIFY(order->isEnabled());
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

void PartyWindowTest::vendorWindow_data()
{
    AddDataStoreRows();
}

void PartyWindowTest::vendorWindow()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Configured);
    ScriptedPrompt prompt;
    {
        auto w = testsupport::OpenActiveWindow<TForm_Vendor>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Vendor"));
        QCOMPARE(w->GroupBox_List->title(), QStringLiteral("Vendor List"));
        // The vendor window shows just Close and Help at the bottom, so the Order button of the
        // customer window must be hidden here.
        QCOMPARE(VisibleBottomButtons(*w), (QStringList{"BitBtn_Close", "BitBtn_Help"}));
        QCOMPARE(w->SearchBox("vndr_last_name")->objectName(), QStringLiteral("wwIncrementalSearch_VendorNameLast"));
        QCOMPARE(w->SearchBox("vndr_last_name")->toolTip(),
                 QStringLiteral("Vendor Last Name Lookup - type here to search"));
        ClickNavigator(*w, DBNavigator::Insert);
        TypeInto(w->DBEdit_BusinessName, QStringLiteral("Seed Co"));
        // Only the third address is filled. The stored rows must then be 0 and 1 blank and 2 with
        // the country, which shows that an address keeps the key of its tab and does not move up
        // to the first free place.
        ClickTab(*w, 2);
        TypeInto(w->Frame_ApplicationAddress->DBEdit_Country, QStringLiteral("Österreich"));
        ClickNavigator(*w, DBNavigator::Post);
        Shoot(*w, QStringLiteral("vendor-posted"));
        QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    }
    QCOMPARE(prompt.texts(), QStringList{});
    QCOMPARE(m_fixture.rows("VENDOR", {"vndr_key", "vndr_business_name"}), QStringList{"1|Seed Co"});
    QCOMPARE(m_fixture.rows("VENDOR_ADDRESS", {"vndr_key", "vndr_address_id_key", "vndr_address_country"}),
             (QStringList{"1|0|", "1|1|", QStringLiteral("1|2|Österreich")}));
}

void PartyWindowTest::entityWord_data()
{
    QTest::addColumn<QString>("idCaption");
    QTest::addColumn<QStringList>("texts");   // caption, list, key hint, last-name hint, first-name hint
    QTest::newRow("unchanged") << "Customer Id"
                               << QStringList{"Customer", "Customer List", "Customer Number Lookup - type here to search",
                                              "Customer Last Name Lookup - type here to search",
                                              "Customer First Name Lookup - type here to search"};
    QTest::newRow("another word") << "Client Id"
                                  << QStringList{"Client", "Client List", "Client Number Lookup - type here to search",
                                                 "Client Last Name Lookup - type here to search",
                                                 "Client First Name Lookup - type here to search"};
}

void PartyWindowTest::entityWord()
{
    QFETCH(QString, idCaption);
    QFETCH(QStringList, texts);
    // A static call, so this test needs neither a window nor a database. From "Client Id" the word
    // "Client" is expected in all five texts, as in "Client List".
    const TForm_Customer::EntityTexts t = TForm_Customer::EntityTextsFor(idCaption);
    QCOMPARE((QStringList{t.caption, t.listCaption, t.keyHint, t.lastNameHint, t.firstNameHint}), texts);
}

void PartyWindowTest::nameEditsStopAtTheColumnWidth()
{
    m_fixture.prepare(false, Configured);
    auto w = testsupport::OpenActiveWindow<TForm_Customer>();
    ClickNavigator(*w, DBNavigator::Insert);
    // Each text is five characters longer than its edit accepts: 65 against 60, 45 against 40 and
    // 20 against 15. The surplus keys must be dropped while typing, so that Post afterwards gets
    // values that fit and the stored zip is fifteen nines.
    TypeInto(w->DBEdit_BusinessName, QString(65, QLatin1Char('b')));
    TypeInto(w->DBEdit_FirstName, QString(45, QLatin1Char('f')));
    TypeInto(w->Frame_ApplicationAddress->DBEdit_Zip, QString(20, QLatin1Char('9')));
    QCOMPARE(w->DBEdit_BusinessName->text().size(), 60);
    QCOMPARE(w->DBEdit_FirstName->text().size(), 40);
    QCOMPARE(w->Frame_ApplicationAddress->DBEdit_Zip->text().size(), 15);
    ClickNavigator(*w, DBNavigator::Post);
    QCOMPARE(DataModule_CUSTOMER->ClientDataSet().fieldByName("cstmr_business_name")->asString(),
             QString(60, QLatin1Char('b')));
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    QCOMPARE(m_fixture.rows("CUSTOMER_ADDRESS", {"cstmr_address_id_key", "cstmr_address_zip"}),
             (QStringList{"0|" + QString(15, QLatin1Char('9')), "1|", "2|"}));
}

namespace {

// What the customer window shows while the warning of a refused delete is
// up.
class WarningWatch : public ScriptedPrompt {
public:
    // Runs inside Warning, before the code that raised the warning gets control back. Left empty,
    // the class only records the text as its base does.
    std::function<void()> look;
    void Warning(const QString &text) override
    {
        ScriptedPrompt::Warning(text);
        if (look)
            look();
    }
};

} // namespace

// The server refuses to delete a customer with orders. While the warning
// is up and after it, the window stays on that customer, its names and its
// addresses together, the list still holds it, and nothing says a change
// waits for the server; a second Delete asks about the same customer.
void PartyWindowTest::refusedDeleteStaysOnTheCustomer()
{
    // The customer with the order is the middle one of three, so a window that jumped to the
    // first, last or a neighbouring record would show another name. Each address line differs too,
    // which exposes names and addresses that have come apart.
    m_fixture.prepare(false, Configured + QStringList{
        "insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acme Gardens')",
        "insert into customer (cstmr_key, cstmr_business_name) values (2, 'Birch Farm')",
        "insert into customer (cstmr_key, cstmr_business_name) values (3, 'Cedar Nursery')",
        "insert into customer_address values (1, 0, '1 Acme Rd', '', '', '', '', '', 0)",
        "insert into customer_address values (2, 0, '2 Birch Ln', '', '', '', '', '', 0)",
        "insert into customer_address values (3, 0, '3 Cedar Ct', '', '', '', '', '', 0)",
        "insert into customer_order (cstmr_key, cstmr_ord_key) values (2, 1)"});
    WarningWatch prompt;
    auto w = testsupport::OpenActiveWindow<TForm_Customer>();
    dataset::ClientDataSet &customers = DataModule_CUSTOMER->ClientDataSet();
    QVERIFY(customers.locate("cstmr_key", 2));
    QCOMPARE(w->Frame_ApplicationAddress->DBEdit_AddressLine1->text(), QStringLiteral("2 Birch Ln"));
    QStringList during;
    prompt.look = [&] {
        // Lets queued updates reach the widgets first, so the snapshot holds what a user would see
        // with the warning up.
        QCoreApplication::processEvents();
        // The snapshot is name, address line, record count and status bar alert. "Birch Farm|2
        // Birch Ln|3|" thus means that the list still holds three customers and that the alert is
        // empty.
        during << QStringLiteral("%1|%2|%3|%4")
                      .arg(customers.fieldByName("cstmr_business_name")->asString(),
                           w->Frame_ApplicationAddress->DBEdit_AddressLine1->text())
                      .arg(customers.recordCount())
                      .arg(w->TFrame_ApplicationStatusBar1->AlertText());
    };
    // The second round shows that the first refusal left nothing behind. Every round queues its
    // own yes, and the size of the list must equal the attempt number, so each Delete raises
    // exactly one warning.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        prompt.answer(true);   // Delete Customer?
        ClickNavigator(*w, DBNavigator::Delete);
        QCOMPARE(during.size(), attempt);
        QCOMPARE(during.last(), QStringLiteral("Birch Farm|2 Birch Ln|3|"));
        QCOMPARE(customers.fieldByName("cstmr_key")->asInteger(), 2);
        QCOMPARE(w->Frame_ApplicationAddress->DBEdit_AddressLine1->text(), QStringLiteral("2 Birch Ln"));
        QVERIFY(!w->BitBtn_Reconnect->isVisible());
    }
    QCOMPARE(m_fixture.rows("CUSTOMER", {"cstmr_key"}), (QStringList{"1", "2", "3"}));
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
}

// Returns what qExec returns, zero when every test passed, so that a caller can add up several
// suites.
int runPartyWindowTests(int argc, char **argv)
{
    PartyWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_partywindow.moc"
