/*
 * Supplies a small but complete entity window for the tests: a table module over four fixed rows
 * and a form with two edits and a button of its own. ItemRules and ItemDeclaration are plain data
 * handed to the base classes, which take sorting, required texts, search boxes and pop-up items
 * from them. WriteBriefcase has to create the file before the module is opened. The before-post
 * and button evaluation overrides also record their calls, so tests can tell when the base classes
 * made them.
 */
#include "itemwindow.h"

#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

namespace entitywin {

namespace {

TableModuleRules ItemRules()
{
    TableModuleRules rules;
    rules.table = QStringLiteral("ITEM");
    rules.keyColumn = QStringLiteral("item_key");
    // The note is left out on purpose of the rules: a click on its title finds no index and must
    // leave the order alone.
    rules.sortColumns = {QStringLiteral("item_key"), QStringLiteral("item_name"), QStringLiteral("item_price")};
    rules.screenCode = ScreenCodeItem;
    rules.gridColumns = {{QStringLiteral("ITEM_KEY"), QStringLiteral("Key"), 6},
                         {QStringLiteral("ITEM_NAME"), QStringLiteral("Name"), 20},
                         {QStringLiteral("ITEM_PRICE"), QStringLiteral("Price"), 8, 2, 2},
                         {QStringLiteral("ITEM_NOTE"), QStringLiteral("Note"), 12}};
    // A blank ITEM_NAME refuses the post, with the label used in the message: "Name cannot be
    // blank."
    rules.requiredTexts = {{QStringLiteral("ITEM_NAME"), QStringLiteral("Name")}};
    rules.deleteQuestion = QStringLiteral("Delete Item?");
    rules.navigateQuestion = QStringLiteral("Do you want to navigate to another item without posting?");
    return rules;
}

EntityFormDeclaration ItemDeclaration(int navigatorMode)
{
    EntityFormDeclaration d;
    d.name = QStringLiteral("Form_Item");
    d.caption = QStringLiteral("Item");
    d.screenCode = ScreenCodeItem;
    d.helpContext = HelpContextItem;
    d.navigatorMode = navigatorMode;
    d.gridName = QStringLiteral("wwDBGrid_Item");
    d.listCaption = QStringLiteral("Items");
    d.searchColumns = {{QStringLiteral("ITEM_KEY"), QStringLiteral("wwIncrementalSearch_Key"), QString()},
                       {QStringLiteral("ITEM_NAME"), QStringLiteral("wwIncrementalSearch_Name"),
                        QStringLiteral("Name Lookup - type here to search")}};
    // This field gets the focus after a navigator click and after a refused post.
    d.firstEditField = QStringLiteral("ITEM_NAME");
    // The calculator is not asked for, so Calculator1 stays null in the window.
    d.popupItems = EntityPopupItem::NotePad | EntityPopupItem::Calendar;
    return d;
}

} // namespace

TDataModule_ITEM::TDataModule_ITEM(TDataModule_Database *database) : TTableModule(ItemRules(), database) {}

void TDataModule_ITEM::WriteBriefcase(const QString &fileName)
{
    using dataset::FieldType;
    dataset::ClientDataSet data;
    data.fieldDefs().add(QStringLiteral("ITEM_KEY"), FieldType::Integer, 0, true);
    data.fieldDefs().add(QStringLiteral("ITEM_NAME"), FieldType::String, 30, true);
    data.fieldDefs().add(QStringLiteral("ITEM_PRICE"), FieldType::Float);
    data.fieldDefs().add(QStringLiteral("ITEM_NOTE"), FieldType::String, 40);
    data.createDataSet();
    // Key, name and price orders all differ.
    const struct {
        int key;
        const char *name;
        double price;
        const char *note;
    } rows[] = {{1, "Pine", 12.5, "north bed"}, {2, "Alder", 30.0, "by the pond"}, {3, "Oak", 7.25, "seedlings"},
                {4, "Birch", 18.0, "south bed"}};
    // In ascending order the key starts with Pine, the name with Alder and the price with Oak at
    // 7.25, so the first row helps to tell which index is in use.
    for (const auto &r : rows) {
        data.append();
        data.fieldByName(QStringLiteral("ITEM_KEY"))->setAsInteger(r.key);
        data.fieldByName(QStringLiteral("ITEM_NAME"))->setAsString(QString::fromLatin1(r.name));
        data.fieldByName(QStringLiteral("ITEM_PRICE"))->setAsFloat(r.price);
        data.fieldByName(QStringLiteral("ITEM_NOTE"))->setAsString(QString::fromLatin1(r.note));
        data.post();
    }
    // Folds the four inserts into the base data. Without it the rows would be saved as pending
    // changes, and a change count of 0 could not be expected after loading.
    data.mergeChangeLog();
    data.saveToFile(fileName);
}

void TDataModule_ITEM::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    // Recorded before the base call, because that call throws when the name is blank and a refused
    // post must still leave its entry.
    navigatorActionAtPost << NavigatorAction;
    TTableModule::ClientDataSetBeforePost(dataSet);
}

TForm_Item::TForm_Item(TDataModule_ITEM &module, int navigatorMode, QWidget *parent)
    : TEntityForm(module, ItemDeclaration(navigatorMode), parent)
{
    setMinimumSize(620, 420);
    resize(620, 420);
    // Placed for the minimum height: the client area is 420 - 41 - 20.
    GroupBox_List->setGeometry(8, 8, 604, 220);
    GroupBox_Detail = new QGroupBox(QStringLiteral("Details"), ClientArea());
    GroupBox_Detail->setObjectName(QStringLiteral("GroupBox_Detail"));
    // 8 + 220 + 8 = 236 puts this box 8 pixels below the list, a gap that resizing keeps. It ends
    // at 348, inside the client height of 359.
    GroupBox_Detail->setGeometry(8, 236, 604, 112);
    auto *form = new QFormLayout(GroupBox_Detail);
    DBEdit_Name = new widgets::DBEdit(GroupBox_Detail);
    DBEdit_Name->setObjectName(QStringLiteral("DBEdit_Name"));
    DBEdit_Name->bind(&module.DataSource(), QStringLiteral("ITEM_NAME"));
    // Left unbound here; BindEditFields connects it to its field later.
    DBEdit_Price = new widgets::DBEdit(GroupBox_Detail);
    DBEdit_Price->setObjectName(QStringLiteral("DBEdit_Price"));
    form->addRow(QStringLiteral("Name"), DBEdit_Name);
    form->addRow(QStringLiteral("Price"), DBEdit_Price);
    BitBtn_Extra = new QPushButton(QStringLiteral("E&xtra"));
    BitBtn_Extra->setObjectName(QStringLiteral("BitBtn_Extra"));
    AddBottomButton(BitBtn_Extra);
    // Comes last, when the group boxes, the edits and the extra button exist.
    FormCreate();
}

// Counts its calls so that a test can demand exactly one for each navigator click. It uses
// BitBtn_Extra, so it must not run before the constructor has made that button.
void TForm_Item::FormButtonEvaluation()
{
    ++buttonEvaluations;
    BitBtn_Extra->setEnabled(!Module().ClientDataSet().isEmpty());
}

void TForm_Item::BindEditFields()
{
    DBEdit_Price->bind(&Module().DataSource(), QStringLiteral("ITEM_PRICE"));
}

} // namespace entitywin
