// The customer, vendor and address modules against real embedded databases,
// in server mode and briefcase mode: the three address rows of a new party,
// the address rewrite as one unit, the name rules and their messages, the
// deletes with their cascades and refusals, the vendor list, the customer's
// display name and the reporting copies.
#include "fakepartywindow.h"
#include "partiestests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "parties/datamodule_vendor.h"
#include "parties/datamodule_vendoraddress.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "settings/datamodule_customeruser.h"
#include "settings/datamodule_vendoruser.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace partiestests;
using plantstests::AddDataStoreRows;
using plantstests::ErrorOf;
using plantstests::PlantsFixture;
using testsupport::ScriptedPrompt;

namespace {

// Texts at their columns' widths, with an apostrophe and letters outside
// ASCII: business 60, last 40, first 40.
const QString LongBusiness = QStringLiteral("O'Brien Pépinière Straße 日本 ").leftJustified(60, QLatin1Char('x'));
// The 13 characters of text are padded with 27 of y to exactly 40, so the value sits on the limit
// that nameRules steps over with 41.
const QString LongLast = QStringLiteral("D'Été-Groß 日本").leftJustified(40, QLatin1Char('y'));
// Three characters and 37 of padding, again exactly 40.
const QString LongFirst = QStringLiteral("Zoë").leftJustified(40, QLatin1Char('z'));

// One customer (1) with its three addresses and a user field, a second
// customer (2) with only a mailing address; one vendor (1) with its three
// addresses.
const QStringList Parties = {
    "insert into auto_increment values ('CUSTOMER', 3)",
    "insert into auto_increment values ('VENDOR', 2)",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserCustomer', 1, 'Pricing')",
    "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name) "
    "values (1, 'Acme Gardens', 'Smith', 'Ann')",
    "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name, cstmr_first_name) "
    "values (2, '', 'Jones', 'Bob')",
    "insert into customer_address values (1, 0, '1 Main St', '', 'Springfield', 'IL', '62701', 'USA', 0)",
    "insert into customer_address values (1, 1, '2 Dock Rd', '', 'Shelbyville', 'IL', '62565', 'USA', 0)",
    "insert into customer_address values (1, 2, '', '', '', '', '', '', 7)",
    "insert into customer_address values (2, 0, '9 Elm St', '', 'Capital', 'IL', '62702', 'USA', 0)",
    "insert into customer_user values (1, 'Pricing', 'Wholesale')",
    "insert into vendor (vndr_key, vndr_business_name, vndr_last_name, vndr_first_name) "
    "values (1, 'Seed Co', 'Brown', 'Cy')",
    "insert into vendor_address values (1, 0, '5 Farm Ln', '', 'Ames', 'IA', '50010', 'USA', 0)",
    "insert into vendor_address values (1, 1, '', '', '', '', '', '', 0)",
    "insert into vendor_address values (1, 2, '', '', '', '', '', '', 0)",
};

// The stored addresses of a party as "kind|line 1|city|use".
const QStringList AddressColumns(const QString &prefix)
{
    // The order here is the order of the parts in the joined rows. The party key comes first, so a
    // stored row reads "1|0|1 Main St|Springfield|0" and a test can pick out one party with a
    // pattern such as ^2\|.
    return {prefix + "_key", prefix + "_address_id_key", prefix + "_address_1", prefix + "_address_city",
            prefix + "_address_use"};
}

// One side of the parties, for tests that hold for both.
struct Side {
    // True selects the customer modules and names, false those of the vendor. Because only this
    // flag is held, a Side may be built before the fixture is prepared; the module pointers are
    // read at each call.
    bool customer;
    // The cast on one branch gives the conditional a common base type; the two module classes are
    // different types and would not combine without it. The same holds for the two accessors
    // below.
    TPartyModule &party() const
    {
        return customer ? static_cast<TPartyModule &>(*DataModule_CUSTOMER) : *DataModule_VENDOR;
    }
    TPartyAddressModule &addresses() const
    {
        return customer ? static_cast<TPartyAddressModule &>(*DataModule_CUSTOMERADDRESS) : *DataModule_VENDORADDRESS;
    }
    TUserFieldModule &userFields() const
    {
        return customer ? static_cast<TUserFieldModule &>(*DataModule_CUSTOMERUSER) : *DataModule_VENDORUSER;
    }
    // Column names are built from this, for example "cstmr" + "_key", so shared tests must use
    // only columns that exist under both prefixes.
    QString prefix() const { return customer ? "cstmr" : "vndr"; }
    QString table() const { return customer ? "CUSTOMER" : "VENDOR"; }
    QString addressTable() const { return table() + "_ADDRESS"; }
    int screenCode() const
    {
        return customer ? ApplicationGlobal::ScreenCodeCustomer : ApplicationGlobal::ScreenCodeVendor;
    }
};

// The party window open on the side's modules, as the window opens them.
void OpenWindow(const Side &side, FakePartyWindow &window)
{
    // The screen code is set before anything opens and the window is attached last, when the
    // party, user field and address datasets are all open. A test that needs a certain tab at the
    // start has to set it on the window before calling this.
    ApplicationGlobal::ActiveScreenCode = side.screenCode();
    side.party().DataSetOpen();
    side.userFields().DataSetOpen();
    side.addresses().DataSetOpen();
    side.party().SetWindow(&window);
}

// Types a value into the copy row of one address kind, as a user would on that tab. The copy is
// left in edit state with the value pending, so the party's own post has to pick it up.
void SetProxy(TPartyAddressModule &addresses, int kind, const QString &field, const QString &value)
{
    addresses.NavigateRecord(kind);
    dataset::ClientDataSet &proxy = addresses.Proxy();
    // A failed comparison returns from this helper only, not from the calling test. The value is
    // then never set and the caller goes on, so look at this failure first when later ones follow
    // it.
    QCOMPARE(proxy.fieldByName("proxy_id_key")->asInteger(), kind);
    proxy.edit();
    proxy.fieldByName(field)->setAsString(value);
}

// The copy's rows as "kind|line 1|city|use".
QStringList ProxyRows(TPartyAddressModule &addresses)
{
    // The walk ends past the last row and does not restore the position. Code that cares which
    // kind is current must read it before calling this, or navigate again afterwards.
    QStringList out;
    dataset::ClientDataSet &proxy = addresses.Proxy();
    for (proxy.first(); !proxy.eof(); proxy.next())
        out << QStringList{proxy.fieldByName("proxy_id_key")->asString(),
                           proxy.fieldByName("proxy_address_1")->asString(),
                           proxy.fieldByName("proxy_address_city")->asString(),
                           proxy.fieldByName("proxy_address_use")->asString()}
                   .join('|');
    return out;
}

// Crosses both sides with both store modes. The column names and types must match the QFETCH calls
// of the tests that use these rows.
void AddSideAndStoreRows()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<bool>("briefcase");
    QTest::newRow("customer, server") << true << false;
    QTest::newRow("customer, briefcase") << true << true;
    QTest::newRow("vendor, server") << false << false;
    QTest::newRow("vendor, briefcase") << false << true;
}

} // namespace

// Qt Test runs a slot once for each row added by its twin ending in _data. Every test prepares the
// store with its own statements, so none may rely on what an earlier one left behind.
class PartyModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Called by Qt Test after each test row, also after one that failed, so a test can stop early
    // without cleaning up itself.
    void cleanup();

    void newPartyGetsItsThreeAddressRows_data();
    void newPartyGetsItsThreeAddressRows();
    void addressRewriteIsOneUnit_data();
    void addressRewriteIsOneUnit();
    void copyTakesTheFirstRowOfEachKindAndFollowsTheTab();
    void nameRules_data();
    void nameRules();
    void keyViolationIsDuplicateNameValue_data();
    void keyViolationIsDuplicateNameValue();
    void customerDelete_data();
    void customerDelete();
    void vendorDeleteLeavesThePlantSourcesNames_data();
    void vendorDeleteLeavesThePlantSourcesNames();
    void vendorList_data();
    void vendorList();
    void customerName_data();
    void customerName();
    void reportingCopies();

private:
    // Shared by all tests of the class: made ready once, then prepared and finished around each
    // run.
    PlantsFixture m_fixture;
};

void PartyModuleTest::initTestCase()
{
    QString reason;
    // A skip raised in initTestCase skips the whole class, so a machine where the fixture cannot
    // be made ready reports the reason instead of a row of failures.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void PartyModuleTest::cleanup()
{
    m_fixture.finish();
}

void PartyModuleTest::newPartyGetsItsThreeAddressRows_data()
{
    AddSideAndStoreRows();
}

// Inserts a party with names at full width and one address field typed, then checks the copy and
// the stored rows. Both sides and both store modes must give the same result.
void PartyModuleTest::newPartyGetsItsThreeAddressRows()
{
    QFETCH(bool, customer);
    QFETCH(bool, briefcase);
    const Side side{customer};
    m_fixture.prepare(briefcase, Parties);
    FakePartyWindow window(&side.party().DataSource());
    OpenWindow(side, window);
    dataset::ClientDataSet &ds = side.party().ClientDataSet();
    const QString p = side.prefix();
    ds.insert();
    // The insert brings the window to the first address tab, and does so exactly once; a second
    // selection would make the list longer and fail here.
    QCOMPARE(window.selected, QList<int>{0});
    ds.fieldByName(p + "_business_name")->setAsString(LongBusiness);
    ds.fieldByName(p + "_last_name")->setAsString(LongLast);
    ds.fieldByName(p + "_first_name")->setAsString(LongFirst);
    // Typed on the shipping tab only.
    SetProxy(side.addresses(), 1, "proxy_address_1", QStringLiteral("3 Quai d'Orsay, Köln 日本"));
    ds.post();
    // These are the counter values in Parties: CUSTOMER stands at 3 and VENDOR at 2, and a new
    // party takes the value as it stands.
    const int key = customer ? 3 : 2;
    QCOMPARE(ds.fieldByName(p + "_key")->asInteger(), key);
    // The two kinds nobody typed in are present as well, with blank texts and a use of 0 rather
    // than null.
    QCOMPARE(ProxyRows(side.addresses()),
             (QStringList{"0|||0", QStringLiteral("1|3 Quai d'Orsay, Köln 日本||0"), "2|||0"}));
    const QString k = QString::number(key);
    // The bar in the pattern ends the key, so 3 does not also match a key such as 30. What remains
    // are the new party's rows alone.
    const QStringList stored = m_fixture.rows(side.addressTable(), AddressColumns(p)).filter(QRegularExpression("^" + k + "\\|"));
    QCOMPARE(stored, (QStringList{k + "|0|||0", k + QStringLiteral("|1|3 Quai d'Orsay, Köln 日本||0"), k + "|2|||0"}));
    // The whole joined row is compared, so a name cut by one character or a letter lost in
    // conversion fails the test.
    QVERIFY(m_fixture.rows(side.table(), {p + "_key", p + "_business_name", p + "_last_name", p + "_first_name"})
                .contains(QStringList{k, LongBusiness, LongLast, LongFirst}.join('|')));
}

// There is no briefcase row with serverCheck, because that refusal comes from a constraint on the
// server's table. The other two rows use a validation handler in memory.
void PartyModuleTest::addressRewriteIsOneUnit_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("serverCheck");   // the server refuses the value at the apply
    QTest::newRow("server refuses at the apply") << false << true;
    QTest::newRow("server, row refused before the apply") << false << false;
    QTest::newRow("briefcase, row refused") << true << false;
}

// Changes two addresses of customer 1, of which one is refused, and checks that neither reaches
// the store. The error, the copy, the address table in memory and the stored rows are each
// checked, since they could disagree after a half-finished rewrite.
void PartyModuleTest::addressRewriteIsOneUnit()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, serverCheck);
    QStringList statements = Parties;
    if (serverCheck)
        statements << "alter table customer_address add constraint chk_no_nowhere "
                      "check (cstmr_address_city is distinct from 'Nowhere')";
    m_fixture.prepare(briefcase, statements);
    // Taken before the window opens, as the measure for the last check: a failed save must leave
    // exactly these rows, including those of customer 2.
    const QStringList before = m_fixture.rows("CUSTOMER_ADDRESS", AddressColumns("cstmr"));
    const Side side{true};
    FakePartyWindow window(&side.party().DataSource());
    OpenWindow(side, window);
    TPartyAddressModule &addresses = side.addresses();
    // Refused in memory, after the old rows were deleted there.
    if (!serverCheck)
        addresses.ClientDataSet().fieldByName("cstmr_address_city")->onValidate = [](dataset::Field &field) {
            if (field.asString() == QLatin1String("Nowhere"))
                throw core::Exception(QStringLiteral("No such city"));
        };
    dataset::ClientDataSet &ds = side.party().ClientDataSet();
    QVERIFY(ds.locate("cstmr_key", 1));
    SetProxy(addresses, 0, "proxy_address_1", QStringLiteral("10 New Rd"));
    SetProxy(addresses, 1, "proxy_address_city", QStringLiteral("Nowhere"));
    // No party field was touched; editing the address copy alone has put the party into edit
    // state. Without that the post below would have no open edit to save.
    QCOMPARE(ds.state(), dataset::dsEdit);
    const QString error = ErrorOf([&] { ds.post(); });
    QVERIFY2(error.startsWith(QStringLiteral("The addresses were not saved; the addresses entered are kept.")),
             qPrintable(error));
    // The cause must follow the general message. The constraint is created in lower case without
    // quotes and reported in upper case, hence the different spelling here.
    QVERIFY2(error.contains(serverCheck ? QStringLiteral("CHK_NO_NOWHERE") : QStringLiteral("No such city")),
             qPrintable(error));
    // The user's values stay in the copy for another try.
    QCOMPARE(ProxyRows(addresses), (QStringList{"0|10 New Rd|Springfield|0", "1|2 Dock Rd|Nowhere|0", "2|||7"}));
    // The table shows what the store holds.
    QStringList shown;
    // This is the module's own table, not the copy: it must be back at the old values while the
    // copy still holds the new ones.
    dataset::ClientDataSet &table = addresses.ClientDataSet();
    for (table.first(); !table.eof(); table.next())
        shown << table.fieldByName("cstmr_address_1")->asString();
    QCOMPARE(shown, (QStringList{"1 Main St", "2 Dock Rd", ""}));
    QCOMPARE(m_fixture.rows("CUSTOMER_ADDRESS", AddressColumns("cstmr")), before);
}

// Customer 2 is stored with kinds 0 and 5 only, so the copy has to fill in kinds 1 and 2 and still
// keep the extra one.
void PartyModuleTest::copyTakesTheFirstRowOfEachKindAndFollowsTheTab()
{
    // A stored kind beyond the three is carried through the copy.
    m_fixture.prepare(false, Parties + QStringList{
        "insert into customer_address values (2, 5, 'Depot', '', '', '', '', '', 3)"});
    const Side side{true};
    FakePartyWindow window(&side.party().DataSource());
    // Set before the modules open, so that the address copy finds the shipping tab already
    // selected when it positions itself.
    window.tab = 1;
    OpenWindow(side, window);
    dataset::ClientDataSet &ds = side.party().ClientDataSet();
    QVERIFY(ds.locate("cstmr_key", 2));
    TPartyAddressModule &addresses = side.addresses();
    // Checked before ProxyRows, which moves the position. The current row is kind 1, following the
    // tab, although customer 2 has no stored row of that kind.
    QCOMPARE(addresses.Proxy().fieldByName("proxy_id_key")->asInteger(), 1);
    QCOMPARE(ProxyRows(addresses), (QStringList{"0|9 Elm St|Capital|0", "1|||0", "2|||0", "5|Depot||3"}));
    // Posting without changing a field still writes the addresses. The blank rows for kinds 1 and
    // 2, until now only in the copy, are stored, and kind 5 keeps its text and its use of 3.
    ds.edit();
    ds.post();
    QCOMPARE(m_fixture.rows("CUSTOMER_ADDRESS", AddressColumns("cstmr")).filter(QRegularExpression("^2\\|")),
             (QStringList{"2|0|9 Elm St|Capital|0", "2|1|||0", "2|2|||0", "2|5|Depot||3"}));
}

void PartyModuleTest::nameRules_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<QString>("field");   // the name given, the other two blank
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stored");  // business|last|first, empty when nothing is stored
    const QString blank = "Together, Business Name, Last Name and First Name cannot be blank.";
    QTest::newRow("all blank") << true << "cstmr_business_name" << "   " << blank << "";
    // The blanks around the value are removed before storing, so "  Ann " is expected back as
    // "||Ann", with empty business and last names.
    QTest::newRow("only a first name, trimmed") << true << "cstmr_first_name" << "  Ann " << "" << "||Ann";
    QTest::newRow("only a last name") << true << "cstmr_last_name" << "Lee" << "" << "|Lee|";
    // The rule against three blank names holds only while a window is attached. Without one the
    // same input is stored, as three empty names.
    QTest::newRow("all blank without the window") << false << "cstmr_business_name" << " " << "" << "||";
    QTest::newRow("business name over its width")
        << true << "cstmr_business_name" << QString(61, QLatin1Char('b'))
        << "Business Name cannot be longer than 60 characters." << "";
    // The limit counts characters, not bytes: 41 of these are refused for being one over 40, while
    // LongLast, at 40 with letters of several bytes, is accepted elsewhere.
    QTest::newRow("last name over its width") << true << "cstmr_last_name" << QString(41, QChar(0x65E5))
                                              << "Last Name cannot be longer than 40 characters." << "";
    // Unlike the rule for blank names, the width rule applies without a window too.
    QTest::newRow("first name over its width, window or not")
        << false << "cstmr_first_name" << QString(41, QLatin1Char('f'))
        << "First Name cannot be longer than 40 characters." << "";
    QTest::newRow("address over its width")
        << true << "proxy_address_1" << QString(61, QLatin1Char('a'))
        << "Address Line 1 cannot be longer than 60 characters." << "";
}

// Enters one value in a new customer and compares the message and the stored rows. An empty error
// column means the post must succeed.
void PartyModuleTest::nameRules()
{
    QFETCH(bool, windowOpen);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(QString, stored);
    m_fixture.prepare(false, Parties);
    const Side side{true};
    FakePartyWindow window(&side.party().DataSource());
    OpenWindow(side, window);
    // The window is attached first and then taken away, so the rows with and without it differ in
    // nothing else.
    if (!windowOpen)
        side.party().SetWindow(nullptr);
    dataset::ClientDataSet &ds = side.party().ClientDataSet();
    // Insert, typing and post are all inside the call, so a message counts the same whether it is
    // raised when the field is set or only at the post.
    const QString message = ErrorOf([&] {
        ds.insert();
        if (field.startsWith("proxy")) {
            // A valid name keeps the rule for blank names from answering first, so the message
            // seen is the one about the address.
            ds.fieldByName("cstmr_business_name")->setAsString("Ok");
            SetProxy(side.addresses(), 0, field, value);
        } else {
            ds.fieldByName(field)->setAsString(value);
        }
        ds.post();
    });
    QCOMPARE(message, error);
    if (!error.isEmpty()) {
        if (error.startsWith("Together"))
            QCOMPARE(window.focused.value(0), QStringLiteral("cstmr_business_name"));
        // The refused record may still be open and is dropped here before the store is read. The
        // flag is up for the cancel alone, and the state check skips the call when the dataset is
        // already browsing.
        side.party().NavigatorAction = true;
        if (ds.state() != dataset::dsBrowse)
            ds.cancel();
        side.party().NavigatorAction = false;
    }
    const QStringList rows = m_fixture.rows("CUSTOMER", {"cstmr_business_name", "cstmr_last_name", "cstmr_first_name"});
    // Parties stores two customers, so a refused one leaves 2 rows and an accepted one makes 3.
    // The address count after it moves from 0 to 3 in the same way.
    QCOMPARE(rows.size(), stored.isEmpty() ? 2 : 3);
    if (!stored.isEmpty())
        QVERIFY2(rows.contains(stored), qPrintable(rows.join(", ")));
    // Nothing half-written: no address rows of a third customer.
    QCOMPARE(m_fixture.rows("CUSTOMER_ADDRESS", {"cstmr_key"}).filter("3").size(), stored.isEmpty() ? 0 : 3);
}

void PartyModuleTest::keyViolationIsDuplicateNameValue_data()
{
    AddDataStoreRows();
}

// Forces a key collision and checks that the user can simply post again. The message speaks of
// names, but the key is what collides.
void PartyModuleTest::keyViolationIsDuplicateNameValue()
{
    QFETCH(bool, briefcase);
    // The counter is behind the stored keys.
    QStringList statements = Parties;
    // Customer 2 already exists, so the first post draws key 2 and collides. If Parties changes
    // its counter row, this replacement finds nothing and the test loses its collision.
    statements.replaceInStrings("('CUSTOMER', 3)", "('CUSTOMER', 2)");
    m_fixture.prepare(briefcase, statements);
    const Side side{true};
    FakePartyWindow window(&side.party().DataSource());
    OpenWindow(side, window);
    dataset::ClientDataSet &ds = side.party().ClientDataSet();
    ds.insert();
    ds.fieldByName("cstmr_business_name")->setAsString("Acme Gardens");
    QCOMPARE(ErrorOf([&] { ds.post(); }), QStringLiteral("Duplicate name value"));
    // After the collision the focus goes to the grid, not to a name field as with the blank names.
    QCOMPARE(window.focused.last(), QStringLiteral("<grid>"));
    // Names need not be unique: the next key takes the same name.
    ds.post();
    // The failed post left the record open with its values, so a second post is enough. It gets 3
    // because the failed attempt used up 2; a counter set back on failure would collide again.
    QCOMPARE(ds.fieldByName("cstmr_key")->asInteger(), 3);
    // One row is the customer from Parties, the other the new one with the same name.
    QCOMPARE(m_fixture.rows("CUSTOMER", {"cstmr_business_name"}).filter("Acme Gardens").size(), 2);
}

// The shown column lists the prompts in the order they appear. With an order present the modes
// differ: the server asks first and warns after the refusal, while the briefcase warns at once and
// never asks.
void PartyModuleTest::customerDelete_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("withOrder");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("deleted");
    const QString question = "Delete Customer?";
    const QString warning = "Cannot Delete this customer because there is \"foreign key data\" associated with it";
    QTest::newRow("server") << false << false << true << QStringList{question} << true;
    QTest::newRow("briefcase") << true << false << true << QStringList{question} << true;
    QTest::newRow("briefcase, cancelled") << true << false << false << QStringList{question} << false;
    QTest::newRow("server, with an order") << false << true << true << QStringList{question, warning} << false;
    QTest::newRow("briefcase, with an order") << true << true << true << QStringList{warning} << false;
}

// Deletes customer 1 and checks the prompts, the way the call ends, the list and four tables.
// Whatever the outcome, customer 2 must be untouched.
void PartyModuleTest::customerDelete()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, withOrder);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    QFETCH(bool, deleted);
    QStringList statements = Parties;
    if (withOrder)
        statements << "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 100)";
    m_fixture.prepare(briefcase, statements);
    // Kept for both outcomes: a refused delete must leave these rows as they are, a successful one
    // only those starting with "2|".
    const QStringList addresses = m_fixture.rows("CUSTOMER_ADDRESS", AddressColumns("cstmr"));
    const Side side{true};
    FakePartyWindow window(&side.party().DataSource());
    OpenWindow(side, window);
    dataset::ClientDataSet &ds = side.party().ClientDataSet();
    QVERIFY(ds.locate("cstmr_key", 1));
    ScriptedPrompt prompt;
    // A briefcase with an order shows just the warning, so there is no question to script an
    // answer for.
    if (!(briefcase && withOrder))
        prompt.answer(answer);
    const QString error = ErrorOf([&] { ds.deleteRecord(); });
    QCOMPARE(prompt.texts(), shown);
    // A refusal by the server ends the call normally once the warning has been shown. Cancelling
    // the question, or the briefcase finding an order, ends it with an abort instead, so the error
    // is "<abort>" in those two cases.
    QCOMPARE(error, deleted || (withOrder && !briefcase) ? QString() : QStringLiteral("<abort>"));
    // The list shows what the store holds.
    QCOMPARE(ds.locate("cstmr_key", 1), !deleted);
    QCOMPARE(m_fixture.rows("CUSTOMER", {"cstmr_key"}), deleted ? QStringList{"2"} : (QStringList{"1", "2"}));
    QCOMPARE(m_fixture.rows("CUSTOMER_ADDRESS", AddressColumns("cstmr")),
             deleted ? addresses.filter(QRegularExpression("^2\\|")) : addresses);
    // The user field row belongs to customer 1 and has to go with it, as the addresses do; the
    // order row checked next stays in every case, since its presence is what prevents the delete.
    QCOMPARE(m_fixture.rows("CUSTOMER_USER", {"cstmr_key"}), deleted ? QStringList{} : QStringList{"1"});
    QCOMPARE(m_fixture.rows("CUSTOMER_ORDER", {"cstmr_key"}), withOrder ? QStringList{"1"} : QStringList{});
}

void PartyModuleTest::vendorDeleteLeavesThePlantSourcesNames_data()
{
    AddDataStoreRows();
}

// A plant source holds the vendor's name as text, not its key. Deleting the vendor takes its
// addresses and user fields along but must not touch that text.
void PartyModuleTest::vendorDeleteLeavesThePlantSourcesNames()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Parties + QStringList{
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_source_vendor) values (1, 1, 'Seed Co')",
        "insert into vendor_user values (1, 'Terms', 'Net 30')"});
    const Side side{false};
    FakePartyWindow window(&side.party().DataSource());
    OpenWindow(side, window);
    ScriptedPrompt prompt;
    prompt.answer(true);
    // No locate is needed, as Parties has a single vendor. The call is not wrapped in ErrorOf, so
    // an abort or error here fails the test.
    side.party().ClientDataSet().deleteRecord();
    QCOMPARE(prompt.texts(), QStringList{"Delete Vendor?"});
    QCOMPARE(m_fixture.rows("VENDOR", {"vndr_key"}), QStringList{});
    QCOMPARE(m_fixture.rows("VENDOR_ADDRESS", {"vndr_key"}), QStringList{});
    QCOMPARE(m_fixture.rows("VENDOR_USER", {"vndr_key"}), QStringList{});
    QCOMPARE(m_fixture.rows("PLANT_SOURCE", {"plant_src_source_vendor"}), QStringList{"Seed Co"});
}

void PartyModuleTest::vendorList_data()
{
    AddDataStoreRows();
}

// Follows the name list through inserts, a rename and a delete. Each fill leaves the dataset
// closed, whether it was open before or not, so the test reopens it before going on.
void PartyModuleTest::vendorList()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Parties);
    TDataModule_VENDOR &vendors = *DataModule_VENDOR;
    dataset::ClientDataSet &ds = vendors.ClientDataSet();
    vendors.PopulateList();
    QCOMPARE(vendors.StringList_Vendor, QStringList{"Seed Co"});
    QVERIFY(!ds.isActive());

    // A vendor with only a last name is an empty entry; a rename and a
    // delete show at the next fill, in key order whatever the sort.
    vendors.DataSetOpen();
    // Sorting by name must not leak into the list. By name the entries would run "Seed Company",
    // "Bulb & Co", "" or the reverse, and neither is the key order expected below.
    vendors.SelectSortIndex("vndr_business_name", -1);
    // This vendor gets key 2, the counter's value in Parties, and the next one 3. The delete
    // further down relies on that 2.
    ds.insert();
    ds.fieldByName("vndr_last_name")->setAsString("Green");
    ds.post();
    ds.insert();
    ds.fieldByName("vndr_business_name")->setAsString("Bulb & Co");
    ds.post();
    QVERIFY(ds.locate("vndr_key", 1));
    ds.edit();
    ds.fieldByName("vndr_business_name")->setAsString("Seed Company");
    ds.post();
    vendors.PopulateList();
    QCOMPARE(vendors.StringList_Vendor, (QStringList{"Seed Company", "", "Bulb & Co"}));
    QVERIFY(!ds.isActive());

    vendors.DataSetOpen();
    QVERIFY(ds.locate("vndr_key", 2));
    ScriptedPrompt prompt;
    prompt.answer(true);
    // Vendor 2 is the one without a business name, so its empty entry disappears and the other two
    // keep their order.
    ds.deleteRecord();
    vendors.PopulateList();
    QCOMPARE(vendors.StringList_Vendor, (QStringList{"Seed Company", "Bulb & Co"}));
    QVERIFY(!ds.isActive());
}

// The comma and blank are added whenever the business name is empty, even if one of the other
// names is missing. That is why ", Ann" and "Lee, " are expected as they stand, with nothing
// trimmed.
void PartyModuleTest::customerName_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("name");
    QTest::newRow("business name wins") << "Acme" << "Smith" << "Ann" << "Acme";
    QTest::newRow("last and first") << "" << "Smith" << "Ann" << "Smith, Ann";
    QTest::newRow("only a first name") << "" << "" << "Ann" << ", Ann";
    QTest::newRow("only a last name") << "" << "Lee" << "" << "Lee, ";
    QTest::newRow("not a letter outside ASCII lost") << "Gärtnerei 日本's" << "" << "" << "Gärtnerei 日本's";
}

// The name is read from the current record, which after the post is the new customer. The test
// attaches no window and opens only the customer module.
void PartyModuleTest::customerName()
{
    QFETCH(QString, business);
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, name);
    m_fixture.prepare(true, Parties);
    TDataModule_CUSTOMER &customers = *DataModule_CUSTOMER;
    customers.DataSetOpen();
    dataset::ClientDataSet &ds = customers.ClientDataSet();
    ds.insert();
    ds.fieldByName("cstmr_business_name")->setAsString(business);
    ds.fieldByName("cstmr_last_name")->setAsString(last);
    ds.fieldByName("cstmr_first_name")->setAsString(first);
    ds.post();
    QCOMPARE(customers.GetCustomerName(), name);
}

// Checks what the two ways of copying take, that copying leaves the dataset as it was, and that
// emptying removes the structure too.
void PartyModuleTest::reportingCopies()
{
    m_fixture.prepare(false, Parties);
    TDataModule_CUSTOMER &customers = *DataModule_CUSTOMER;
    TDataModule_CUSTOMERADDRESS &addresses = *DataModule_CUSTOMERADDRESS;
    // Closed: opened for the copy and closed again.
    customers.PopulateReportingProxy(TDataModule_CUSTOMER::WriteRptRecordSingle);
    QVERIFY(!customers.ClientDataSet().isActive());
    QCOMPARE(customers.kbmMemTable_CustomerRpt.recordCount(), 1);
    QCOMPARE(customers.kbmMemTable_CustomerRpt.fieldByName("cstmr_key")->asInteger(), 1);

    customers.DataSetOpen();
    addresses.DataSetOpen();
    QVERIFY(customers.ClientDataSet().locate("cstmr_key", 1));
    // The copy starts at the current record and runs to the end: 2 rows from customer 1, and
    // further down 1 row from customer 2. The locate before each call therefore decides the
    // result.
    customers.PopulateReportingProxy(TDataModule_CUSTOMER::WriteRptRecords);
    QCOMPARE(customers.kbmMemTable_CustomerRpt.recordCount(), 2);
    QCOMPARE(customers.kbmMemTable_CustomerRpt.fieldByName("cstmr_business_name")->asString(),
             QStringLiteral("Acme Gardens"));
    // Copying runs through the customers but must put the user back on the record where it began.
    QCOMPARE(customers.ClientDataSet().fieldByName("cstmr_key")->asInteger(), 1);
    // The address dataset follows the current customer, so the 3 rows are those of customer 1; the
    // one address of customer 2 is not among them.
    addresses.PopulateReportingProxy();
    QCOMPARE(addresses.kbmMemTable_CustomerAddressRpt.recordCount(), 3);
    QVERIFY(customers.ClientDataSet().locate("cstmr_key", 2));
    customers.PopulateReportingProxy(TDataModule_CUSTOMER::WriteRptRecords);
    // One row also shows that a new copy replaces the previous one; appending to the 2 rows from
    // before would give 3.
    QCOMPARE(customers.kbmMemTable_CustomerRpt.recordCount(), 1);
    customers.EmptyReportingProxy();
    addresses.EmptyReportingProxy();
    // Emptying drops the field definitions along with the rows, so a field can no longer be looked
    // up by name until the next copy defines it again.
    QVERIFY(customers.kbmMemTable_CustomerRpt.fieldDefs().isEmpty());
    QVERIFY(addresses.kbmMemTable_CustomerAddressRpt.fieldDefs().isEmpty());
}

// The test object lives only for this call. The result of qExec is passed on unchanged, because
// main adds it to that of the other test class.
int runPartyModuleTests(int argc, char **argv)
{
    PartyModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_partymodule.moc"
