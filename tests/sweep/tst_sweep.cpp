// Every window that edits data, as a user meets it: the program's own
// modules and main window on an embedded database holding the
// demonstration nursery, each window opened from the main window and the
// entity windows' buttons. In each, every data-aware control that takes
// input (edits, dates, memos, rich texts, combo boxes, check boxes, radio
// groups and the editable cells of the grids) is entered with the mouse, a
// valid value of its field's type typed or chosen, and the navigator's Post
// clicked: the database, read on a connection of its own, holds what was
// typed. Then a value the field cannot take is typed and posted: a message
// says so and the database still holds the valid value.
#include "app/modulecreationlist.h"
#include "app/windows/applicationmodules.h"
#include "support/programmodules.h"
#include "app/windows/form_main.h"
#include "app/windows/verdantaapplication.h"
#include "data/tablemodule.h"
#include "data/tableregistry.h"
#include "diagnostics/windows/reporterror.h"
#include "global/applicationglobal.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridlookupdelegate.h"
#include "platform/widgets/dbgridmodel.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/dbmemo.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbradiogroup.h"
#include "platform/widgets/dbrichedit.h"
#include "plants/datamodule_plant.h"
#include "plants/windows/checkboxcolumndelegate.h"
#include "support/nextmodal.h"
#include "support/reportederrors.h"
#include "support/userhand.h"
#include "support/scriptedprompt.h"
#include "support/tempappfolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using widgets::DBNavigator;

namespace {

// ---- the windows

// A button clicked on the way, after `before` ran on the window it is on.
struct Step {
    const char *button;
    std::function<void(QWidget &)> before;
};

struct WindowPath {
    QString name;
    const char *action;   // of the main window
    QList<Step> steps;
    std::function<void(QWidget &)> then = {};   // on the last window, before the sweep
};

std::function<void(QWidget &)> AtPlant(int key)
{
    return [key](QWidget &) { DataModule_PLANT->ClientDataSet().locate(QStringLiteral("plant_key"), key); };
}

// The inventory window's Promote and Shrink act on its detail, shown first.
void ExpandDetail(QWidget &w)
{
    if (auto *expand = w.findChild<QAbstractButton *>(QStringLiteral("wwExpandButton_Detail")); expand && !expand->isChecked())
        QTest::mouseClick(expand, Qt::LeftButton);
}

void TypeIntoCell(widgets::DBGrid *grid, const QString &field, const QString &text);

// Clicks the row of a grid whose `field` shows `text`.
void ClickRow(QWidget &w, const QString &gridName, const QString &field, const QString &text)
{
    auto *grid = w.findChild<widgets::DBGrid *>(gridName);
    if (!grid)
        return;
    const int column = grid->columnOfField(field);
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QModelIndex cell = grid->model()->index(row, column);
        if (cell.data().toString() == text) {
            static_cast<QAbstractItemView *>(grid)->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            return;
        }
    }
}

// The inventory class of the plant of the demonstration that has a shrink.
void AtShrunkClass(QWidget &w)
{
    ClickRow(w, QStringLiteral("wwDBGrid_MasterInventory"), QStringLiteral("plant_inv_size"), QStringLiteral("Plug"));
    ExpandDetail(w);
}

widgets::DBNavigator *NavigatorOf(QWidget &window, const dataset::ClientDataSet *ds);

// Insert by the grid's navigator, each text typed into its cell, Post.
void AddGridRow(QWidget &w, widgets::DBGrid *grid, const QList<std::pair<QString, QString>> &cells)
{
    widgets::DBNavigator *navigator = grid ? NavigatorOf(w, grid->activeDataSet()) : nullptr;
    if (!navigator)
        return;
    QTest::mouseClick(navigator->button(DBNavigator::Insert), Qt::LeftButton);
    for (const auto &[field, text] : cells) {
        TypeIntoCell(grid, field, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QTest::mouseClick(navigator->button(DBNavigator::Post), Qt::LeftButton);
}

// A row the user adds to the window's grid first, cell by cell, where the
// demonstration has none.
std::function<void(QWidget &)> WithGridRow(const QString &gridName, const QList<std::pair<QString, QVariant>> &cells)
{
    return [gridName, cells](QWidget &w) {
        auto *grid = w.findChild<widgets::DBGrid *>(gridName);
        if (!grid)
            return;
        // Each time another row: the window refuses a row twice.
        static int added = 0;
        ++added;
        QList<std::pair<QString, QString>> texts;
        for (const auto &[field, value] : cells) {
            // A date as the field shows it; a date or count later or more
            // each time.
            const dataset::Field *f = grid->activeDataSet()->fieldByName(field);
            texts.append({field, value.typeId() == QMetaType::QDate && f
                                     ? value.toDate().addDays(7 * added).toString(f->dateFormat())
                                 : value.typeId() == QMetaType::Int ? QString::number(value.toInt() + added)
                                                                    : value.toString()});
        }
        AddGridRow(w, grid, texts);
    };
}

// A page of the Preferences window, chosen by a click on its leaf.
std::function<void(QWidget &)> PreferencesPage(const QString &root, const QString &leaf)
{
    return [root, leaf](QWidget &w) {
        auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("fcTreeView1"));
        if (!tree)
            return;
        for (QTreeWidgetItem *item : tree->findItems(leaf, Qt::MatchExactly | Qt::MatchRecursive))
            if (item->parent() && item->parent()->text(0) == root) {
                tree->scrollToItem(item);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            }
    };
}

testsupport::ScriptedPrompt *Answers = nullptr;   // the test's, for the questions on the way

// A row the user adds first on a Preferences page, where every row the
// demonstration holds is in use and refuses a new name.
std::function<void(QWidget &)> WithNewRow(std::function<void(QWidget &)> choose, const QString &field, const QString &name)
{
    return [choose, field, name](QWidget &w) {
        choose(w);
        static int added = 0;
        AddGridRow(w, w.findChild<widgets::DBGrid *>(QStringLiteral("wwDBGrid_Framed")),
                   {{field, name + QString::number(++added)}});
    };
}

// The last row removed first, where every entry the list offers is taken.
std::function<void(QWidget &)> WithoutLastRow(std::function<void(QWidget &)> choose)
{
    return [choose](QWidget &w) {
        choose(w);
        auto *grid = w.findChild<widgets::DBGrid *>(QStringLiteral("wwDBGrid_Framed"));
        widgets::DBNavigator *navigator = grid ? NavigatorOf(w, grid->activeDataSet()) : nullptr;
        if (!navigator || grid->model()->rowCount() == 0)
            return;
        const QModelIndex last = grid->model()->index(grid->model()->rowCount() - 1, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(last).center());
        Answers->answer(true);   // "Delete record?"
        QTest::mouseClick(navigator->button(DBNavigator::Delete), Qt::LeftButton);
    };
}

// The demonstration's plants: 1 Acer rubrum (a seed source with a batch and
// stock), 11 a cutting, 28 a bulb (its class not yet graduated), 5 bare root, 12 another kind.
const QList<WindowPath> &Windows()
{
    static const QList<WindowPath> windows = {
        {"plant", "Action_FormPlant", {}},
        // Before the batches: the bulb batch's tray result typed there marks
        // it graduated, which takes its Graduate button away.
        {"graduation", "Action_FormPlant",
         {{"BitBtn_Source", AtPlant(28)}, {"BitBtn_Detail", {}}, {"BitBtn_Graduate", {}}}},
        {"seed batch", "Action_FormPlant", {{"BitBtn_Source", AtPlant(1)}, {"BitBtn_Detail", {}}}},
        {"cutting batch", "Action_FormPlant", {{"BitBtn_Source", AtPlant(11)}, {"BitBtn_Detail", {}}}},
        {"bulb batch", "Action_FormPlant", {{"BitBtn_Source", AtPlant(28)}, {"BitBtn_Detail", {}}}},
        {"bare-root batch", "Action_FormPlant", {{"BitBtn_Source", AtPlant(5)}, {"BitBtn_Detail", {}}}},
        {"other batch", "Action_FormPlant", {{"BitBtn_Source", AtPlant(12)}, {"BitBtn_Detail", {}}}},
        // After the batches: a source's kind chosen here changes its batch
        // window's frame.
        {"plant source", "Action_FormPlant", {{"BitBtn_Source", AtPlant(1)}}},
        {"inventory", "Action_FormPlant", {{"BitBtn_Inventory", AtPlant(1)}}},
        {"promotion", "Action_FormPlant", {{"BitBtn_Inventory", AtPlant(1)}, {"BitBtn_Promote", ExpandDetail}},
         WithGridRow(QStringLiteral("wwDBGrid_Promote"), {{QStringLiteral("plant_inv_pro_count"), 5},
                                                          {QStringLiteral("plant_inv_pro_size"), QStringLiteral("5 gal")},
                                                          {QStringLiteral("plant_inv_pro_date_plant"), QDate(2026, 6, 1)},
                                                          {QStringLiteral("plant_inv_pro_location"), QStringLiteral("Sales Yard B")}})},
        {"shrink", "Action_FormPlant", {{"BitBtn_Inventory", AtPlant(21)}, {"BitBtn_Shrink", AtShrunkClass}}},
        {"plant price", "Action_FormPlant", {{"BitBtn_Price", AtPlant(1)}}},
        {"customer", "Action_FormCustomer", {}},
        {"order", "Action_FormCustomer", {{"BitBtn_Need_Define_1", {}}}},
        {"alternate shipping", "Action_FormCustomer", {{"BitBtn_Need_Define_1", {}}, {"BitBtn_AlternateShipping", {}}}},
        {"vendor", "Action_FormVendor", {}},
        {"notes", "NotePad1", {}},
    };
    static const QList<WindowPath> all = [] {
        QList<WindowPath> out = windows;
        const QList<std::pair<QString, QString>> pages = {
            {"User Defined", "Business"}, {"User Defined", "Customer"}, {"User Defined", "Order"},
            {"User Defined", "Order Alternate Shipping"}, {"User Defined", "Plant"},
            {"User Defined", "Plant Source"}, {"User Defined", "Plant Source Detail"}, {"User Defined", "Vendor"},
            {"Properties", "Plant"}, {"Control", "Business"}, {"Control", "Hormone Formula"},
            {"Control", "Location Grow"}, {"Control", "Location Product"}, {"Control", "Media"},
            {"Control", "Multch"}, {"Control", "Scarification"}, {"Control", "Tray Configuration"},
            {"Pricing", "Plant Age"}, {"Pricing", "Plant Grade"}, {"Pricing", "Plant Size"},
            {"Pricing", "Plant Source Region"}, {"Pricing", "Price Category"}, {"Pricing", "Price Level"},
            {"Pricing", "Price Split"}, {"Pricing", "Product Category"}, {"Pricing", "Product Makeup"},
        };
        for (const auto &[root, leaf] : pages) {
            std::function<void(QWidget &)> then = PreferencesPage(root, leaf);
            // The demonstration's categories are all in use (plants priced by
            // them, makeup entered), and every attribute is in the makeup.
            if (leaf == QLatin1String("Price Category"))
                then = WithNewRow(then, QStringLiteral("price_cat"), QStringLiteral("Added"));
            else if (leaf == QLatin1String("Product Category"))
                then = WithNewRow(then, QStringLiteral("product_cat"), QStringLiteral("Added"));
            else if (leaf == QLatin1String("Product Makeup"))
                then = WithoutLastRow(then);
            out << WindowPath{QStringLiteral("preferences %1 %2").arg(root, leaf), "Action_FormPreferences", {}, then};
        }
        return out;
    }();
    return all;
}

const WindowPath *FindWindow(const QString &name)
{
    for (const WindowPath &w : Windows())
        if (name == w.name)
            return &w;
    return nullptr;
}

// Opens the window of `path` as the user does and runs `act` on it.
bool WithWindow(const WindowPath &path, const std::function<void(QWidget &)> &act)
{
    auto *action = Form_Main->findChild<QAction *>(QLatin1String(path.action));
    if (!action)
        return false;
    std::function<bool(QWidget &, int)> next = [&](QWidget &w, int step) -> bool {
        if (step == path.steps.size()) {
            if (path.then)
                path.then(w);
            act(w);
            return true;
        }
        const Step &s = path.steps.at(step);
        auto *button = w.findChild<QPushButton *>(QLatin1String(s.button));
        if (!button)
            return false;
        if (s.before)
            s.before(w);
        bool reached = false;
        const QString shown = testsupport::WithNextModal([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                                         [&](QWidget &inner) { reached = next(inner, step + 1); });
        return !shown.isEmpty() && reached;
    };
    bool reached = false;
    const QString shown =
        testsupport::WithNextModal([action] { action->trigger(); }, [&](QWidget &w) { reached = next(w, 0); });
    return !shown.isEmpty() && reached;
}

// ---- the controls

enum class Kind { Edit, Date, Memo, RichText, Combo, Check, Radio, Cell, PickCell, LookupCell, CheckCell };

const char *KindName(Kind kind)
{
    switch (kind) {
    case Kind::Edit: return "edit";
    case Kind::Date: return "date";
    case Kind::Memo: return "memo";
    case Kind::RichText: return "rich text";
    case Kind::Combo: return "combo box";
    case Kind::Check: return "check box";
    case Kind::Radio: return "radio group";
    case Kind::Cell: return "grid cell";
    case Kind::PickCell: return "pick-list cell";
    case Kind::LookupCell: return "lookup cell";
    case Kind::CheckCell: return "check-box cell";
    }
    return "";
}

// A control of a window, found again by its path of object names (and, in
// a grid, its field).
struct Target {
    QString id;
    Kind kind = Kind::Edit;
    QWidget *widget = nullptr;   // the control, or the grid
    QString field;               // in a grid
    QString skipped;             // why it is left out; empty: swept
};

// An amount the window computes from a percent while the percent is given:
// the percent is emptied before the amount is typed.
const QHash<QString, QString> &ComputedFrom()
{
    static const QHash<QString, QString> from = {
        {QStringLiteral("wwDBEdit_DiscountAmt"), QStringLiteral("wwDBEdit_DiscountPrcnt")},
        {QStringLiteral("wwDBEdit_SalesTaxAmt"), QStringLiteral("wwDBEdit_SalesTaxPrcnt")},
    };
    return from;
}

QString WidgetPath(QWidget *w)
{
    QStringList names;
    // A frame's name carries the number of its instance.
    static const QRegularExpression frameNumber(QStringLiteral("^(Frame_.*?)\\d+$"));
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            names.prepend(QString(p->objectName()).replace(frameNumber, QStringLiteral("\\1")));
    return names.join(QLatin1Char('/'));
}

// Brings the page a control is on into sight by clicking its tab.
void ShowPageOf(QWidget *control)
{
    for (QWidget *p = control; p && !p->isWindow(); p = p->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
        if (!tabs)
            continue;
        const int index = tabs->indexOf(p);
        if (index < 0 || tabs->currentIndex() == index)
            continue;
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
}

widgets::FieldDataLink *LinkOf(QWidget *w)
{
    if (auto *c = qobject_cast<widgets::DBEdit *>(w))
        return c->dataLink();
    if (auto *c = qobject_cast<widgets::DBDateEdit *>(w))
        return c->dataLink();
    if (auto *c = qobject_cast<widgets::DBMemo *>(w))
        return c->dataLink();
    if (auto *c = qobject_cast<widgets::DBRichEdit *>(w))
        return c->dataLink();
    if (auto *c = qobject_cast<widgets::DBComboBox *>(w))
        return c->dataLink();
    if (auto *c = qobject_cast<widgets::DBCheckBox *>(w))
        return c->dataLink();
    if (auto *c = qobject_cast<widgets::DBRadioGroup *>(w))
        return c->dataLink();
    return nullptr;
}

Kind KindOf(QWidget *w)
{
    if (qobject_cast<widgets::DBDateEdit *>(w))
        return Kind::Date;
    if (qobject_cast<widgets::DBMemo *>(w))
        return Kind::Memo;
    if (qobject_cast<widgets::DBRichEdit *>(w))
        return Kind::RichText;
    if (qobject_cast<widgets::DBComboBox *>(w))
        return Kind::Combo;
    if (qobject_cast<widgets::DBCheckBox *>(w))
        return Kind::Check;
    if (qobject_cast<widgets::DBRadioGroup *>(w))
        return Kind::Radio;
    return Kind::Edit;
}

// Where a window's own dataset (a copy that gathers rows of several
// tables, or a table's rows turned into columns) stores a control's value.
struct ProxyColumn {
    const char *window;    // class
    const char *control;   // the end of the control's path
    const char *table;
    const char *column;
};

const ProxyColumn ProxyColumns[] = {
    {"TForm_Plant", "wwDBGrid_PlantCommonName:fieldvalue", "PLANT_ALIAS", "plant_alias_key"},
    {"TForm_Plant", "wwDBGrid_PlantUserFields:fieldid", "PLANT_USER", "plant_user_id_key"},
    {"TForm_Plant", "wwDBGrid_PlantUserFields:fieldvalue", "PLANT_USER", "plant_user_value_key"},
    {"TForm_Plant", "wwDBGrid_PlantProperties:fieldid", "PLANT_PROPERTIES", "plant_properties_id_key"},
    {"TForm_Plant", "wwDBGrid_PlantProperties:fieldvalue", "PLANT_PROPERTIES", "plant_properties_value_key"},
    {"TForm_PlantSource", "wwDBGrid_PlantSourceUserFields:fieldid", "PLANT_SOURCE_USER", "plant_src_user_id_key"},
    {"TForm_PlantSource", "wwDBGrid_PlantSourceUserFields:fieldvalue", "PLANT_SOURCE_USER",
     "plant_src_user_value_key"},
    {"TForm_PlantSourceDetail", "wwDBGrid_PlantSourceDetailUserFields:fieldid", "PLANT_SOURCE_DETAIL_USER",
     "plant_src_det_user_id_key"},
    {"TForm_PlantSourceDetail", "wwDBGrid_PlantSourceDetailUserFields:fieldvalue", "PLANT_SOURCE_DETAIL_USER",
     "plant_src_det_user_value_key"},
    {"TForm_PlantSourceDetail", "wwDBGrid_Stratification:fielddays", "PLANT_SOURCE_DETAIL_STRATIFY",
     "plant_src_det_strat_days"},
    {"TForm_PlantSourceDetail", "wwDBGrid_Stratification:fieldtemp", "PLANT_SOURCE_DETAIL_STRATIFY",
     "plant_src_det_strat_temper"},
    {"TForm_PlantInventory", "wwDBGrid_MasterInventory:plant_inv_size", "PLANT_INVENTORY", "plant_inv_size"},
    {"TForm_PlantInventory", "wwDBGrid_MasterInventory:plant_inv_source_region", "PLANT_INVENTORY",
     "plant_inv_source_region"},
    {"TForm_PlantInventory", "wwDBGrid_MasterInventory:plant_inv_grade", "PLANT_INVENTORY", "plant_inv_grade"},
    {"TForm_PlantInventory", "wwDBGrid_MasterInventory:plant_inv_age", "PLANT_INVENTORY", "plant_inv_age"},
    {"TForm_PlantInventory", "wwDBGrid_MasterInventory:plant_inv_count", "PLANT_INVENTORY", "plant_inv_count"},
    {"TForm_PlantPrice", "wwDBGrid_Price:proxy_price0", "PLANT_PRICE_LEVEL", "plant_prc_price"},
    {"TForm_PlantPrice", "wwDBGrid_Price:proxy_price1", "PLANT_PRICE_LEVEL", "plant_prc_price"},
    {"TForm_Customer", "DBEdit_AddressLine1", "CUSTOMER_ADDRESS", "cstmr_address_1"},
    {"TForm_Customer", "DBEdit_AddressLine2", "CUSTOMER_ADDRESS", "cstmr_address_2"},
    {"TForm_Customer", "DBEdit_City", "CUSTOMER_ADDRESS", "cstmr_address_city"},
    {"TForm_Customer", "DBEdit_State", "CUSTOMER_ADDRESS", "cstmr_address_state"},
    {"TForm_Customer", "DBEdit_Zip", "CUSTOMER_ADDRESS", "cstmr_address_zip"},
    {"TForm_Customer", "DBEdit_Country", "CUSTOMER_ADDRESS", "cstmr_address_country"},
    {"TForm_Customer", "wwDBGrid_CustomerUserFields:fieldid", "CUSTOMER_USER", "cstmr_user_id_key"},
    {"TForm_Customer", "wwDBGrid_CustomerUserFields:fieldvalue", "CUSTOMER_USER", "cstmr_user_value_key"},
    {"TForm_Order", "wwDBGrid_OrderItems:proxy_count", "CUSTOMER_ORDER_DETAIL", "cstmr_ord_det_count"},
    {"TForm_Order", "wwDBGrid_OrderItems:proxy_price", "CUSTOMER_ORDER_DETAIL", "cstmr_ord_det_price"},
    {"TForm_Order", "wwDBGrid_OrderUserFields:fieldid", "CUSTOMER_ORDER_USER", "cstmr_ord_user_id_key"},
    {"TForm_Order", "wwDBGrid_OrderUserFields:fieldvalue", "CUSTOMER_ORDER_USER", "cstmr_ord_user_value_key"},
    {"TForm_OrderAlternateShipping", "wwDBGrid_UserFields:fieldid", "CUSTOMER_ORDER_ADDRESS_USER",
     "cstmr_ord_add_user_id_key"},
    {"TForm_OrderAlternateShipping", "wwDBGrid_UserFields:fieldvalue", "CUSTOMER_ORDER_ADDRESS_USER",
     "cstmr_ord_add_user_value_key"},
    {"TForm_Preferences", "wwDBGrid_BusinessUser:fieldid", "BUSINESS_USER", "business_user_id_key"},
    {"TForm_Preferences", "wwDBGrid_BusinessUser:fieldvalue", "BUSINESS_USER", "business_user_value"},
    {"TForm_Vendor", "DBEdit_AddressLine1", "VENDOR_ADDRESS", "vndr_address_1"},
    {"TForm_Vendor", "DBEdit_AddressLine2", "VENDOR_ADDRESS", "vndr_address_2"},
    {"TForm_Vendor", "DBEdit_City", "VENDOR_ADDRESS", "vndr_address_city"},
    {"TForm_Vendor", "DBEdit_State", "VENDOR_ADDRESS", "vndr_address_state"},
    {"TForm_Vendor", "DBEdit_Zip", "VENDOR_ADDRESS", "vndr_address_zip"},
    {"TForm_Vendor", "DBEdit_Country", "VENDOR_ADDRESS", "vndr_address_country"},
    {"TForm_Vendor", "wwDBGrid_VendorUserFields:fieldid", "VENDOR_USER", "vndr_user_id_key"},
    {"TForm_Vendor", "wwDBGrid_VendorUserFields:fieldvalue", "VENDOR_USER", "vndr_user_value_key"},
};

const ProxyColumn *ProxyColumnOf(const QWidget &window, const QString &id)
{
    for (const ProxyColumn &p : ProxyColumns)
        if (QLatin1String(window.metaObject()->className()) == QLatin1String(p.window)
            && id.endsWith(QLatin1String(p.control)))
            return &p;
    return nullptr;
}

// The table module whose dataset `ds` is; nullptr for a window's own
// dataset (a proxy of several tables).
TTableModule *ModuleOf(const dataset::ClientDataSet *ds)
{
    for (TTableModule *module : TableRegistry::Modules())
        if (&module->ClientDataSet() == ds)
            return module;
    return nullptr;
}

QString WhySkipped(dataset::Field *field, bool linkReadOnly, bool stored)
{
    if (!field)
        return QStringLiteral("no field");
    if (field->isCalculated() || field->fieldKind() != dataset::FieldKind::Data)
        return QStringLiteral("computed");
    if (field->isReadOnly() || linkReadOnly)
        return QStringLiteral("read-only");
    if (field->dataSet()->isReadOnly())
        return QStringLiteral("read-only dataset");
    TTableModule *module = ModuleOf(field->dataSet());
    if (!module && (field->fieldName() == QLatin1String("proxy_item") || field->fieldName() == QLatin1String("proxy_item_category")))
        return QStringLiteral("another item or category starts the order line anew, its count and price given again");
    if (!module && field->fieldName() == QLatin1String("fieldseq"))
        return QStringLiteral("a step's place: the steps are stored numbered 1, 2, ... in this order");
    if (!module)
        return stored ? QString() : QStringLiteral("not a table's dataset");
    if (field->dataType() != dataset::FieldType::String
        && field->fieldName().compare(module->Rules().keyColumn, Qt::CaseInsensitive) == 0)
        return QStringLiteral("the row's number");
    return QString();
}

// Every data-aware control of the window and every column of its grids.
QList<Target> Targets(QWidget &window)
{
    QList<Target> out;
    QSet<QString> ids;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        widgets::FieldDataLink *link = LinkOf(w);
        if (link) {
            Target t;
            t.id = WidgetPath(w);
            t.kind = KindOf(w);
            t.widget = w;
            ShowPageOf(w);
            t.skipped = WhySkipped(link->field(), link->isReadOnly(), ProxyColumnOf(window, t.id));
            if (t.skipped.isEmpty() && !w->isVisible())
                t.skipped = QStringLiteral("hidden");
            if (t.skipped.isEmpty() && !w->isEnabled())
                t.skipped = QStringLiteral("disabled");
            if (ids.contains(t.id))
                t.skipped = QStringLiteral("no name of its own");
            ids.insert(t.id);
            out << t;
        }
        auto *grid = qobject_cast<widgets::DBGrid *>(w);
        if (!grid || !grid->activeDataSet())
            continue;
        ShowPageOf(grid);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            dataset::Field *field = grid->columnField(column);
            Target t;
            t.widget = grid;
            t.field = field ? field->fieldName() : QString::number(column);
            t.id = WidgetPath(grid) + QLatin1Char(':') + t.field;
            QAbstractItemDelegate *delegate = grid->itemDelegateForColumn(column);
            t.kind = qobject_cast<widgets::DBGridPickListDelegate *>(delegate) ? Kind::PickCell
                     : qobject_cast<widgets::DBGridLookupDelegate *>(delegate) ? Kind::LookupCell
                     : qobject_cast<TCheckBoxColumnDelegate *>(delegate)       ? Kind::CheckCell
                                                                               : Kind::Cell;
            t.skipped = WhySkipped(field, false, ProxyColumnOf(window, t.id));
            if (t.skipped.isEmpty() && grid->gridModel()->isColumnReadOnly(t.field))
                t.skipped = QStringLiteral("read-only column");
            if (t.skipped.isEmpty() && !grid->editInPlace())
                t.skipped = QStringLiteral("grid read-only");
            if (t.skipped.isEmpty() && grid->isColumnHidden(column))
                t.skipped = QStringLiteral("hidden column");
            if (t.skipped.isEmpty() && !grid->isVisible())
                t.skipped = QStringLiteral("hidden");
            if (t.skipped.isEmpty() && grid->model()->rowCount() == 0)
                t.skipped = QStringLiteral("no rows");
            out << t;
        }
    }
    return out;
}

Target FindTarget(QWidget &window, const QString &id)
{
    for (const Target &t : Targets(window))
        if (t.id == id)
            return t;
    return {};
}

// ---- the database, read on a connection of its own

QString Sql(const QString &text)
{
    return QString(text).replace(QLatin1Char('\''), QStringLiteral("''"));
}

dataset::DataPacket Fetch(const QString &databaseFile, const QString &sql, const QVariantList &params = {})
{
    dataset::FirebirdConnection connection;
    connection.Open(databaseFile, QStringLiteral("SYSDBA"), QString());
    dataset::DataPacket packet = dataset::FirebirdQuery(connection).Fetch(sql, params);
    connection.Close();
    return packet;
}

QStringList PrimaryKey(const QString &databaseFile, const QString &table)
{
    dataset::ClientDataSet rows;
    rows.setData(Fetch(databaseFile,
                       QStringLiteral("select trim(s.rdb$field_name) as name from rdb$relation_constraints c "
                                      "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                                      "where c.rdb$relation_name = '%1' and c.rdb$constraint_type = 'PRIMARY KEY' "
                                      "order by s.rdb$field_position")
                           .arg(Sql(table.toUpper()))));
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next())
        out << rows.fieldByName(QStringLiteral("name"))->asString();
    return out;
}

// ---- values as the database and the user have them

bool IsInteger(dataset::FieldType type)
{
    return type == dataset::FieldType::Smallint || type == dataset::FieldType::Integer
           || type == dataset::FieldType::Largeint;
}

bool IsDecimal(dataset::FieldType type)
{
    return type == dataset::FieldType::Float || type == dataset::FieldType::Currency
           || type == dataset::FieldType::BCD || type == dataset::FieldType::FmtBCD;
}

bool IsDate(dataset::FieldType type)
{
    return type == dataset::FieldType::Date || type == dataset::FieldType::DateTime;
}

int Decimals(const dataset::Field &field)
{
    return qMax(field.def().scale, 2);
}

// A stored value in one spelling per type, for comparing.
QString Canonical(const dataset::Field &field, Kind kind)
{
    if (field.isNull())
        return QStringLiteral("<NULL>");
    const dataset::FieldType type = field.dataType();
    if (IsInteger(type))
        return QString::number(field.asInteger());
    if (IsDecimal(type))
        return QString::number(field.asFloat(), 'f', Decimals(field));
    if (IsDate(type))
        return field.asDate().toString(Qt::ISODate);
    if (kind == Kind::RichText) {
        QTextDocument document;
        document.setHtml(field.asString());
        return document.toPlainText().trimmed();
    }
    if (kind == Kind::Check)
        return field.asString().toLower();
    return field.asString();
}

// ---- a user's hand

using testsupport::ClickOn;
using testsupport::Press;
using testsupport::ShownBy;

// The keys land where the focus is, as a user's do; a letter outside
// Latin-1 as an "x".
void TypeText(const QString &text)
{
    for (const QChar c : text)
        if (QWidget *target = QApplication::focusWidget())
            QTest::keyClick(target, c.toLatin1() ? c.toLatin1() : 'x');
}

QModelIndex CurrentCell(widgets::DBGrid *grid, const QString &field)
{
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    return grid->model()->index(row, grid->columnOfField(field));
}

// Clicks the cell of the current row and types into it: the first key
// opens the editor.
void TypeIntoCell(widgets::DBGrid *grid, const QString &field, const QString &text)
{
    const QModelIndex cell = CurrentCell(grid, field);
    static_cast<QAbstractItemView *>(grid)->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    TypeText(text);
}

QString CellEditorText(widgets::DBGrid *grid)
{
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *date = qobject_cast<QDateEdit *>(editor))
        return date->text();
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    return QString();
}

// The navigator of the control's dataset; for a window's own dataset, the
// window's navigator, whose Post posts it with the entity.
widgets::DBNavigator *NavigatorOf(QWidget &window, const dataset::ClientDataSet *ds)
{
    const QList<widgets::DBNavigator *> navigators = window.findChildren<widgets::DBNavigator *>();
    for (widgets::DBNavigator *navigator : navigators)
        if (navigator->dataSource() && navigator->dataSource()->dataSet() == ds && navigator->isVisible())
            return navigator;
    if (!ModuleOf(ds))
        for (widgets::DBNavigator *navigator : navigators)
            if (navigator->isVisible())
                return navigator;
    return nullptr;
}

void ClickButton(widgets::DBNavigator *navigator, DBNavigator::Button button)
{
    if (navigator && navigator->isButtonVisible(button) && navigator->button(button)->isVisible() && navigator->button(button)->isEnabled())
        QTest::mouseClick(navigator->button(button), Qt::LeftButton);
}

QString NotLike(const QStringList &candidates, const QString &current)
{
    for (const QString &c : candidates)
        if (!c.isEmpty() && c.compare(current, Qt::CaseInsensitive) != 0)
            return c;
    return QString();
}

// What the user types for a valid value (`typed`) and what the database
// must then hold (`expected`, in the spelling of Canonical).
struct Entry {
    QString typed;
    QString expected;
    QString invalid;   // a value the field cannot take; empty: none for this control
};

QString DateFormatOf(const Target &t, const dataset::Field &field)
{
    if (auto *date = qobject_cast<widgets::DBDateEdit *>(t.widget))
        return date->displayFormat();
    return field.dateFormat();
}

// `row` makes the value one no other row of the sweep gives.
Entry EntryFor(const Target &t, const dataset::Field &field, const QString &stored, int row)
{
    Entry e;
    const dataset::FieldType type = field.dataType();
    const QChar point = QLocale().decimalPoint().at(0);
    if (t.kind == Kind::PickCell) {
        auto *delegate = qobject_cast<widgets::DBGridPickListDelegate *>(
            static_cast<widgets::DBGrid *>(t.widget)->itemDelegateForColumn(
                static_cast<widgets::DBGrid *>(t.widget)->columnOfField(t.field)));
        // An entry no row holds yet, where the list has one: some lists
        // take each entry once.
        auto *grid = static_cast<widgets::DBGrid *>(t.widget);
        QStringList free = delegate->items();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            free.removeAll(grid->model()->index(row, grid->columnOfField(t.field)).data().toString());
        e.typed = NotLike(free + delegate->items(), stored);
        e.expected = e.typed;
        e.invalid = QStringLiteral("Qqq");
        return e;
    }
    if (t.kind == Kind::Combo) {
        auto *combo = static_cast<widgets::DBComboBox *>(t.widget);
        e.typed = NotLike(combo->items(), stored);
        e.expected = e.typed;
        return e;
    }
    if (t.kind == Kind::CheckCell) {
        // The plant window's properties: "1" checked, "0" not.
        e.expected = stored == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
        return e;
    }
    if (t.kind == Kind::Check) {
        auto *check = static_cast<widgets::DBCheckBox *>(t.widget);
        e.expected = (check->isChecked() ? check->valueUnchecked() : check->valueChecked()).toLower();
        if (type == dataset::FieldType::Boolean)
            e.expected = check->isChecked() ? QStringLiteral("false") : QStringLiteral("true");
        return e;
    }
    if (t.kind == Kind::Radio) {
        auto *radio = static_cast<widgets::DBRadioGroup *>(t.widget);
        const QStringList values = radio->values().isEmpty() ? radio->items() : radio->values();
        e.expected = NotLike(values, stored);
        e.typed = radio->items().value(values.indexOf(e.expected));
        return e;
    }
    if (IsInteger(type)) {
        e.typed = NotLike({QString::number(30 + row), QString::number(31 + row)}, stored);
        e.expected = e.typed;
        e.invalid = QStringLiteral("abc");
    } else if (IsDecimal(type)) {
        const int decimals = Decimals(field);
        for (const double value : {12 + (10 + row % 90) / 100.0, 13 + (10 + row % 90) / 100.0}) {
            e.expected = QString::number(value, 'f', decimals);
            if (e.expected != stored)
                break;
        }
        e.typed = QString(e.expected).replace(QLatin1Char('.'), point);
        e.invalid = QStringLiteral("abc");
    } else if (IsDate(type)) {
        const QString format = DateFormatOf(t, field);
        // Next to the stored date, so the window's order of dates (planted
        // before germinated, shipped before due) still holds.
        const QDate storedDate = QDate::fromString(stored, Qt::ISODate);
        const QDate date = storedDate.isValid() ? storedDate.addDays(1) : QDate(2026, 3, 15);
        e.typed = date.toString(format);
        e.expected = date.toString(Qt::ISODate);
        e.invalid = QDate(2026, 2, 28).toString(format).replace(QStringLiteral("28"), QStringLiteral("31"));
    } else {
        const int size = field.size() > 0 ? field.size() : 40;
        e.typed = NotLike({QStringLiteral("Swept %1").arg(row).left(size), QStringLiteral("Other %1").arg(row).left(size)},
                          stored);
        e.expected = e.typed;
        if (field.size() > 0)
            e.invalid = QString(size + 5, QLatin1Char('w'));
    }
    return e;
}

// Types `text` into the control as a user does; for a check box a click,
// for a radio group a click on the item, for a list-only combo box the
// item chosen from its drop-down.
void Enter(const Target &t, const QString &text)
{
    switch (t.kind) {
    case Kind::Check:
        QTest::mouseClick(t.widget, Qt::LeftButton, {}, QPoint(8, t.widget->height() / 2));
        return;
    case Kind::Radio:
        for (QRadioButton *b : t.widget->findChildren<QRadioButton *>())
            if (b->text() == text)
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        return;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(t.widget);
        if (combo->isEditable()) {
            ClickOn(combo);
            Press(Qt::Key_A, Qt::ControlModifier);
            TypeText(text);
            return;
        }
        const int row = combo->findText(text);
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView *view = combo->view();
        if (!QTest::qWaitForWindowExposed(view->window()))
            return;
        // The list takes no choice from a click that follows the one that
        // opened it within a double-click's time.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect rect = view->visualRect(view->model()->index(row, combo->modelColumn()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        return;
    }
    case Kind::RichText:
        ClickOn(static_cast<widgets::DBRichEdit *>(t.widget)->editor());
        Press(Qt::Key_A, Qt::ControlModifier);
        TypeText(text);
        return;
    case Kind::CheckCell: {
        auto *grid = static_cast<widgets::DBGrid *>(t.widget);
        const QModelIndex cell = CurrentCell(grid, t.field);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        return;
    }
    case Kind::Cell:
    case Kind::PickCell:
    case Kind::LookupCell:
        TypeIntoCell(static_cast<widgets::DBGrid *>(t.widget), t.field, text);
        return;
    case Kind::Edit:
    case Kind::Date:
    case Kind::Memo:
        ClickOn(t.widget);
        Press(Qt::Key_A, Qt::ControlModifier);
        TypeText(text);
        return;
    }
}

// What the control holds now, as typed.
QString Holds(const Target &t)
{
    if (t.kind == Kind::Cell || t.kind == Kind::PickCell || t.kind == Kind::LookupCell)
        return CellEditorText(static_cast<widgets::DBGrid *>(t.widget));
    return ShownBy(t.widget);
}

} // namespace

class SweepTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyControl_data();
    void everyControl();

private:
    void sweep(QWidget &window, const QString &control);
    QStringList takeMessages(testsupport::ReportedErrors &reported);

    std::unique_ptr<testsupport::TempAppFolder> m_home;
    std::unique_ptr<ModuleCreationList> m_modules;
    std::unique_ptr<testsupport::ScriptedPrompt> m_prompt;
    QStringList m_errors;
    int m_row = 0;
    QString m_expected;   // the valid value of the row
    int m_countBefore = -1;   // rows holding it before, for a window's own dataset
};

void SweepTest::initTestCase()
{
    m_home = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_home->isValid());
    QString reason;
    if (!m_home->createDatabase(&reason))
        QSKIP(qPrintable(reason));
    {
        QFile file(QStringLiteral(VERDANTA_DEMO_SQL));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString script = QString::fromUtf8(file.readAll());
        script.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
        dataset::FirebirdConnection connection;
        connection.Open(m_home->databaseFile(), QStringLiteral("SYSDBA"), QString());
        dataset::FirebirdQuery query(connection);
        connection.BeginWork();
        for (const QString &statement : script.split(QRegularExpression(QStringLiteral(";\\s*\\n"))))
            if (!statement.trimmed().isEmpty())
                query.Execute(statement.trimmed());
        connection.CommitWork();
        connection.Close();
    }
    diagnostics::SetErrorBoxFunction(
        [this](QWidget *, diagnostics::ErrorBoxKind, const QString &text) { m_errors << text; });
    m_prompt = std::make_unique<testsupport::ScriptedPrompt>();
    Answers = m_prompt.get();
    QStringList creationErrors;
    m_modules = testsupport::CreateProgramModules(&creationErrors);
    QVERIFY2(creationErrors.isEmpty(), qPrintable(creationErrors.join('\n')));
    QCOMPARE(ApplicationGlobal::DataStoreMode, ApplicationGlobal::DataStoreServer);
    QVERIFY(Form_Main);
    Form_Main->show();
    QApplication::setActiveWindow(Form_Main);
    QVERIFY(QTest::qWaitForWindowActive(Form_Main));
}

void SweepTest::cleanupTestCase()
{
    if (m_modules)
        m_modules->DestroyAll([](std::exception_ptr) {});
    m_modules.reset();
    m_prompt.reset();
    diagnostics::SetErrorBoxFunction({});
    m_home.reset();
}

void SweepTest::everyControl_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QMap<QString, int> swept;
    QMap<QString, int> skipped;
    for (const WindowPath &path : Windows()) {
        QList<Target> targets;
        const bool reached = WithWindow(path, [&](QWidget &w) { targets = Targets(w); });
        if (!reached)
            qWarning("the %s window was not reached", qPrintable(path.name));
        for (const Target &t : targets) {
            if (!t.skipped.isEmpty()) {
                ++skipped[QStringLiteral("%1 (%2)").arg(QLatin1String(KindName(t.kind)), t.skipped)];
                qInfo("%s: %s, %s: left out, %s", qPrintable(path.name), qPrintable(t.id), KindName(t.kind),
                      qPrintable(t.skipped));
                continue;
            }
            ++swept[QLatin1String(KindName(t.kind))];
            QTest::addRow("%s: %s", qPrintable(path.name), qPrintable(t.id)) << path.name << t.id;
        }
    }
    for (auto it = swept.cbegin(); it != swept.cend(); ++it)
        qInfo("swept: %d %s", it.value(), qPrintable(it.key()));
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        qInfo("left out: %d %s", it.value(), qPrintable(it.key()));
    m_errors.clear();
    m_prompt->clear();
}

void SweepTest::everyControl()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    const WindowPath *path = FindWindow(window);
    QVERIFY(path);
    // The offscreen platform's own notice is no fault of the program.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
    m_errors.clear();
    m_prompt->clear();
    bool ran = false;
    // A window a failure left waiting (a question, a refused close) ends
    // the row rather than the run.
    bool stuck = false;
    QTimer watchdog;
    watchdog.setInterval(20000);
    connect(&watchdog, &QTimer::timeout, this, [&stuck, this] {
        stuck = true;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != Form_Main && w->isVisible()) {
                qWarning("left open: %s %s; asked: %s", w->metaObject()->className(), qPrintable(w->windowTitle()),
                         qPrintable(m_prompt->texts().join(QLatin1Char('|'))));
                w->hide();
            }
    });
    watchdog.start();
    const bool reached = WithWindow(*path, [&](QWidget &w) {
        ran = true;
        sweep(w, control);
        // Whatever the sweep left (a failed check), the window is left
        // without an edit.
        for (TTableModule *module : TableRegistry::Modules()) {
            dataset::ClientDataSet &ds = module->ClientDataSet();
            if (ds.isActive() && (ds.state() == dataset::dsEdit || ds.state() == dataset::dsInsert))
                ds.cancel();
        }
        m_prompt->answer(true);
        m_prompt->answer(true);
    });
    watchdog.stop();
    QVERIFY2(!stuck, "the window was left waiting");
    QVERIFY2(reached && ran, "the window was not reached");
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
}

QStringList SweepTest::takeMessages(testsupport::ReportedErrors &reported)
{
    QStringList out = reported.take();
    out << std::exchange(m_errors, {});
    using K = testsupport::ScriptedPrompt::Kind;
    out << m_prompt->texts(K::Information) << m_prompt->texts(K::Warning) << m_prompt->texts(K::Error);
    m_prompt->clear();
    return out;
}

void SweepTest::sweep(QWidget &window, const QString &control)
{
    const Target t = FindTarget(window, control);
    QVERIFY2(t.widget, "the control is not there");
    QVERIFY2(t.skipped.isEmpty(), qPrintable(t.skipped));
    ShowPageOf(t.widget);
    auto *grid = qobject_cast<widgets::DBGrid *>(t.widget);
    dataset::Field *field = grid ? grid->activeDataSet()->fieldByName(t.field) : LinkOf(t.widget)->field();
    QVERIFY(field);
    dataset::ClientDataSet *ds = field->dataSet();
    const QString database = m_home->databaseFile();
    const QString column = field->fieldName();
    const Kind kind = t.kind;
    std::function<QString()> stored;
    QString before;
    if (TTableModule *module = ModuleOf(ds)) {
        // The row of the table the control shows, by its primary key.
        const QStringList key = PrimaryKey(database, module->TableName());
        QVERIFY2(!key.isEmpty(), qPrintable(module->TableName()));
        QVariantList keyValues;
        QStringList where;
        for (const QString &k : key) {
            dataset::Field *keyField = ds->fieldByName(k);
            QVERIFY2(keyField, qPrintable(k));
            keyValues << keyField->value();
            where << k + QStringLiteral(" = ?");
        }
        const QString sql = QStringLiteral("select %1 from %2 where %3")
                                .arg(column, module->TableName(), where.join(QStringLiteral(" and ")));
        stored = [=]() mutable -> QString {
            // A key typed anew names the row afterwards.
            for (int i = 0; i < key.size(); ++i)
                if (ds->fieldByName(key.at(i)) == field)
                    keyValues[i] = field->value();
            dataset::ClientDataSet row;
            row.setData(Fetch(database, sql, keyValues));
            row.first();
            return row.eof() ? QStringLiteral("<no row>") : Canonical(*row.fieldByName(column), kind);
        };
        before = stored();
    } else {
        // A window's own dataset: the value is looked for in the table's
        // column, where no row held it before.
        const ProxyColumn *proxy = ProxyColumnOf(window, control);
        QVERIFY(proxy);
        const QString sql = QStringLiteral("select count(*) as found from %1 where %2 = ?")
                                .arg(QLatin1String(proxy->table), QLatin1String(proxy->column));
        before = Canonical(*field, kind);
        auto count = [=](const QString &value) {
            dataset::ClientDataSet rows;
            rows.setData(Fetch(database, sql, {value}));
            rows.first();
            return rows.fieldByName(QStringLiteral("found"))->asInteger();
        };
        stored = [=, &expected = m_expected, &countBefore = m_countBefore]() -> QString {
            if (countBefore < 0)
                countBefore = count(expected);
            return count(expected) > countBefore
                       ? expected
                       : QStringLiteral("<not in %1.%2>").arg(QLatin1String(proxy->table), QLatin1String(proxy->column));
        };
    }
    const Entry entry = EntryFor(t, *field, before, ++m_row);
    QVERIFY2(!entry.expected.isEmpty(), "no other value to give");
    m_expected = entry.expected;
    m_countBefore = -1;
    QVERIFY2(stored() != entry.expected, "the value is stored already");
    widgets::DBNavigator *navigator = NavigatorOf(window, ds);
    auto *apply = window.findChild<QPushButton *>(QStringLiteral("BitBtn_Apply"));
    QVERIFY2(navigator || apply, "no navigator for the control's dataset");
    // A window without a navigator writes with its Apply button.
    auto post = [&] {
        if (navigator)
            ClickButton(navigator, DBNavigator::Post);
        else
            QTest::mouseClick(apply, Qt::LeftButton);
    };
    testsupport::ReportedErrors reported;

    // ---- a valid value
    // A grid or control that edits in place is typed into at once, as
    // users do; the first key (or click) starts the edit.
    const bool typedAtOnce = grid ? grid->editInPlace() && t.kind != Kind::CheckCell : LinkOf(t.widget)->editInPlace();
    if (ds->state() == dataset::dsBrowse && !typedAtOnce)
        ClickButton(navigator, DBNavigator::Edit);
    const QString percentName = ComputedFrom().value(t.widget->objectName());
    if (QWidget *percent = percentName.isEmpty() ? nullptr : window.findChild<QWidget *>(percentName)) {
        ClickOn(percent);
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_Delete);
    }
    Enter(t, entry.typed);
    m_prompt->answer(true);   // "Do you want to post this order to the database?"
    post();
    QStringList messages = takeMessages(reported);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QVERIFY(ds->state() != dataset::dsEdit && ds->state() != dataset::dsInsert);
    QCOMPARE(stored(), entry.expected);

    // ---- a check box or a radio group back as it was, so the controls it
    // enables stay so
    if (kind == Kind::Check || kind == Kind::CheckCell || kind == Kind::Radio) {
        const QString back = kind != Kind::CheckCell ? before : entry.expected == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
        QString item;
        if (auto *radio = qobject_cast<widgets::DBRadioGroup *>(t.widget)) {
            const QStringList values = radio->values().isEmpty() ? radio->items() : radio->values();
            item = radio->items().value(values.indexOf(back));
        }
        m_expected = back;
        m_countBefore = -1;
        QVERIFY(stored() != back);
        ClickButton(navigator, DBNavigator::Edit);
        Enter(t, item);
        m_prompt->answer(true);
        post();
        messages = takeMessages(reported);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QCOMPARE(stored(), back);
    }

    // ---- a value the field cannot take
    if (entry.invalid.isEmpty())
        return;
    ClickButton(navigator, DBNavigator::Edit);
    Enter(t, entry.invalid);
    const QString held = Holds(t);
    // Keys the control does not take never reach the field.
    const bool takenAsTyped = held.contains(entry.invalid);
    if (takenAsTyped) {
        m_prompt->answer(true);
        post();
        messages = takeMessages(reported);
        QVERIFY2(!messages.isEmpty(), qPrintable(QStringLiteral("no message for '%1'").arg(entry.invalid)));
        // The message names the value as the window does, not by its column.
        QVERIFY2(!messages.join('\n').contains(field->fieldName(), Qt::CaseInsensitive), qPrintable(messages.join('\n')));
        qInfo("'%s' refused: %s", qPrintable(entry.invalid), qPrintable(messages.join(QLatin1Char('|'))));
    } else {
        qInfo("'%s' not taken by the keys: '%s'", qPrintable(entry.invalid), qPrintable(held));
        m_prompt->answer(true);
        ClickButton(navigator, DBNavigator::Cancel);
    }
    QCOMPARE(stored(), entry.expected);
    m_prompt->answer(true);   // "Do you want to cancel changes made to this order?"
    ClickButton(navigator, DBNavigator::Cancel);
    takeMessages(reported);
}

int main(int argc, char **argv)
{
    VerdantaApplication app(argc, argv);
    SweepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sweep.moc"
