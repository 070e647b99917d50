/*
 * Builds an example window in which a grid, search boxes, a navigator and several edit controls
 * all work on one in-memory data set of sample rows. The controls are bound to a single data
 * source, so moving in the grid also changes what the detail controls show. State changes of that
 * source come back through showState(), which sets the navigator buttons, the status text, the
 * search boxes and the title images. Clicks on column titles go to sortBy(), which chooses one of
 * the indexes made in buildDataSet() by composing its name.
 */
#include "examplewindow.h"

#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbradiogroup.h"
#include "platform/widgets/dbrichedit.h"
#include "platform/widgets/dbsearchbar.h"
#include "platform/widgets/dbsearchedit.h"
#include "platform/widgets/handlererrors.h"
#include "platform/widgets/statusbar.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace widgets;
using dataset::FieldType;

// The order matters: Item::category is an index into this list, so 0 is Conifer and 2 is Shrub.
// The grid's pick list and the combo box offer the same texts.
const QStringList ExampleWindow::categories = {QStringLiteral("Conifer"), QStringLiteral("Broadleaf"),
                                               QStringLiteral("Shrub")};
// Shared by the PRICE column of the grid and by priceEdit, so both accept the same input.
const QString ExampleWindow::priceMask = QStringLiteral("#[#][#][#][;.][#][#]");

namespace {

// One sample row. category indexes ExampleWindow::categories, day is a day in April 2023, and size
// must be one of the texts offered by the Size radio group.
struct Item {
    int code;
    const char *name;
    int category;
    double price;
    int day;
    bool active;
    const char *size;
};

// Codes run in another order than names, so the two sorts differ.
const Item items[] = {
    {7, "Alder", 1, 12.5, 3, true, "Small"},   {14, "Ash", 1, 18.0, 9, true, "Large"},
    {1, "Aspen", 1, 9.75, 14, false, "Medium"}, {8, "Beech", 1, 22.0, 2, true, "Large"},
    {15, "Birch", 1, 11.2, 21, true, "Medium"}, {2, "Box", 2, 6.4, 5, true, "Small"},
    {9, "Cedar", 0, 31.0, 11, false, "Large"},  {16, "Cherry", 1, 19.9, 17, true, "Medium"},
    {3, "Elm", 1, 14.0, 8, true, "Large"},      {10, "Fir", 0, 16.5, 25, true, "Medium"},
    {17, "Hazel", 2, 7.25, 1, true, "Small"},   {4, "Holly", 2, 8.8, 19, false, "Small"},
    {11, "Larch", 0, 13.3, 12, true, "Large"},  {18, "Lime", 1, 15.0, 6, true, "Large"},
    {5, "Maple", 1, 21.5, 27, true, "Medium"},  {12, "Oak", 1, 35.0, 4, true, "Large"},
    {19, "Pine", 0, 10.0, 15, true, "Medium"},  {6, "Rowan", 1, 9.9, 22, false, "Small"},
    {13, "Willow", 1, 12.0, 10, true, "Medium"}, {20, "Yew", 0, 27.5, 28, true, "Small"},
};

} // namespace

ExampleWindow::ExampleWindow(QWidget *parent)
    : QWidget(parent), m_dataSet(std::make_unique<dataset::ClientDataSet>(QStringLiteral("ClientDataSet_Item"))),
      m_source(std::make_unique<dataset::DataSource>(m_dataSet.get()))
{
    setWindowTitle(QStringLiteral("Items"));
    // Comes before the widgets because they bind to fields by name, and because the tooltips below
    // read the display labels set there.
    buildDataSet();

    grid = new DBGrid(this);
    grid->setTitleButtons(true);
    grid->setDataSource(m_source.get());
    grid->setColumnPictureMask(QStringLiteral("PRICE"), priceMask);
    grid->setColumnPickList(QStringLiteral("CATEGORY"), categories, true);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Notes the clicked field in titleClicks before sorting, so the order of the clicks can be
    // read from outside.
    grid->onTitleButtonClick = [this](dataset::Field &field) {
        titleClicks << field.fieldName();
        sortBy(field.fieldName());
    };
    searchBar = new DBSearchBar(grid, this);
    // Creates the boxes that the following loop sets up, so it has to run first.
    searchBar->addSearchesForAllColumns();
    for (DBSearchEdit *box : searchBar->searches()) {
        box->setCaseInsensitive(true);
        // Uses the ascending index of the column, for example X1NAME. A column with a search box
        // therefore needs an index of that name in buildDataSet().
        box->setIndexName(QStringLiteral("X1") + box->searchField());
        box->setToolTip(QStringLiteral("%1 Lookup - type here to search")
                            .arg(m_dataSet->fieldByName(box->searchField())->displayLabel()));
    }
    searchBar->search(QStringLiteral("CODE"))->setPictureMask(QStringLiteral("#[#][#][#][#][#][#][#][#]"));

    navigator = new DBNavigator(this);
    navigator->setDataSource(m_source.get());

    codeEdit = new DBEdit(this);
    codeEdit->bind(m_source.get(), QStringLiteral("CODE"));
    codeEdit->setPictureMask(QStringLiteral("#[#][#][#][#][#][#][#][#]"));
    nameEdit = new DBEdit(this);
    nameEdit->bind(m_source.get(), QStringLiteral("NAME"));
    categoryCombo = new DBComboBox(this);
    categoryCombo->setItems(categories);
    categoryCombo->setSorted(true);
    categoryCombo->bind(m_source.get(), QStringLiteral("CATEGORY"));
    priceEdit = new DBEdit(this);
    priceEdit->setPictureMask(priceMask);
    priceEdit->bind(m_source.get(), QStringLiteral("PRICE"));
    plantedEdit = new DBDateEdit(this);
    plantedEdit->bind(m_source.get(), QStringLiteral("STARTED"));
    activeCheck = new DBCheckBox(QStringLiteral("Active"), this);
    // These two values must match what buildDataSet() stores in ACTIVE, a text field one character
    // wide.
    activeCheck->setValueChecked(QStringLiteral("1"));
    activeCheck->setValueUnchecked(QStringLiteral("0"));
    activeCheck->bind(m_source.get(), QStringLiteral("ACTIVE"));
    sizeGroup = new DBRadioGroup(QStringLiteral("Size"), this);
    // The captions double as the stored values of SIZE, so they have to be spelled as in the
    // sample rows.
    sizeGroup->setItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    sizeGroup->setColumns(3);
    sizeGroup->bind(m_source.get(), QStringLiteral("SIZE"));
    noteEdit = new DBRichEdit(this);
    noteEdit->bind(m_source.get(), QStringLiteral("NOTE"));

    statusBar = new StatusBar(this);
    // The names given here are the keys by which setPanelText() finds a panel later.
    statusBar->addPanel(QStringLiteral("Panel_Status_MainText"), 60, StatusBar::WidthUnit::Percent);
    statusBar->addPanel(QStringLiteral("Panel_Status_SecondaryText"), 20, StatusBar::WidthUnit::Percent);
    statusBar->addPanel(QStringLiteral("Panel_Status_kbdOverWrite"), 30, StatusBar::WidthUnit::Pixels,
                        Qt::AlignCenter);
    statusBar->addPanel(QStringLiteral("Panel_Status_DateTime"), 0, StatusBar::WidthUnit::Rest, Qt::AlignCenter);
    statusBar->setPanelText(QStringLiteral("Panel_Status_MainText"), windowTitle() + QStringLiteral(" Information"));
    // A fixed moment instead of the clock, so the panel shows 17/05/2024 09:30 in every run.
    statusBar->setPanelText(QStringLiteral("Panel_Status_DateTime"),
                            QDateTime(QDate(2024, 5, 17), QTime(9, 30)).toString(QStringLiteral("dd/MM/yyyy hh:mm")));

    auto *itemsBox = new QGroupBox(QStringLiteral("Items"), this);
    auto *itemsLayout = new QVBoxLayout(itemsBox);
    itemsLayout->setSpacing(1);
    itemsLayout->addWidget(grid);
    itemsLayout->addWidget(searchBar);

    auto *detailBox = new QGroupBox(QStringLiteral("Details"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Code"), codeEdit);
    form->addRow(QStringLiteral("Name"), nameEdit);
    form->addRow(QStringLiteral("Category"), categoryCombo);
    form->addRow(QStringLiteral("Price"), priceEdit);
    form->addRow(QStringLiteral("Planted"), plantedEdit);
    form->addRow(QString(), activeCheck);
    auto *detailLayout = new QHBoxLayout(detailBox);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(sizeGroup);
    left->addStretch();
    detailLayout->addLayout(left, 2);
    detailLayout->addWidget(noteEdit, 3);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(navigator);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(itemsBox, 3);
    layout->addWidget(detailBox, 2);
    layout->addLayout(bottom);
    layout->addWidget(statusBar);

    // Connected only now because showState() uses the grid, search bar, navigator and status bar,
    // which must all exist. The direct call after it sets the first display, since the data set
    // was opened before the handler was in place.
    m_source->onStateChange = [this](dataset::DataSource &) { showState(); };
    showState();
    resize(790, 640);
}

ExampleWindow::~ExampleWindow()
{
    // The data source and data set are destroyed after this body. A state change reported during
    // that time would otherwise call showState() on a window already being taken apart.
    m_source->onStateChange = nullptr;
}

// Asks about unsaved input only if askSave is set and a record is being edited or inserted;
// otherwise the window closes at once. A yes posts the record and a no cancels the changes, and
// both let the window close.
void ExampleWindow::closeEvent(QCloseEvent *event)
{
    const int state = m_source->state();
    if (askSave && (state == dataset::dsEdit || state == dataset::dsInsert)) {
        const bool saved = RunReported([this] {
            if (askSave())
                m_dataSet->post();
            else
                m_dataSet->cancel();
        });
        // A false result means that the post or cancel did not go through; the window then stays
        // open and the input is not lost.
        if (!saved) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// Creates the data set in a fixed order: fields and indexes are defined first, then the set is
// created, filled and given its display settings.
void ExampleWindow::buildDataSet()
{
    dataset::ClientDataSet &ds = *m_dataSet;
    ds.fieldDefs().add(QStringLiteral("CODE"), FieldType::Integer, 0, true);
    ds.fieldDefs().add(QStringLiteral("NAME"), FieldType::String, 24, true);
    ds.fieldDefs().add(QStringLiteral("CATEGORY"), FieldType::String, 12);
    ds.fieldDefs().add(QStringLiteral("PRICE"), FieldType::Float);
    ds.fieldDefs().add(QStringLiteral("STARTED"), FieldType::Date);
    ds.fieldDefs().add(QStringLiteral("ACTIVE"), FieldType::String, 1);
    ds.fieldDefs().add(QStringLiteral("SIZE"), FieldType::String, 10);
    ds.fieldDefs().add(QStringLiteral("NOTE"), FieldType::Memo);
    const QStringList sorted = {QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("CATEGORY"),
                                QStringLiteral("PRICE"), QStringLiteral("STARTED")};
    for (const QString &f : sorted) {
        // Only CODE must be unique; categories, for instance, repeat among the sample rows.
        const unsigned unique = f == QLatin1String("CODE") ? dataset::ixUnique : dataset::ixNone;
        // The name is "X", the direction and the field. sortBy() composes the same name from 1 or
        // -1, so NAME needs both X1NAME and X-1NAME.
        ds.indexDefs().add(QStringLiteral("X1") + f, f, unique);
        ds.indexDefs().add(QStringLiteral("X-1") + f, f, unique | dataset::ixDescending);
    }
    // The field and index definitions above are what this call builds from, so they have to be
    // complete here.
    ds.createDataSet();
    for (const Item &item : items) {
        ds.append();
        ds.fieldByName(QStringLiteral("CODE"))->setAsInteger(item.code);
        ds.fieldByName(QStringLiteral("NAME"))->setAsString(QString::fromLatin1(item.name));
        ds.fieldByName(QStringLiteral("CATEGORY"))->setAsString(categories.at(item.category));
        ds.fieldByName(QStringLiteral("PRICE"))->setAsFloat(item.price);
        ds.fieldByName(QStringLiteral("STARTED"))->setValue(QDate(2023, 4, item.day));
        ds.fieldByName(QStringLiteral("ACTIVE"))->setAsString(item.active ? QStringLiteral("1") : QStringLiteral("0"));
        ds.fieldByName(QStringLiteral("SIZE"))->setAsString(QString::fromLatin1(item.size));
        ds.fieldByName(QStringLiteral("NOTE"))
            ->setAsString(QStringLiteral("<p><b>%1</b> from the <i>%2</i> list.</p>")
                              .arg(QString::fromLatin1(item.name), categories.at(item.category)));
        ds.post();
    }
    // Makes the sample rows the original data; without it they would still count as changes made
    // by the user.
    ds.mergeChangeLog();
    const struct {
        const char *name;
        const char *label;
        int width;
    } shown[] = {{"CODE", "Code", 6}, {"NAME", "Name", 20}, {"CATEGORY", "Category", 12}, {"PRICE", "Price", 8},
                 {"STARTED", "Planted", 10}};
    // Hides every field first, so that only those listed in shown appear as columns. ACTIVE, SIZE
    // and NOTE stay hidden and are reached through the detail controls.
    for (int i = 0; i < ds.fieldCount(); ++i)
        ds.field(i)->setVisible(false);
    for (const auto &s : shown) {
        dataset::Field *f = ds.fieldByName(QString::fromLatin1(s.name));
        f->setVisible(true);
        f->setDisplayLabel(QString::fromLatin1(s.label));
        f->setDisplayWidth(s.width);
    }
    ds.fieldByName(QStringLiteral("PRICE"))->setDisplayFormat(QStringLiteral("0.00"));
    ds.fieldByName(QStringLiteral("STARTED"))->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Starts in order of code, so first() lands on code 1, Aspen, although Alder was added first.
    ds.setIndexName(QStringLiteral("X1CODE"));
    ds.first();
}

// A click on another column changes the field but keeps the direction; a click on the same column
// reverses it. With NAME and 1 in force, a click on NAME gives X-1NAME, and a click on PRICE after
// that gives X-1PRICE.
void ExampleWindow::sortBy(const QString &fieldName)
{
    if (fieldName != m_sortField)
        m_sortField = fieldName;
    else
        m_sortDirection = -m_sortDirection;
    const QString index = QStringLiteral("X%1%2").arg(m_sortDirection).arg(m_sortField);
    // Leaves the index alone if it is already the active one, so the data set is not reordered for
    // nothing.
    if (m_dataSet->indexName().compare(index, Qt::CaseInsensitive) != 0)
        m_dataSet->setIndexName(index);
    showTitleImages();
}

// Gives the column of the active index its image and clears the others with -1. Ascending is 0 and
// descending 2, and one is added while a record is edited or inserted, so a descending sort in
// edit mode shows image 3.
void ExampleWindow::showTitleImages()
{
    const bool editing = m_dataSet->state() == dataset::dsEdit || m_dataSet->state() == dataset::dsInsert;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString field = grid->columnField(c)->fieldName();
        int image = -1;
        if (m_dataSet->indexName() == QStringLiteral("X1") + field)
            image = 0;
        else if (m_dataSet->indexName() == QStringLiteral("X-1") + field)
            image = 2;
        if (image >= 0 && editing)
            ++image;
        grid->setTitleImage(field, image);
    }
}

void ExampleWindow::showState()
{
    const int state = m_source->state();
    // isActive() is tested first, so a closed data set is not asked whether it is empty.
    const bool hasRows = m_dataSet->isActive() && !m_dataSet->isEmpty();
    // While a record is open for changes only Post and Cancel are offered, so it must be finished
    // before moving on. An empty data set offers Insert alone, as there is nothing to move to,
    // edit or delete.
    if (state == dataset::dsEdit || state == dataset::dsInsert)
        navigator->setVisibleButtons({DBNavigator::Post, DBNavigator::Cancel});
    else if (hasRows)
        navigator->setVisibleButtons({DBNavigator::Insert, DBNavigator::Delete, DBNavigator::Edit, DBNavigator::First,
                                      DBNavigator::Prior, DBNavigator::Next, DBNavigator::Last});
    else
        navigator->setVisibleButtons({DBNavigator::Insert});
    // Any other state, such as a closed data set, gives an empty text.
    const char *text = state == dataset::dsEdit     ? "Database EDIT mode"
                       : state == dataset::dsInsert ? "Database INSERT mode"
                       : state == dataset::dsBrowse ? "Database BROWSE mode"
                                                    : "";
    statusBar->setPanelText(QStringLiteral("Panel_Status_SecondaryText"), QString::fromLatin1(text));
    const bool browsing = state == dataset::dsBrowse;
    // A search moves to another record, so the boxes work only in browse mode and cannot pull the
    // user away from a record being edited.
    for (DBSearchEdit *box : searchBar->searches())
        box->setEnabled(browsing);
    // The images depend on the editing state as well as on the index, so they are renewed here too
    // and not only after sorting.
    showTitleImages();
}
