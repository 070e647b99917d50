#pragma once

#include "data/tablemodule.h"
#include "data/windows/entityform.h"

#include <QStringList>

class QGroupBox;

namespace widgets {
class DBEdit;
}

namespace entitywin {

inline constexpr int ScreenCodeItem = 9100;
inline constexpr int HelpContextItem = 1234;

// A table of four items with sort indexes on the key, the name and the
// price (the note column has none), kept in its briefcase file.
class TDataModule_ITEM : public TTableModule {
public:
    explicit TDataModule_ITEM(TDataModule_Database *database = nullptr);

    // Rows as they are written to the briefcase file before each test.
    static void WriteBriefcase(const QString &fileName);

    // NavigatorAction as each before-post saw it.
    QList<bool> navigatorActionAtPost;

protected:
    void ClientDataSetBeforePost(dataset::ClientDataSet &dataSet) override;
};

// An entity window as a concrete one declares itself: grid columns from
// the module, search boxes under the name and key, a details box with two
// edits (the price bound only at first activation), a button of its own and
// two pop-up items.
class TForm_Item : public TEntityForm {
    Q_OBJECT
public:
    explicit TForm_Item(TDataModule_ITEM &module, int navigatorMode = 0, QWidget *parent = nullptr);

    QGroupBox *GroupBox_Detail = nullptr;
    widgets::DBEdit *DBEdit_Name = nullptr;
    widgets::DBEdit *DBEdit_Price = nullptr;
    QPushButton *BitBtn_Extra = nullptr;
    int buttonEvaluations = 0;

    void FormButtonEvaluation() override;
    using TEntityForm::BitBtn_HelpClick;

protected:
    void BindEditFields() override;
};

} // namespace entitywin
