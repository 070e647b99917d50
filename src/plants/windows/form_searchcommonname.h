#pragma once

#include "data/windows/entityform.h"

#include <QString>

class TDataModule_PLANTALIAS;

// The common name that was current in the plant window when the search was
// started, and the plant key the search hands back.
extern QString SearchAlias;
extern int SelectedPlantKey;

// The common names of every plant in name order, with an incremental
// search; the user picks one and the window hands its plant's key back in
// SelectedPlantKey. Opened modally by the plant window after it has stored
// SearchAlias and closed the common-name module; while it is open the
// common-name table has no master link.
//
// The window starts on SearchAlias (or, when no name equals it, on the
// first name), with SelectedPlantKey that name's plant (0 when there are no
// common names). OK and a double-click take the selected row's plant and
// accept; Close rejects, and the plant window then stays on its plant.
class TForm_SearchCommonName : public TEntityForm {
    Q_OBJECT
public:
    explicit TForm_SearchCommonName(QWidget *parent = nullptr);
    ~TForm_SearchCommonName() override;

    // The controls besides the entity window's (the list's box is the
    // "Common Name" box, its grid wwDBGrid_SearchCommonName; Close and Help
    // are CloseBtn and HelpBtn).
    QPushButton *OkBtn = nullptr;
    widgets::DBSearchEdit *wwIncrementalSearch_CommonName = nullptr;

    // OK and double-click.
    void ReturnPlantKeySelected();

    // No navigator: the window only looks.
    void ApplyNavigator(const NavigatorSetting &setting) override;

protected:
    void OpenDataSets() override;
    void CloseDataSets() override;
    void FormPositioning() override;
    void FormActivate() override;
    void FormResize() override;

private:
    TDataModule_PLANTALIAS &Aliases() const;
};
