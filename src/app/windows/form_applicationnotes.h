#pragma once

#include "data/windows/entityform.h"

class QGroupBox;
class QPushButton;

namespace widgets {
class DBRichEdit;
class DBSearchEdit;
} // namespace widgets

// The notes: a grid of note identifications with a search box under it and
// the current note in a rich-text editor below. Its pop-up menu opens the
// calendar. Every change is stored at once.
class TForm_ApplicationNotes : public TEntityForm {
    Q_OBJECT
public:
    explicit TForm_ApplicationNotes(QWidget *parent = nullptr);
    ~TForm_ApplicationNotes() override;

    // Creates the window, shows it modally with Form_ApplicationNotes
    // pointing at it and releases it afterwards, also when it fails.
    static void Execute();

    QGroupBox *GroupBox_Notes = nullptr;
    widgets::DBRichEdit *wwDBRichEdit_Note = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_Id = nullptr;
    QPushButton *PrintBtn = nullptr;

    // The identification is edited in its grid column.
    void FocusField(const QString &fieldName) override;

protected:
    void DataSourceAssignment() override;
    void FormActivate() override;

private:
    void PrintBtnClick();
};

// The notes window while it exists; nullptr otherwise.
extern TForm_ApplicationNotes *Form_ApplicationNotes;
