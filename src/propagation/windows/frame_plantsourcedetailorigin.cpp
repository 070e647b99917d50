/*
 * Builds the Properties box and supplies the helpers with which derived frames fill it. Each
 * helper for a data control places it in the grid and queues a lambda that binds it; BindBatch
 * later runs the queue against one data source and then calls FollowCurrentBatch, so that
 * dependent controls match the current row. FlagSet and Follow read that same source, so until
 * BindBatch has run every flag counts as unset.
 */
#include "propagation/windows/frame_plantsourcedetailorigin.h"

#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "propagation/propagationstrings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TFrame_PlantSourceDetailOrigin::TFrame_PlantSourceDetailOrigin(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    GroupBox_Properties = new QGroupBox(PropagationStrings::BoxProperties(), this);
    GroupBox_Properties->setObjectName(QStringLiteral("GroupBox_Properties"));
    m_grid = new QGridLayout(GroupBox_Properties);
    // Column 2 holds the edits and lists, so they take the spare width rather than the check boxes
    // and labels in columns 0 and 1.
    m_grid->setColumnStretch(2, 1);
    layout->addWidget(GroupBox_Properties);
    // Keeps the box at the top. The seed frame relies on this stretch being the last item of the
    // layout.
    layout->addStretch(1);
}

void TFrame_PlantSourceDetailOrigin::BindBatch(dataset::DataSource *batches)
{
    // Stored before FollowCurrentBatch runs, because FlagSet reads it. The queue is not cleared,
    // so another call binds every control again to the source it is given.
    m_batches = batches;
    for (const auto &bind : m_bindings)
        bind(batches);
    FollowCurrentBatch();
}

bool TFrame_PlantSourceDetailOrigin::FlagSet(const QString &field) const
{
    const dataset::ClientDataSet *rows = m_batches ? m_batches->dataSet() : nullptr;
    // A new batch being entered counts as the current one.
    const bool current = rows && rows->isActive() && (!rows->isEmpty() || rows->state() == dataset::dsInsert);
    // The "1" has to match the checked value that AddFlag sets. Any other text gives false, as
    // does having no source, no dataset or no current row.
    return current && rows->fieldByName(field)->asString() == QLatin1String("1");
}

void TFrame_PlantSourceDetailOrigin::Follow(const QString &flagField, std::initializer_list<QWidget *> controls) const
{
    const bool set = FlagSet(flagField);
    for (QWidget *control : controls)
        control->setEnabled(set);
}

widgets::DBCheckBox *TFrame_PlantSourceDetailOrigin::AddFlag(const QString &name, const QString &text,
                                                             const QString &field, int row, int column)
{
    auto *box = new widgets::DBCheckBox(text, GroupBox_Properties);
    box->setObjectName(name);
    box->setValueChecked(QStringLiteral("1"));
    box->setValueUnchecked(QStringLiteral("0"));
    box->setEditInPlace(true);
    // As wide as its box and text: a click beside them is no click on it.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_grid->addWidget(box, row, column, Qt::AlignLeft);
    // Copies the field name, since the reference parameter may be gone by the time BindBatch runs
    // the lambda.
    m_bindings.push_back([box, field](dataset::DataSource *source) { box->bind(source, field); });
    return box;
}

widgets::DBComboBox *TFrame_PlantSourceDetailOrigin::AddList(const QString &name, const QString &field,
                                                             const QString &section, int row, int column)
{
    auto *list = new widgets::DBComboBox(GroupBox_Properties);
    list->setObjectName(name);
    list->setEditInPlace(true);
    m_grid->addWidget(list, row, column);
    m_bindings.push_back([list, field, section](dataset::DataSource *source) {
        // An empty section means that the caller fills the list itself, as the seed frame does for
        // its units; the list is then bound with the items it already has. Otherwise the section
        // is read at binding time, not when the frame is constructed.
        if (!section.isEmpty()) {
            list->setSorted(true);
            list->setItems(SectionItems(section));
        }
        list->bind(source, field);
    });
    return list;
}

widgets::DBEdit *TFrame_PlantSourceDetailOrigin::AddEdit(const QString &name, const QString &field,
                                                         const QString &mask, int row, int column)
{
    auto *edit = new widgets::DBEdit(GroupBox_Properties);
    edit->setObjectName(name);
    edit->setEditInPlace(true);
    m_grid->addWidget(edit, row, column);
    // The masks are known once the locale's formats are applied: read when
    // the frame is bound.
    const QString *maskOf = &mask;
    // The field name is copied but the mask is held by address, so passing a temporary string
    // would leave maskOf dangling.
    m_bindings.push_back([edit, field, maskOf](dataset::DataSource *source) {
        edit->setPictureMask(*maskOf);
        edit->bind(source, field);
    });
    return edit;
}

widgets::DBDateEdit *TFrame_PlantSourceDetailOrigin::AddDate(const QString &name, const QString &field, int row,
                                                             int column)
{
    auto *date = new widgets::DBDateEdit(GroupBox_Properties);
    date->setObjectName(name);
    date->setEditInPlace(true);
    date->setAllowEmpty(true);
    m_grid->addWidget(date, row, column);
    m_bindings.push_back([date, field](dataset::DataSource *source) { date->bind(source, field); });
    return date;
}

QLabel *TFrame_PlantSourceDetailOrigin::AddLabel(const QString &name, const QString &text, QWidget *buddy, int row,
                                                 int column)
{
    auto *label = new QLabel(text, GroupBox_Properties);
    label->setObjectName(name);
    label->setBuddy(buddy);
    m_grid->addWidget(label, row, column);
    return label;
}

void TFrame_PlantSourceDetailOrigin::AddMedia(int row)
{
    DBComboBox_Media = AddList(QStringLiteral("DBComboBox_Media"), QStringLiteral("plant_src_det_media"),
                               PropagationStrings::MediaSection(), row, 2);
    AddLabel(QStringLiteral("Label_Media"), PropagationStrings::LabelMedia(), DBComboBox_Media, row, 1);
}

void TFrame_PlantSourceDetailOrigin::AddBottomHeat(widgets::DBCheckBox *&box, QLabel *&label, widgets::DBEdit *&edit)
{
    // The edit has to exist before the label, which takes it as buddy.
    box = AddFlag(QStringLiteral("DBCheckBox_BottomHeat"), PropagationStrings::LabelBottomHeat(),
                  QStringLiteral("plant_src_det_btm_heat"), 0, 0);
    edit = AddEdit(QStringLiteral("wwDBEdit_Temperature"), QStringLiteral("plant_src_det_btm_temper"),
                   ApplicationGlobal::MaskDecimal3_2, 0, 2);
    label = AddLabel(QStringLiteral("Label_Temperature"), PropagationStrings::LabelTemp(), edit, 0, 1);
}

QStringList TFrame_PlantSourceDetailOrigin::SectionItems(const QString &section)
{
    // Without the module a pick list simply gets no entries.
    if (!DataModule_APPLICATIONFIELDS)
        return {};
    // The result comes back through a member of the module, so it is returned by value before
    // another section is populated.
    DataModule_APPLICATIONFIELDS->PopulateList(section);
    return DataModule_APPLICATIONFIELDS->StringList_ApplicationFields;
}
