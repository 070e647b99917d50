// Desks on one server edit the same few records at once, each through the
// program's own modules in a process of its own (this test program started
// again as a "soak desk"): three desks in the plant window (notes, a user
// field, common names added and deleted), three in the customer window
// (address lines of the three kinds) and three in the order window (a
// line's count or price changed, a line added or removed, with a note on
// the order), seeded random changes, each refilled and retried once after
// a refusal. Every change a desk saw saved is reported with the value it
// replaced; afterwards, for every value, the saves reported form one chain
// from the value first stored to the value the server holds: nothing
// reported saved is missing, and no save wrote over another desk's without
// having read it (two saves from the same value would mean a lost one).
// And no order is half-saved: its lines, its plant requests and its total
// agree.
#include "data/datamodule_database.h"
#include "data/iprompt.h"
#include "data/pendingchanges.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "global/applicationglobal.h"
#include "orders/datamodule_customerorder.h"
#include "orders/datamodule_customerorderdetail.h"
#include "orders/iorderlines.h"
#include "orders/ordertotals.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "platform/core/currency.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "orderlines/orderwindowmodules.h"
#include "programdesk.h"
#include "settings/datamodule_customeruser.h"
#include "settings/datamodule_customerorderuser.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantuser.h"
#include "support/errorof.h"
#include "support/firebirdserver.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <iostream>
#include <memory>
#include <optional>
#include <random>

namespace {

const char *const DeskArgument = "--soak-desk";
const QStringList Windows = {QStringLiteral("plants"), QStringLiteral("customers"), QStringLiteral("orders")};
constexpr int DesksPerWindow = 3;
constexpr int StepsPerDesk = 80;
// Each desk stops by itself after this long, done or not.
constexpr qint64 DeskTimeMs = 15000;
// All the desks together, started and finished, or the soak fails.
constexpr int DesksWaitMs = 60000;

constexpr int Plants = 3;
constexpr int Customers = 3;
const QString Note = QStringLiteral("<p>Sun.</p>");
const QStringList FirstNames = {QStringLiteral("Rock Maple"), QStringLiteral("Sugar Maple")};
const QString Field = QStringLiteral("Colour");
const QStringList AddressColumns = {QStringLiteral("line1"), QStringLiteral("city")};

// The price items: two sizes of each plant.
struct Item {
    QString number;
    int plant;
    QString size;
    QString price;
};

const QList<Item> &Items()
{
    static const QList<Item> items = [] {
        QList<Item> out;
        for (int plant = 1; plant <= Plants; ++plant) {
            out.append({QStringLiteral("ACER000%1").arg(plant) + QLatin1Char('1'), plant, QStringLiteral("S"), QStringLiteral("2.5")});
            out.append({QStringLiteral("ACER000%1").arg(plant) + QLatin1Char('2'), plant, QStringLiteral("M"), QStringLiteral("3.75")});
        }
        return out;
    }();
    return items;
}

const Item &ItemOf(const QString &number)
{
    for (const Item &item : Items())
        if (item.number == number)
            return item;
    throw core::Exception(QStringLiteral("no item %1").arg(number));
}

// The orders the order desks share: order key, customer, items with counts.
struct SharedOrder {
    int key;
    int customer;
    QList<QPair<QString, int>> lines;
};

const QList<SharedOrder> &SharedOrders()
{
    static const QList<SharedOrder> orders = {
        {5, 1, {{QStringLiteral("ACER00011"), 10}}},
        {6, 1, {{QStringLiteral("ACER00021"), 4}, {QStringLiteral("ACER00032"), 2}}},
        {7, 2, {{QStringLiteral("ACER00012"), 6}}},
    };
    return orders;
}

QString PlantName(int plant)
{
    return QStringLiteral("Acer %1").arg(plant);
}

// An amount as the server gives it; none for a blank one.
std::optional<core::Currency> MoneyOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<core::Currency>())
        return value.value<core::Currency>();
    core::Currency amount;
    if (value.isNull() || !core::Currency::fromString(value.toString().trimmed(), &amount))
        return std::nullopt;
    return amount;
}

QString PriceText(const QVariant &value)
{
    const std::optional<core::Currency> price = MoneyOf(value);
    return price ? price->toString() : QStringLiteral("<%1>").arg(value.toString());
}

// One order line in the words the desks report.
QString LineText(const QString &item, int count, const QString &price)
{
    return QStringLiteral("%1 x%2 @%3").arg(item).arg(count).arg(price);
}

// An order in the words the desks report: its note and its lines.
QString OrderText(const QString &note, QStringList lines)
{
    lines.sort();
    return note + QStringLiteral(" | ") + lines.join(QStringLiteral(", "));
}

QStringList Rows()
{
    QStringList rows = {
        "insert into price_category values (1, 'Trees')",
        "insert into price_category_level values (1, 1, 'A')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PricePlantSize', 1, 'S')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('PricePlantSize', 2, 'M')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('UserPlant', 1, 'Colour')",
        QStringLiteral("insert into auto_increment values ('PLANT', %1)").arg(Plants + 1),
        QStringLiteral("insert into auto_increment values ('CUSTOMER', %1)").arg(Customers + 1),
        "insert into auto_increment values ('CUSTOMER_ORDER', 8)",
    };
    for (int plant = 1; plant <= Plants; ++plant) {
        rows << QStringLiteral("insert into plant (plant_key, plant_latin_name, plant_price_category, plant_blob) "
                               "values (%1, '%2', 'Trees', '%3')")
                    .arg(plant)
                    .arg(PlantName(plant), Note);
        for (const QString &name : FirstNames)
            rows << QStringLiteral("insert into plant_alias values (%1, '%2')").arg(plant).arg(name);
    }
    for (const Item &item : Items()) {
        rows << QStringLiteral("insert into plant_price values (%1, '%2', '', '%3', '', '')")
                    .arg(item.plant)
                    .arg(item.number, item.size);
        rows << QStringLiteral("insert into plant_price_level values (%1, '%2', 'A', %3)")
                    .arg(item.plant)
                    .arg(item.number, item.price);
    }
    for (int customer = 1; customer <= Customers; ++customer) {
        rows << QStringLiteral("insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name) "
                               "values (%1, 'Garden %1', 'Hale')")
                    .arg(customer);
        rows << QStringLiteral("insert into customer_address (cstmr_key, cstmr_address_id_key, cstmr_address_1, "
                               "cstmr_address_city, cstmr_address_use) values (%1, 0, 'PO Box %1', 'Salem', 0)")
                    .arg(customer);
    }
    for (const SharedOrder &order : SharedOrders()) {
        core::Currency subtotal;
        QStringList lines;
        for (const auto &[number, count] : order.lines) {
            const Item &item = ItemOf(number);
            core::Currency price;
            core::Currency::fromString(item.price, &price);
            subtotal += core::Currency::lineAmount(count, price);
            lines << QStringLiteral("insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, "
                                    "cstmr_ord_det_item, cstmr_ord_det_item_category, cstmr_ord_det_price, "
                                    "cstmr_ord_det_hidden_price, cstmr_ord_det_count, cstmr_ord_det_plant_name, "
                                    "cstmr_ord_det_plant_size) values (%1, %2, %3, '%4', 'Plant', %5, %5, %6, '%7', "
                                    "'%8')")
                         .arg(order.customer)
                         .arg(order.key)
                         .arg(lines.size() / 2)
                         .arg(number, item.price)
                         .arg(count)
                         .arg(PlantName(item.plant), item.size);
            lines << QStringLiteral("insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, "
                                    "plant_req_size, plant_req_count) values (%1, %2, '%3', '%4', %5)")
                         .arg(item.plant)
                         .arg(order.key)
                         .arg(number, item.size)
                         .arg(count);
        }
        rows << QStringLiteral("insert into customer_order (cstmr_key, cstmr_ord_key, cstmr_ord_total_amt, "
                               "cstmr_ord_terms) values (%1, %2, %3, 'Net 30')")
                    .arg(order.customer)
                    .arg(order.key)
                    .arg(subtotal.toString())
             << lines;
    }
    return rows;
}

// ---- the desk

// The user agrees to every question the window asks (post the order, lose
// the change); the messages the window shows are counted.
class AgreeingPrompt : public IPrompt {
public:
    AgreeingPrompt() : m_previous(Prompt::Install(this)) {}
    ~AgreeingPrompt() override { Prompt::Install(m_previous); }
    AgreeingPrompt(const AgreeingPrompt &) = delete;
    AgreeingPrompt &operator=(const AgreeingPrompt &) = delete;

    bool ConfirmOkCancel(const QString &) override { return true; }
    bool AskYesNo(const QString &) override { return true; }
    void Information(const QString &) override {}
    void Warning(const QString &) override { ++messages; }
    void Error(const QString &) override { ++messages; }

    int messages = 0;

private:
    IPrompt *m_previous;
};

struct Edit {
    QString cell, old, now;
};

// One window of a desk: the changes a user makes in it and how they post,
// retry and give up.
class SoakWindow {
public:
    SoakWindow(servertests::ProgramDesk &desk, std::mt19937 &rng) : m_desk(desk), m_rng(rng) {}
    virtual ~SoakWindow() = default;
    SoakWindow(const SoakWindow &) = delete;
    SoakWindow &operator=(const SoakWindow &) = delete;

    // Goes to the record of the next change and picks the change.
    virtual void choose() = 0;
    // Makes the change as the user does in the window (again for the retry
    // after a refusal); the old value is what this desk read: the row
    // shown, or the stored rows the copy was filled from.
    virtual Edit make(const QString &token) = 0;
    // True when the post went through as a user sees it: no reconcile
    // window, no message.
    bool post();
    // The user gives up on the change: the window shows the stored rows again.
    virtual void abandon() = 0;

protected:
    virtual dataset::ClientDataSet &master() = 0;
    int pick(int count) { return int(m_rng() % quint32(count)); }

    servertests::ProgramDesk &m_desk;
    std::mt19937 &m_rng;
    AgreeingPrompt m_prompt;
};

bool SoakWindow::post()
{
    const qsizetype shown = m_desk.dialog.messages.size();
    const int warned = m_prompt.messages;
    if (master().state() == dataset::dsBrowse)
        master().edit();
    const QString error = testsupport::ErrorOf([this] { master().post(); });
    // Whatever the server answered, the window goes on showing its records.
    if (!master().isActive())
        throw core::Exception(QStringLiteral("the window's records were closed by the post: ") + error);
    const QStringList dialog = m_desk.dialog.messages.mid(shown);
    // The only refusal between desks that only edit is the other desk's
    // change, told in the program's words whenever the server noticed it.
    const QStringList told = QStringList(dialog) << error;
    for (const QString &message : told)
        if (!message.isEmpty() && !message.contains(QLatin1String("Record not found or changed by another user")))
            throw core::Exception(QStringLiteral("a post was refused with \"%1\"").arg(message));
    return error.isEmpty() && dialog.isEmpty() && m_prompt.messages == warned;
}

// ---- the plant window: notes, a user field, common names

class PlantSoak : public SoakWindow {
public:
    PlantSoak(servertests::ProgramDesk &desk, std::mt19937 &rng);
    ~PlantSoak() override { DataModule_PLANT->SetWindow(nullptr); }
    void choose() override;
    Edit make(const QString &token) override;
    void abandon() override;

private:
    dataset::ClientDataSet &master() override { return DataModule_PLANT->ClientDataSet_Plant; }
    QStringList storedNames();
    QString storedField();

    servertests::PlantWindow m_window;
    int m_plant = 0;
    int m_kind = 0;
    QString m_gone;
};

PlantSoak::PlantSoak(servertests::ProgramDesk &desk, std::mt19937 &rng) : SoakWindow(desk, rng)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    DataModule_PLANT->DataSetOpen();
    DataModule_PLANTALIAS->DataSetOpen();
    DataModule_PLANTPROPERTIES->DataSetOpen();
    DataModule_PLANTUSER->DataSetOpen();
    DataModule_PLANT->SetWindow(&m_window);
}

QStringList PlantSoak::storedNames()
{
    QStringList names;
    dataset::ClientDataSet &rows = DataModule_PLANTALIAS->ClientDataSet_PlantAlias;
    for (rows.first(); !rows.eof(); rows.next())
        names << rows.fieldByName(QStringLiteral("plant_alias_key"))->asString();
    return names;
}

QString PlantSoak::storedField()
{
    dataset::ClientDataSet &rows = DataModule_PLANTUSER->ClientDataSet();
    return rows.locate(QStringLiteral("plant_user_id_key"), Field)
        ? rows.fieldByName(QStringLiteral("plant_user_value_key"))->asString()
        : QString();
}

// Kind 0 the note, 1 the user field, 2 a common name added, 3 one deleted.
void PlantSoak::choose()
{
    m_plant = 1 + pick(Plants);
    if (!DataModule_PLANT->SetCurrentPlantRecordByPlantKey(m_plant))
        throw core::Exception(QStringLiteral("plant %1 is gone").arg(m_plant));
    m_kind = pick(4);
    const QStringList names = storedNames();
    m_gone = names.isEmpty() ? QString() : names.at(pick(int(names.size())));
    if (m_kind == 3 && m_gone.isEmpty())
        m_kind = 2;
}

Edit PlantSoak::make(const QString &token)
{
    const QString prefix = QString::number(m_plant);
    if (m_kind == 0) {
        if (master().state() != dataset::dsEdit)
            master().edit();
        dataset::Field *note = master().fieldByName(QStringLiteral("plant_blob"));
        const Edit edit{QStringLiteral("note:") + prefix, note->asString(), token};
        note->setAsString(token);
        return edit;
    }
    if (m_kind == 1) {
        const Edit edit{QStringLiteral("field:") + prefix, storedField(), token};
        dataset::ClientDataSet &copy = DataModule_PLANTUSER->Proxy();
        if (!copy.locate(QStringLiteral("fieldid"), Field))
            throw core::Exception(QStringLiteral("no user field row"));
        copy.edit();
        copy.fieldByName(QStringLiteral("fieldvalue"))->setAsString(token);
        copy.post();
        return edit;
    }
    dataset::ClientDataSet &copy = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    const QStringList stored = storedNames();
    const auto presence = [&stored](const QString &name) {
        return stored.contains(name) ? QStringLiteral("present") : QStringLiteral("absent");
    };
    if (m_kind == 3) {
        if (copy.locate(QStringLiteral("fieldvalue"), m_gone))
            copy.deleteRecord();
        return {QStringLiteral("name:%1:%2").arg(prefix, m_gone), presence(m_gone), QStringLiteral("absent")};
    }
    if (!copy.locate(QStringLiteral("fieldvalue"), token)) {
        copy.append();
        copy.fieldByName(QStringLiteral("fieldvalue"))->setAsString(token);
        copy.post();
    }
    return {QStringLiteral("name:%1:%2").arg(prefix, token), presence(token), QStringLiteral("present")};
}

void PlantSoak::abandon()
{
    if (master().state() != dataset::dsBrowse)
        master().cancel();
    DataModule_PLANTALIAS->PopulateProxy();
    DataModule_PLANTUSER->PopulateProxy();
}

// ---- the customer window: address lines

class CustomerSoak : public SoakWindow {
public:
    CustomerSoak(servertests::ProgramDesk &desk, std::mt19937 &rng);
    ~CustomerSoak() override { DataModule_CUSTOMER->SetWindow(nullptr); }
    void choose() override;
    Edit make(const QString &token) override;
    void abandon() override;

private:
    dataset::ClientDataSet &master() override { return DataModule_CUSTOMER->ClientDataSet(); }

    servertests::PartyWindow m_window;
    int m_customer = 0;
    int m_kind = 0;     // mailing, shipping, other
    int m_column = 0;   // of AddressColumns
};

CustomerSoak::CustomerSoak(servertests::ProgramDesk &desk, std::mt19937 &rng) : SoakWindow(desk, rng)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomer;
    DataModule_CUSTOMER->DataSetOpen();
    DataModule_CUSTOMERUSER->DataSetOpen();
    DataModule_CUSTOMERADDRESS->DataSetOpen();
    DataModule_CUSTOMER->SetWindow(&m_window);
}

void CustomerSoak::choose()
{
    m_customer = 1 + pick(Customers);
    if (!master().locate(QStringLiteral("cstmr_key"), m_customer))
        throw core::Exception(QStringLiteral("customer %1 is gone").arg(m_customer));
    m_kind = pick(TPartyAddressModule::AddressKinds);
    m_column = pick(int(AddressColumns.size()));
}

Edit CustomerSoak::make(const QString &token)
{
    TDataModule_CUSTOMERADDRESS &addresses = *DataModule_CUSTOMERADDRESS;
    const QString column = m_column == 0 ? QStringLiteral("cstmr_address_1") : QStringLiteral("cstmr_address_city");
    const QString field = m_column == 0 ? QStringLiteral("proxy_address_1") : QStringLiteral("proxy_address_city");
    // The stored rows of the customer; a kind without a row reads blank.
    QString old;
    dataset::ClientDataSet &stored = addresses.ClientDataSet();
    for (stored.first(); !stored.eof(); stored.next())
        if (stored.fieldByName(addresses.KindField())->asInteger() == m_kind) {
            old = stored.fieldByName(column)->asString();
            break;
        }
    dataset::ClientDataSet &copy = addresses.Proxy();
    if (!copy.locate(TPartyAddressModule::ProxyKindField(), m_kind))
        throw core::Exception(QStringLiteral("no address row of kind %1").arg(m_kind));
    copy.edit();
    copy.fieldByName(field)->setAsString(token);
    copy.post();
    return {QStringLiteral("address:%1:%2:%3").arg(m_customer).arg(m_kind).arg(AddressColumns.at(m_column)), old,
            token};
}

void CustomerSoak::abandon()
{
    if (master().state() != dataset::dsBrowse)
        master().cancel();
    DataModule_CUSTOMERADDRESS->PopulateProxy();
}

// ---- the order window: lines changed, added and removed

class OrderSoak : public SoakWindow {
public:
    OrderSoak(servertests::ProgramDesk &desk, std::mt19937 &rng);
    ~OrderSoak() override;
    void choose() override;
    Edit make(const QString &token) override;
    void abandon() override;

private:
    enum Kind { Count, Price, Add, Remove };
    dataset::ClientDataSet &master() override { return DataModule_CUSTOMERORDER->ClientDataSet(); }
    TDataModule_CUSTOMERORDERDETAIL &lines() { return *DataModule_CUSTOMERORDERDETAIL; }
    dataset::ClientDataSet &copy() { return lines().ClientDataSet_CustomerOrderDetailProxy; }
    QStringList shownItems();
    QString storedOrder();
    QString shownOrder(const QString &note);

    tablemodules::FakeWindow m_window;
    const SharedOrder *m_order = nullptr;
    Kind m_kind = Count;
    QString m_item;
    int m_count = 0;
    QString m_price;
};

OrderSoak::OrderSoak(servertests::ProgramDesk &desk, std::mt19937 &rng) : SoakWindow(desk, rng)
{
    // As the order window opens them: what choosing and pricing an item
    // reads, the customer's orders and their user fields, then the lines.
    orderlinestests::OpenOrderWindowModules();
    DataModule_CUSTOMERORDERUSER->DataSetOpen();
    DataModule_CUSTOMERORDER->SetWindow(&m_window);
    if (!lines().DataSetOpen(TDataModule_CUSTOMERORDERDETAIL::OrderWindowMode))
        throw core::Exception(QStringLiteral("the order lines do not open"));
    lines().PopulateLookupItemList();
    lines().PopulateProxy();
}

OrderSoak::~OrderSoak()
{
    DataModule_CUSTOMERORDER->SetWindow(nullptr);
}

QStringList OrderSoak::shownItems()
{
    QStringList items;
    for (const OrderLine &line : OrderLines()->LinesInSaveOrder())
        items << line.item;
    return items;
}

// The order as this desk read it: the note of the row shown before the
// user's change, the lines the copy was filled from.
QString OrderSoak::storedOrder()
{
    const dataset::Field *note = master().fieldByName(TDataModule_CUSTOMERORDER::NotesField());
    QStringList stored;
    dataset::ClientDataSet &rows = lines().ClientDataSet_CustomerOrderDetail;
    for (rows.first(); !rows.eof(); rows.next())
        stored << LineText(rows.fieldByName(QStringLiteral("cstmr_ord_det_item"))->asString(),
                           rows.fieldByName(QStringLiteral("cstmr_ord_det_count"))->asInteger(),
                           rows.fieldByName(QStringLiteral("cstmr_ord_det_price"))->asCurrency().toString());
    return OrderText(master().state() == dataset::dsBrowse ? note->asString() : note->oldValue().toString(), stored);
}

QString OrderSoak::shownOrder(const QString &note)
{
    QStringList shown;
    for (const OrderLine &line : OrderLines()->LinesInSaveOrder())
        shown << LineText(line.item, line.count, line.price.toString());
    return OrderText(note, shown);
}

void OrderSoak::choose()
{
    m_order = &SharedOrders().at(pick(int(SharedOrders().size())));
    if (!DataModule_CUSTOMER->ClientDataSet().locate(QStringLiteral("cstmr_key"), m_order->customer)
        || !master().locate(TDataModule_CUSTOMERORDER::KeyField(), m_order->key))
        throw core::Exception(QStringLiteral("order %1 is gone").arg(m_order->key));
    const QStringList shown = shownItems();
    QStringList others;
    for (const Item &item : Items())
        if (!shown.contains(item.number))
            others << item.number;
    m_kind = Kind(pick(4));
    if (m_kind == Add && others.isEmpty())
        m_kind = Count;
    // Two desks may each remove one of the last two lines: an order can be
    // left without lines, which only Add changes.
    if ((m_kind == Remove && shown.size() < 2) || shown.isEmpty())
        m_kind = Add;
    m_item = m_kind == Add ? others.at(pick(int(others.size()))) : shown.at(pick(int(shown.size())));
    m_count = 1 + pick(40);
    static const QStringList prices = {QStringLiteral("1.99"), QStringLiteral("2.5"), QStringLiteral("4.2"),
                                       QStringLiteral("12")};
    m_price = prices.at(pick(int(prices.size())));
}

// The user writes the token into the order's note and changes the lines.
// A line another desk removed meanwhile is not there to change again.
Edit OrderSoak::make(const QString &token)
{
    const QString cell = QStringLiteral("order:%1").arg(m_order->key);
    const QString old = storedOrder();
    if (master().state() == dataset::dsBrowse)
        master().edit();
    master().fieldByName(TDataModule_CUSTOMERORDER::NotesField())->setAsString(token);
    dataset::ClientDataSet &rows = copy();
    const bool shown = rows.locate(TDataModule_CUSTOMERORDERDETAIL::ItemField(), m_item);
    if (m_kind == Add && !shown) {
        lines().AddLine();
        rows.fieldByName(TDataModule_CUSTOMERORDERDETAIL::ItemField())->setAsString(m_item);
        lines().SetMatrixItemValue(m_item);
        lines().SetItemChange();
        rows.fieldByName(TDataModule_CUSTOMERORDERDETAIL::CountField())->setAsInteger(m_count);
        rows.post();
    } else if (m_kind == Remove && shown) {
        lines().DeleteLine();
    } else if ((m_kind == Count || m_kind == Price) && shown) {
        rows.edit();
        if (m_kind == Count)
            rows.fieldByName(TDataModule_CUSTOMERORDERDETAIL::CountField())->setAsInteger(m_count);
        else
            rows.fieldByName(TDataModule_CUSTOMERORDERDETAIL::PriceField())->setAsString(m_price);
        rows.post();
    }
    return {cell, old, shownOrder(token)};
}

void OrderSoak::abandon()
{
    if (master().state() != dataset::dsBrowse)
        master().cancel();
    lines().PopulateProxy();
}

std::unique_ptr<SoakWindow> OpenWindow(const QString &name, servertests::ProgramDesk &desk, std::mt19937 &rng)
{
    if (name == Windows.at(0))
        return std::make_unique<PlantSoak>(desk, rng);
    if (name == Windows.at(1))
        return std::make_unique<CustomerSoak>(desk, rng);
    if (name == Windows.at(2))
        return std::make_unique<OrderSoak>(desk, rng);
    throw core::Exception(QStringLiteral("no window %1").arg(name));
}

int RunSoakDesk(const QStringList &arguments)
{
    // The reason goes out before the modules are taken down: a desk that
    // stops half-way leaves its records in edit.
    const auto fail = [](const core::Exception &e) {
        std::cout.flush();
        std::cerr << "soak desk: " << e.message().toStdString() << std::endl;
        return 2;
    };
    try {
        servertests::ProgramDesk desk(arguments.at(0), arguments.at(1), arguments.at(2));
        try {
            const QString number = arguments.at(3);
            std::mt19937 rng(arguments.at(4).toUInt());
            const std::unique_ptr<SoakWindow> window = OpenWindow(arguments.at(5), desk, rng);
            QElapsedTimer clock;
            clock.start();
            int step = 0;
            for (; step < StepsPerDesk && clock.elapsed() < DeskTimeMs; ++step) {
                window->choose();
                const QString token = QStringLiteral("d%1-%2").arg(number).arg(step);
                bool saved = false;
                Edit edit;
                for (int attempt = 0; attempt < 2 && !saved; ++attempt) {
                    edit = window->make(token);
                    saved = window->post();
                    // A name another desk deleted meanwhile leaves nothing to change.
                    if (saved && edit.old != edit.now)
                        std::cout << "done\t" << qPrintable(edit.cell) << '\t' << qPrintable(edit.old) << '\t'
                                  << qPrintable(edit.now) << '\n';
                    if (saved && attempt > 0)
                        std::cout << "retried\t" << qPrintable(edit.cell) << '\n';
                }
                if (!saved) {
                    std::cout << "refused\t" << qPrintable(edit.cell) << '\n';
                    window->abandon();
                }
                // The server answered all along: saved or given up, nothing
                // counts as a change not saved.
                const int pending = PendingChanges::Count(TableRegistry::Modules());
                if (pending > 0 || desk.database().ConnectionLost())
                    throw core::Exception(QStringLiteral("%1 change(s) not saved after %2, the connection %3")
                                              .arg(pending)
                                              .arg(edit.cell, desk.database().ConnectionLost() ? QStringLiteral("lost")
                                                                                               : QStringLiteral("fine")));
            }
            std::cout << "steps\t" << step << '\t' << clock.elapsed() << '\n';
            std::cout.flush();
            return 0;
        } catch (const core::Exception &e) {
            return fail(e);
        }
    } catch (const core::Exception &e) {
        return fail(e);
    }
}

} // namespace

class DesksSoakTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void desksOnTheSameRecords();

private:
    QString storedValue(const QString &cell);
    QString initialValue(const QString &cell) const;
    QString halfSaved(int order);
    QList<QVariantList> fetch(const QString &select, const QVariantList &parameters = {});

    testsupport::FirebirdServer m_server;
    std::unique_ptr<dataset::FirebirdConnection> m_check;
    // What the server held before the desks began, of every value they
    // change but the common names (present or absent by name).
    QHash<QString, QString> m_initial;
};

void DesksSoakTest::initTestCase()
{
    QString reason;
    if (!m_server.start(&reason))
        QSKIP(qPrintable(reason));
    QVERIFY2(m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason), qPrintable(reason));
    m_check = std::make_unique<dataset::FirebirdConnection>();
    m_check->Open(m_server.databaseLocation(), m_server.user(), m_server.password());
    for (const QString &sql : Rows())
        dataset::FirebirdQuery(*m_check).Execute(sql);
    QStringList cells;
    for (int plant = 1; plant <= Plants; ++plant)
        cells << QStringLiteral("note:%1").arg(plant) << QStringLiteral("field:%1").arg(plant);
    for (int customer = 1; customer <= Customers; ++customer)
        for (int kind = 0; kind < TPartyAddressModule::AddressKinds; ++kind)
            for (const QString &column : AddressColumns)
                cells << QStringLiteral("address:%1:%2:%3").arg(customer).arg(kind).arg(column);
    for (const SharedOrder &order : SharedOrders())
        cells << QStringLiteral("order:%1").arg(order.key);
    for (const QString &cell : cells)
        m_initial.insert(cell, storedValue(cell));
}

void DesksSoakTest::cleanupTestCase()
{
    m_check.reset();
    m_server.stop();
}

QList<QVariantList> DesksSoakTest::fetch(const QString &select, const QVariantList &parameters)
{
    QList<QVariantList> rows;
    for (const dataset::PacketRow &row : dataset::FirebirdQuery(*m_check).Fetch(select, parameters).rows)
        rows << row.values;
    return rows;
}

// What the server holds for a cell, in the words the desks report.
QString DesksSoakTest::storedValue(const QString &cell)
{
    const QStringList parts = cell.split(QLatin1Char(':'));
    const int key = parts.at(1).toInt();
    const auto first = [](const QList<QVariantList> &rows, const QString &none) {
        return rows.isEmpty() ? none : rows.first().value(0).toString();
    };
    if (parts.first() == QLatin1String("note"))
        return first(fetch(QStringLiteral("select plant_blob from plant where plant_key = ?"), {key}),
                     QStringLiteral("<no plant>"));
    if (parts.first() == QLatin1String("field"))
        return first(fetch(QStringLiteral("select plant_user_value_key from plant_user where plant_key = ? and "
                                          "plant_user_id_key = ?"),
                           {key, Field}),
                     QString());
    if (parts.first() == QLatin1String("address")) {
        const QString column =
            parts.at(3) == AddressColumns.first() ? QStringLiteral("cstmr_address_1") : QStringLiteral("cstmr_address_city");
        return first(fetch(QStringLiteral("select %1 from customer_address where cstmr_key = ? and "
                                          "cstmr_address_id_key = ?")
                               .arg(column),
                           {key, parts.at(2).toInt()}),
                     QString());
    }
    if (parts.first() == QLatin1String("order")) {
        QStringList lines;
        for (const QVariantList &row : fetch(QStringLiteral("select cstmr_ord_det_item, cstmr_ord_det_count, "
                                                            "cstmr_ord_det_price from customer_order_detail "
                                                            "where cstmr_ord_key = ?"),
                                             {key}))
            lines << LineText(row.value(0).toString(), row.value(1).toInt(), PriceText(row.value(2)));
        return OrderText(first(fetch(QStringLiteral("select cstmr_ord_blob from customer_order where cstmr_ord_key = ?"),
                                     {key}),
                               QStringLiteral("<no order>")),
                         lines);
    }
    return fetch(QStringLiteral("select count(*) from plant_alias where plant_key = ? and plant_alias_key = ?"),
                 {key, parts.at(2)})
                       .first()
                       .value(0)
                       .toInt()
                   > 0
               ? QStringLiteral("present")
               : QStringLiteral("absent");
}

QString DesksSoakTest::initialValue(const QString &cell) const
{
    if (m_initial.contains(cell))
        return m_initial.value(cell);
    // A common name: the first ones are stored, the desks' own are not.
    return FirstNames.contains(cell.section(QLatin1Char(':'), 2)) ? QStringLiteral("present")
                                                                   : QStringLiteral("absent");
}

// Why the order is half-saved on the server (its lines, its plant requests
// and its total disagree); empty when it is whole.
QString DesksSoakTest::halfSaved(int order)
{
    const QList<QVariantList> header =
        fetch(QStringLiteral("select cstmr_ord_total_amt, cstmr_ord_discnt_prcnt, cstmr_ord_discnt_amt, "
                             "cstmr_ord_shipping_amt, cstmr_ord_sale_tax_prcnt, cstmr_ord_sale_tax_amt "
                             "from customer_order where cstmr_ord_key = ?"),
              {order});
    if (header.size() != 1)
        return QStringLiteral("%1 order rows").arg(header.size());
    const auto money = [&](int column) { return MoneyOf(header.first().value(column)); };
    QStringList plantLines;
    core::Currency subtotal;
    for (const QVariantList &row : fetch(QStringLiteral("select cstmr_ord_det_item, cstmr_ord_det_count, "
                                                        "cstmr_ord_det_price, cstmr_ord_det_item_category, "
                                                        "cstmr_ord_det_plant_name from customer_order_detail "
                                                        "where cstmr_ord_key = ?"),
                                         {order})) {
        subtotal += core::Currency::lineAmount(row.value(1).toInt(), MoneyOf(row.value(2)).value_or(core::Currency()));
        if (row.value(3).toString() != QLatin1String("Plant"))
            continue;
        const QList<QVariantList> plant =
            fetch(QStringLiteral("select plant_key from plant where plant_latin_name = ?"), {row.value(4)});
        plantLines << QStringLiteral("%1|%2|%3")
                          .arg(plant.isEmpty() ? 0 : plant.first().value(0).toInt())
                          .arg(row.value(0).toString())
                          .arg(row.value(1).toInt());
    }
    QStringList requests;
    for (const QVariantList &row : fetch(QStringLiteral("select plant_key, cstmr_ord_det_item, plant_req_count "
                                                        "from plant_request where cstmr_ord_key = ?"),
                                         {order}))
        requests << QStringLiteral("%1|%2|%3").arg(row.value(0).toInt()).arg(row.value(1).toString()).arg(row.value(2).toInt());
    plantLines.sort();
    requests.sort();
    if (plantLines != requests)
        return QStringLiteral("plant lines %1, requests %2").arg(plantLines.join(QLatin1Char(' ')),
                                                                 requests.join(QLatin1Char(' ')));
    const OrderTotal total = ComputeOrderTotal(subtotal, {money(1), money(2), money(3), money(4), money(5)});
    const std::optional<core::Currency> stored = money(0);
    if (!stored || *stored != total.total)
        return QStringLiteral("total %1, the lines come to %2")
            .arg(stored ? stored->toString() : QStringLiteral("blank"), total.total.toString());
    return QString();
}

void DesksSoakTest::desksOnTheSameRecords()
{
    // Another seed from the environment gives other changes; a failing run
    // is replayed with its seed.
    bool given = false;
    const quint32 asked = qEnvironmentVariable("SOAK_SEED").toUInt(&given);
    const quint32 seed = given ? asked : 20261218;
    QList<std::shared_ptr<QProcess>> desks;
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer deadline(DesksWaitMs);
    for (const QString &window : Windows) {
        for (int d = 0; d < DesksPerWindow; ++d) {
            const int number = int(desks.size()) + 1;
            auto desk = std::make_shared<QProcess>();
            desk->start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(DeskArgument), m_server.databaseLocation(), m_server.user(),
                         m_server.password(), QString::number(number), QString::number(seed + number), window});
            QVERIFY2(desk->waitForStarted(int(deadline.remainingTime())), qPrintable(desk->errorString()));
            desks << desk;
        }
    }
    // cell -> the saves reported: the value each replaced -> the value written.
    QHash<QString, QHash<QString, QString>> saves;
    // Per kind of value: the saves reported done, those of them made on the
    // retry after a refusal, the changes given up.
    QHash<QString, int> done, retried, refused;
    int steps = 0;
    qint64 slowest = 0;   // ms, the desk that took longest over its steps
    for (const std::shared_ptr<QProcess> &desk : desks) {
        QVERIFY2(desk->waitForFinished(int(deadline.remainingTime())),
                 qPrintable(QStringLiteral("desk %1 still running").arg(desk->arguments().at(4))));
        QVERIFY2(desk->exitStatus() == QProcess::NormalExit && desk->exitCode() == 0,
                 qPrintable(QStringLiteral("desk %1 (%2) %3 with %4: %5")
                                .arg(desk->arguments().at(4), desk->arguments().at(6),
                                     desk->exitStatus() == QProcess::NormalExit ? QStringLiteral("ended")
                                                                                : QStringLiteral("crashed"))
                                .arg(desk->exitCode())
                                .arg(QString::fromUtf8(desk->readAllStandardError()))));
        for (const QByteArray &line : desk->readAllStandardOutput().split('\n')) {
            const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
            const QString kind = parts.value(1).section(QLatin1Char(':'), 0, 0);
            if (parts.first() == QLatin1String("refused"))
                ++refused[kind];
            if (parts.first() == QLatin1String("retried"))
                ++retried[kind];
            if (parts.first() == QLatin1String("steps")) {
                steps += parts.value(1).toInt();
                slowest = std::max(slowest, parts.value(2).toLongLong());
            }
            if (parts.first() != QLatin1String("done"))
                continue;
            QCOMPARE(parts.size(), 4);
            ++done[kind];
            QHash<QString, QString> &cell = saves[parts.at(1)];
            // Two saves from the same value: one wrote over the other unseen.
            QVERIFY2(!cell.contains(parts.at(2)), qPrintable(QStringLiteral("%1: two saves replaced \"%2\"")
                                                                 .arg(parts.at(1), parts.at(2))));
            cell.insert(parts.at(2), parts.at(3));
        }
    }
    const QStringList kinds = {"note", "field", "name", "address", "order"};
    QStringList counts;
    for (const QString &kind : kinds)
        counts << QStringLiteral("%1 %2 (%3 on the retry, %4 given up)")
                      .arg(done.value(kind))
                      .arg(kind)
                      .arg(retried.value(kind))
                      .arg(refused.value(kind));
    qInfo("seed %u; %d steps in %lld ms (the slowest desk %lld ms); saves reported done: %s; %d values touched",
          seed, steps, clock.elapsed(), slowest, qPrintable(counts.join(QStringLiteral(", "))), int(saves.size()));
    // Every window saved something: none of them failed at every step.
    for (const QString &kind : kinds)
        QVERIFY2(done.value(kind) >= 5, qPrintable(QStringLiteral("only %1 %2 saves").arg(done.value(kind)).arg(kind)));

    for (auto cell = saves.constBegin(); cell != saves.constEnd(); ++cell) {
        QString value = initialValue(cell.key());
        int followed = 0;
        // A common name is added at most once and deleted at most once.
        while (followed < cell->size() && cell->contains(value)) {
            value = cell->value(value);
            ++followed;
        }
        if (followed != cell->size()) {
            QStringList astray;
            for (auto save = cell->constBegin(); save != cell->constEnd(); ++save)
                astray << QStringLiteral("\"%1\" -> \"%2\"").arg(save.key(), save.value());
            QFAIL(qPrintable(QStringLiteral("%1: %2 of %3 saves follow from the first value, up to \"%4\"; the saves: %5")
                                 .arg(cell.key())
                                 .arg(followed)
                                 .arg(cell->size())
                                 .arg(value, astray.join(QStringLiteral("; ")))));
        }
        const QString stored = storedValue(cell.key());
        QVERIFY2(stored == value, qPrintable(QStringLiteral("%1: the server holds \"%2\", the last save reported wrote \"%3\"")
                                                 .arg(cell.key(), stored, value)));
    }
    const QList<QVariantList> orders = fetch(QStringLiteral("select cstmr_ord_key from customer_order"));
    QCOMPARE(orders.size(), SharedOrders().size());
    for (const QVariantList &order : orders) {
        const QString fault = halfSaved(order.value(0).toInt());
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("order %1: %2").arg(order.value(0).toInt()).arg(fault)));
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 8 && arguments.at(1) == QLatin1String(DeskArgument))
        return RunSoakDesk(arguments.mid(2));
    DesksSoakTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deskssoak.moc"
